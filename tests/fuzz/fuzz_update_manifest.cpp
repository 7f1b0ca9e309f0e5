// The update manifest ("/windows_version.json") through
// UpdateService::parseManifest, and the version comparison it feeds.
//
// Invariants:
// - an accepted manifest written back reads back the same;
// - a body that is not valid UTF-8 is refused, whatever JSON it seems to be;
// - "newer" is a strict order on the manifest's version and the running
//   one: never newer than itself, never newer both ways.

#include "FuzzSupport.h"

#include "tessarine/update/UpdateService.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

using tessarine::UpdateService;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    tessarine::fuzz::silenceLogs();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto manifest = UpdateService::parseManifest(bytes);

    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)utf8.decode(bytes);
    if (utf8.hasError())
        FUZZ_CHECK(!manifest.isOk());
    if (!manifest) {
        FUZZ_CHECK(!manifest.message().isEmpty());
        return 0;
    }

    const QByteArray written = QJsonDocument(QJsonObject{{QStringLiteral("version"), manifest->version},
                                                         {QStringLiteral("downloadUrl"), manifest->downloadUrl}})
                                   .toJson(QJsonDocument::Compact);
    const auto reread = UpdateService::parseManifest(written);
    FUZZ_CHECK(reread.isOk());
    FUZZ_CHECK(reread->version == manifest->version);
    FUZZ_CHECK(reread->downloadUrl == manifest->downloadUrl);

    const QString version = manifest->version;
    // The download address stands in for a third, arbitrary version text.
    for (const QString &running : {QStringLiteral("0.1.0"), QStringLiteral("1.5.0"), manifest->downloadUrl}) {
        FUZZ_CHECK(!UpdateService::isVersionNewer(version, version));
        FUZZ_CHECK(!(UpdateService::isVersionNewer(version, running) && UpdateService::isVersionNewer(running, version)));
    }
    // The dialog shows the version as written.
    FUZZ_CHECK(UpdateService::updateMessage(version, QStringLiteral("0.1.0")).contains(version));
    return 0;
}
