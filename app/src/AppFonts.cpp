/*
 * Works in two steps joined only by the list of FontFile values: readFiles walks the catalogue and
 * returns a family and path for each file it could open, and registerFiles adds those paths to
 * Qt's font database and then settles the family names.
 */
#include "AppFonts.h"

#include "tessarine/app/FontCatalog.h"
#include "tessarine/util/Log.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QSet>

namespace tessarine {

QList<AppFonts::FontFile> AppFonts::readFiles(const QString &assetsDir)
{
    QList<FontFile> out;
    const QString dir = FontCatalog::fontsDir(assetsDir);
    for (const FontCatalog::Entry &entry : FontCatalog::entries()) {
        for (const QString &name : entry.files) {
            QFile file(dir + QLatin1Char('/') + name);
            if (!file.open(QIODevice::ReadOnly)) {
                logLine(QStringLiteral("⚠️ Font file unreadable: ") + file.fileName());
                continue;
            }
            // One buffer is reused and its bytes are dropped, so memory use does not grow with the
            // size of the font.
            char chunk[64 * 1024];
            while (file.read(chunk, sizeof chunk) > 0) {
            }
            out.append({entry.family, file.fileName()});
        }
    }
    return out;
}

void AppFonts::registerFiles(const QList<FontFile> &files)
{
    QSet<QString> mapped;
    for (const FontFile &file : files) {
        const int id = QFontDatabase::addApplicationFont(file.path);
        if (id < 0) {
            logLine(QStringLiteral("⚠️ Font rejected for ") + file.family);
            continue;
        }
        const QStringList reported = QFontDatabase::applicationFontFamilies(id);
        // The first accepted file that reports a family decides the substitution for its catalogue
        // name; later files of that family are still registered above.
        if (reported.isEmpty() || mapped.contains(file.family))
            continue;
        mapped.insert(file.family);
        if (reported.first() != file.family)
            QFont::insertSubstitution(file.family, reported.first());
    }
}

} // namespace tessarine
