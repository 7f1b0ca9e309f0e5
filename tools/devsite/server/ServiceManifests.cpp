/*
 * Builds the update and AI manifests as compact JSON, including deliberately odd ones for trying
 * out a client. The functions keep no state: each result depends on the arguments alone. The
 * variants that offer an update get their number from nextPatchVersion, so they stay ahead of
 * whatever version is passed in.
 */
#include "ServiceManifests.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace tessarine::devsite {

// "0.1.9" gives "0.1.10", as parts are numbers and not digits. "1.2" gives "1.2.1", a fourth part
// is dropped, and "1.2.3-beta" gives "1.2.1" because "3-beta" does not convert and counts as 0.
QString ServiceManifests::nextPatchVersion(const QString &appVersion)
{
    const QStringList parts = appVersion.split(u'.');
    int numbers[3] = {0, 0, 0};
    for (int i = 0; i < 3 && i < parts.size(); ++i)
        numbers[i] = parts[i].toInt();
    return QStringLiteral("%1.%2.%3").arg(numbers[0]).arg(numbers[1]).arg(numbers[2] + 1);
}

QByteArray ServiceManifests::windowsVersionJson(const QString &origin, const QString &appVersion,
                                                UpdateVariant variant)
{
    QJsonObject o;
    const QString download = origin + QStringLiteral("/download");
    switch (variant) {
    case UpdateVariant::Current:
        o = {{QStringLiteral("version"), appVersion}, {QStringLiteral("downloadUrl"), download}};
        break;
    case UpdateVariant::Newer:
        o = {{QStringLiteral("version"), nextPatchVersion(appVersion)}, {QStringLiteral("downloadUrl"), download}};
        break;
    case UpdateVariant::NewerNoDownload:
        o = {{QStringLiteral("version"), nextPatchVersion(appVersion)}};
        break;
    case UpdateVariant::BadVersion:
        // The 2 is stored as a JSON number, so a client that reads the field as text finds none.
        o = {{QStringLiteral("version"), 2}, {QStringLiteral("downloadUrl"), download}};
        break;
    case UpdateVariant::NewerMarkup:
        o = {{QStringLiteral("version"),
              nextPatchVersion(appVersion)
                  // After a dot of its own, so the three numbers still read as newer.
                  + QStringLiteral(R"(.<b>BOLD</b> <img src="%1/pixel.png"> <a href="%1/phish">click here</a>)")
                        .arg(origin)},
             {QStringLiteral("downloadUrl"), download}};
        break;
    }
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QByteArray ServiceManifests::aiManifestJson(const QString &backendBase)
{
    QJsonObject o;
    // Tests for null, not for empty: an empty but non-null string is still written as "backend":
    // "".
    if (!backendBase.isNull())
        o.insert(QStringLiteral("backend"), backendBase);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QByteArray ServiceManifests::aiManifestWithNumericBackend()
{
    return QJsonDocument(QJsonObject{{QStringLiteral("backend"), 42}}).toJson(QJsonDocument::Compact);
}

} // namespace tessarine::devsite
