/*
 * Finds the data and assets directories, letting an environment variable override the default for
 * each.
 */
#include "tessarine/util/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tessarine::AppPaths {
namespace {

QString executableDir()
{
    // Works without a QCoreApplication, which the benchmarks do not create.
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    // Without the /proc link, as on systems other than Linux, the working directory stands in.
    return exe.exists() ? QFileInfo(exe.symLinkTarget()).absolutePath() : QDir::currentPath();
}

} // namespace

QString dataDir()
{
    QString dir = qEnvironmentVariable("TESSARINE_DATA_DIR");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
              + QStringLiteral("/tessarine");
    QDir().mkpath(dir);
    return dir;
}

QString assetsDir()
{
    // An override is returned as given, without the check for bible made below.
    const QString env = qEnvironmentVariable("TESSARINE_ASSETS_DIR");
    if (!env.isEmpty())
        return env;
    const QString exeDir = executableDir();
    for (const QString &candidate : {exeDir + QStringLiteral("/../assets"),
                                     exeDir + QStringLiteral("/../share/tessarine/assets")}) {
        // A candidate counts only if it holds an entry named bible, so an unrelated assets folder
        // is passed over.
        if (QFileInfo::exists(candidate + QStringLiteral("/bible")))
            return QDir::cleanPath(candidate);
    }
    return {};
}

} // namespace tessarine::AppPaths
