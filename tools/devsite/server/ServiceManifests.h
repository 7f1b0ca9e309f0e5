#pragma once

#include <QByteArray>
#include <QString>

namespace tessarine::devsite {

// The two small JSON manifests of the site: the update manifest
// ("/windows_version.json") and the AI endpoints manifest
// ("/.well-known/ai.json").
class ServiceManifests
{
public:
    enum class UpdateVariant {
        Current,         // {"version": <app version>, "downloadUrl": …}
        Newer,           // version with the patch number one above the app's
        NewerNoDownload, // as Newer, without "downloadUrl"
        BadVersion,      // "version" is a number, not text
        NewerMarkup,     // as Newer, the version text followed by ".<b>BOLD</b>",
                         // an image and a link on the same site
    };

    // The update manifest; `origin` ("http://127.0.0.1:8080") prefixes the
    // download page address, `appVersion` is the running application's.
    static QByteArray windowsVersionJson(const QString &origin, const QString &appVersion, UpdateVariant variant);

    // appVersion with its third part one higher ("0.1.0" -> "0.1.1"; missing
    // or unreadable parts count as 0).
    static QString nextPatchVersion(const QString &appVersion);

    // {"backend": backendBase}; with a null backendBase, {} (no backend named).
    static QByteArray aiManifestJson(const QString &backendBase);

    // {"backend": 42}: a manifest whose backend is not text.
    static QByteArray aiManifestWithNumericBackend();
};

} // namespace tessarine::devsite
