/*
 * Backs the development site's translation catalogue with a manifest read from disk. load() turns
 * catalogue.json into a checked list of entries, and the other methods work from that list.
 * catalogueJson() renders it as the public document, altered in one respect when a fault variant
 * asks for it. A download request is resolved in two steps: entryForPath() maps the URL path to an
 * entry, then fileBytes() returns that entry's file from memory or disk. The entry's file member
 * ties these together, serving as URL path, disk path and cache key.
 */
#include "TranslationCatalogue.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tessarine::devsite {

Result<TranslationCatalogue> TranslationCatalogue::load(const QString &dataDir)
{
    using R = Result<TranslationCatalogue>;
    const QString path = dataDir + QStringLiteral("/catalogue.json");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return R::error(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // A parse failure leaves a null document, so isObject() rejects broken JSON and well-formed
    // JSON of the wrong shape alike. In the second case the parser's own message in brackets
    // reports no error.
    if (!document.isObject() || !document.object().value(QStringLiteral("translations")).isArray())
        return R::error(QStringLiteral("%1 is not a catalogue manifest (%2)").arg(path, error.errorString()));

    TranslationCatalogue catalogue;
    catalogue.m_dataDir = dataDir;
    const QJsonArray list = document.object().value(QStringLiteral("translations")).toArray();
    for (const QJsonValue &value : list) {
        const QJsonObject o = value.toObject();
        Entry entry;
        entry.key = o.value(QStringLiteral("key")).toString();
        entry.name = o.value(QStringLiteral("name")).toString();
        entry.file = o.value(QStringLiteral("file")).toString();
        entry.layout = o.value(QStringLiteral("layout")).toString();
        // toInt() gives 0 for a missing or non-numeric member, which the verseCount check below
        // then refuses.
        entry.verseCount = o.value(QStringLiteral("verse_count")).toInt();
        entry.chunked = o.value(QStringLiteral("chunked")).toBool();
        // Presence is kept apart from the value because a null version_required is published as
        // null, while an absent one is left out of the public document.
        entry.hasVersionRequired = o.contains(QStringLiteral("version_required"));
        entry.versionRequired = o.value(QStringLiteral("version_required"));
        // The file name is later appended to the data folder and to the origin, so it has to stay
        // under translations/. "translations/web.json" passes; "translations/../catalogue.json"
        // has the right prefix but is refused for its "..".
        if (entry.key.isEmpty() || entry.name.isEmpty() || !entry.file.startsWith(QLatin1String("translations/"))
            || entry.file.contains(QLatin1String("..")) || entry.verseCount <= 0)
            return R::error(QStringLiteral("%1: incomplete entry %2")
                                .arg(path, QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact))));
        catalogue.m_entries.append(entry);
    }
    if (catalogue.m_entries.isEmpty())
        return R::error(QStringLiteral("%1 lists no translations").arg(path));
    return catalogue;
}

QByteArray TranslationCatalogue::catalogueJson(const QString &origin, Variant variant) const
{
    QJsonArray list;
    QJsonObject cut;
    bool brokenOne = false;
    for (const Entry &entry : m_entries) {
        if (variant == Variant::WithoutKjv && entry.key == QLatin1String("KJV"))
            continue;
        // For "translations/web.json" the address ends in /translations/web.json, or in
        // /fault/trickle/translations/web.json when downloads are to be slow.
        QJsonObject o{
            {QStringLiteral("key"), entry.key},
            {QStringLiteral("name"), entry.name},
            {QStringLiteral("downloadUrl"),
             origin + (variant == Variant::SlowDownloads ? QStringLiteral("/fault/trickle/") : QStringLiteral("/"))
                 + entry.file},
            {QStringLiteral("layout"), entry.layout},
            {QStringLiteral("verse_count"), entry.verseCount},
        };
        if (entry.hasVersionRequired)
            o.insert(QStringLiteral("version_required"), entry.versionRequired);
        // The second entry, so that a client which stops at the first bad
        // entry has already accepted a good one.
        if (variant == Variant::EntryWithoutDownloadUrl && !brokenOne && !list.isEmpty()) {
            // The list holds the entries already written, so the condition is first met on the
            // second one, and brokenOne keeps the later ones whole. A manifest with a single entry
            // comes out unaltered.
            o.remove(QStringLiteral("downloadUrl"));
            brokenOne = true;
        }
        list.append(o);
        if (variant == Variant::CutDownload && entry.key == QLatin1String("WEB")) {
            // This is a copy, so the edits leave the WEB entry already in the list untouched. It
            // is held back until the loop ends so that it comes last; without a WEB entry it stays
            // empty and nothing is added.
            cut = o;
            cut.insert(QStringLiteral("key"), QStringLiteral("WEBCUT"));
            cut.insert(QStringLiteral("name"), QStringLiteral("World English Bible (cut short)"));
            cut.insert(QStringLiteral("downloadUrl"), origin + QStringLiteral("/fault/cut/") + entry.file);
            cut.remove(QStringLiteral("version_required"));
        }
    }
    if (!cut.isEmpty())
        list.append(cut);
    return QJsonDocument(QJsonObject{{QStringLiteral("translations"), list}}).toJson(QJsonDocument::Indented);
}

std::optional<TranslationCatalogue::Entry> TranslationCatalogue::entryForPath(const QString &path) const
{
    for (const Entry &entry : m_entries) {
        // Together the three tests mean path equals "/" plus the file name, without building that
        // string. The length test rules out longer paths that merely start and end the right way.
        if (path.size() == entry.file.size() + 1 && path.startsWith(u'/') && path.endsWith(entry.file))
            return entry;
    }
    return std::nullopt;
}

Result<QByteArray> TranslationCatalogue::fileBytes(const Entry &entry)
{
    // Once read, a file is served from memory for the life of the catalogue, so later changes on
    // disk are not seen. Failed reads are not stored, and the next request tries the disk again.
    const auto cached = m_files.constFind(entry.file);
    if (cached != m_files.constEnd())
        return *cached;
    QFile file(m_dataDir + u'/' + entry.file);
    if (!file.open(QIODevice::ReadOnly))
        return Result<QByteArray>::error(QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
    const QByteArray bytes = file.readAll();
    m_files.insert(entry.file, bytes);
    return bytes;
}

} // namespace tessarine::devsite
