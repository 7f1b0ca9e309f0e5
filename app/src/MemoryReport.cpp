/*
 * Reports resident memory in two ways. memoryParts reads the kernel's list of this process's
 * mappings and adds each one's resident size to a part chosen by its path, which describe turns
 * into text. Separately, noteStartupStage adds named readings to one shared list, and
 * printStartupStages prints them in the order they were noted.
 */
#include "MemoryReport.h"

#include "tessarine/util/ResidentMemory.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <cstdio>
#include <utility>

namespace tessarine {

namespace {

// Matches anywhere in the path, folders included: "/usr/lib/dri/x.so" counts because of "/dri/".
bool isMesa(const QByteArray &path)
{
    static const char *const kParts[] = {"/dri/", "libLLVM", "libGLX", "libGL.", "libglapi", "libEGL", "libgbm",
                                         "libdrm", "libz3", "libOpenGL", "libGLdispatch", "libxshmfence",
                                         "libsensors", "libelf", "libedit", "mesa_shader_cache"};
    for (const char *part : kParts) {
        if (path.contains(part))
            return true;
    }
    return false;
}

// The list is created on first use and returned by reference, so noting and printing work on the
// same one.
QList<std::pair<const char *, double>> &stages()
{
    static QList<std::pair<const char *, double>> list;
    return list;
}

} // namespace

MemoryParts memoryParts()
{
    MemoryParts parts;
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    // Without a readable /proc, as on systems other than Linux, the parts are returned as they
    // were constructed.
    if (!smaps.open(QIODevice::ReadOnly))
        return parts;
    // Resolves the link to the real file, the form in which smaps names the program's own
    // mappings.
    const QByteArray program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().toUtf8();
    QByteArray path;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        // Mapping lines start with the address in lower-case hexadecimal,
        // "start-end perms offset dev inode [path]"; field lines with a
        // capitalised name ("Rss:").
        const char first = line.at(0);
        if ((first >= '0' && first <= '9') || (first >= 'a' && first <= 'f')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            // The first five fields come before the path, so it starts at index 5 and is joined
            // again in case it holds spaces. Exactly five fields mean an anonymous mapping. The
            // path is kept for the field lines that follow.
            path = fields.size() > 5 ? fields.mid(5).join(' ') : QByteArray();
            continue;
        }
        if (!line.startsWith("Rss:"))
            continue;
        // The value is in kB: "Rss: 2048 kB" gives 2048 / 1024 = 2.0 MiB.
        const double mib = line.mid(4).trimmed().split(' ').first().toDouble() / 1024.0;
        parts.total += mib;
        // The first test that fits takes the mapping, so it is counted in one part only and the
        // parts add up to the total. The order matters: a Mesa library is caught before the last
        // branch would take it as another library.
        if (path.isEmpty() || path.startsWith('[') || path.startsWith("/memfd:") || path.startsWith("/SYSV") ||
            path.startsWith("/dev/shm"))
            parts.heapAndAnonymous += mib;
        else if (isMesa(path))
            parts.mesa += mib;
        else if (path.contains("libQt6") || path.contains("/qt6/"))
            parts.qt += mib;
        else if (path == program)
            parts.program += mib;
        else if (path.endsWith(".ttf") || path.endsWith(".otf") || path.contains("fontconfig"))
            parts.fonts += mib;
        else
            parts.otherLibraries += mib;
    }
    return parts;
}

QByteArray describe(const MemoryParts &parts)
{
    return QString::asprintf("Mesa %.1f, Qt %.1f, the program's code %.1f, fonts %.1f, other libraries %.1f, "
                             "heap and anonymous %.1f; total %.1f MiB",
                             parts.mesa, parts.qt, parts.program, parts.fonts, parts.otherLibraries,
                             parts.heapAndAnonymous, parts.total)
        .toUtf8();
}

void noteStartupStage(const char *name)
{
    stages().append({name, residentMiB()});
}

void printStartupStages()
{
    double before = 0;
    QByteArray line("resident memory as start-up goes:");
    for (const auto &[name, mib] : std::as_const(stages())) {
        // The bracket shows the growth since the stage before: 40.0 and then 55.5 prints (+15.5).
        // The first stage is compared with 0, so its growth equals its size.
        line += QString::asprintf(" %s %.1f MiB (+%.1f);", name, mib, mib - before).toUtf8();
        before = mib;
    }
    std::printf("%s\n", line.constData());
}

} // namespace tessarine
