// The published translation catalogue through
// TranslationsManager::parseCatalogue, and the version rule its
// "version_required" feeds.
//
// Invariants:
// - an accepted catalogue written back in the published form reads back as
//   the same entries, in the same order;
// - isVersionCompatible is a total preorder on what the catalogue names:
//   every version is compatible with itself, of two versions one is always
//   compatible with the other, and it agrees with UpdateService's "newer".

#include "FuzzSupport.h"

#include "tessarine/translations/TranslationsManager.h"
#include "tessarine/update/UpdateService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using tessarine::RawTranslation;
using tessarine::TranslationsManager;
using tessarine::UpdateService;

namespace {

QByteArray published(const QList<RawTranslation> &entries)
{
    QJsonArray list;
    for (const RawTranslation &raw : entries) {
        QJsonObject entry{{QStringLiteral("key"), raw.key},
                          {QStringLiteral("name"), raw.name},
                          {QStringLiteral("downloadUrl"), raw.downloadUrl}};
        if (raw.versionRequired)
            entry.insert(QStringLiteral("version_required"), *raw.versionRequired);
        list.append(entry);
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("translations"), list}}).toJson(QJsonDocument::Compact);
}

void checkVersionOrder(const QString &a, const QString &b)
{
    FUZZ_CHECK(TranslationsManager::isVersionCompatible(a, a));
    FUZZ_CHECK(TranslationsManager::isVersionCompatible(a, b) || TranslationsManager::isVersionCompatible(b, a));
    FUZZ_CHECK(TranslationsManager::isVersionCompatible(a, b) == !UpdateService::isVersionNewer(b, a));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    tessarine::fuzz::silenceLogs();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto catalogue = TranslationsManager::parseCatalogue(bytes);
    if (!catalogue) {
        FUZZ_CHECK(!catalogue.message().isEmpty());
        return 0;
    }

    const auto reread = TranslationsManager::parseCatalogue(published(*catalogue));
    FUZZ_CHECK(reread.isOk());
    FUZZ_CHECK(*reread == *catalogue);

    QStringList versions{QStringLiteral("0.1.0")};
    for (const RawTranslation &raw : *catalogue)
        if (raw.versionRequired && versions.size() < 16)
            versions.append(*raw.versionRequired);
    for (const QString &a : versions)
        for (const QString &b : versions)
            checkVersionOrder(a, b);
    return 0;
}
