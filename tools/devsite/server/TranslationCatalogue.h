#pragma once

#include "tessarine/util/Result.h"

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace tessarine::devsite {

// The translations the site publishes, as listed in the data folder's
// catalogue.json (written by devsiteconv), and their files under
// translations/. Files are read on first request and kept in memory.
class TranslationCatalogue
{
public:
    // CutDownload adds, after the full list, an entry whose file is cut
    // short halfway ("WEBCUT"); SlowDownloads sends every file in pieces
    // over about three seconds.
    enum class Variant { Full, WithoutKjv, EntryWithoutDownloadUrl, CutDownload, SlowDownloads };

    struct Entry
    {
        QString key;
        QString name;
        QString file;           // relative to the data folder, "translations/web.json"
        QString layout;         // "verses", "books", "keyed" or "xml"
        int verseCount = 0;
        bool chunked = false;   // served without Content-Length
        bool hasVersionRequired = false;
        QJsonValue versionRequired;  // string or null when present
    };

    // Reads dataDir/catalogue.json. Fails naming the file when it is missing,
    // not JSON, or an entry lacks a member.
    static Result<TranslationCatalogue> load(const QString &dataDir);

    // The public catalogue document: {"translations":[{"key","name",
    // "downloadUrl","version_required"?,"layout","verse_count"}…]} with
    // download addresses under `origin` ("http://127.0.0.1:8080").
    QByteArray catalogueJson(const QString &origin, Variant variant) const;

    // The entry published at `path` ("/translations/web.json"); absent for
    // any other path.
    std::optional<Entry> entryForPath(const QString &path) const;

    // The bytes of an entry's file; an error when it cannot be read.
    Result<QByteArray> fileBytes(const Entry &entry);

    // Every entry in manifest order; owned by the catalogue.
    const QList<Entry> &entries() const { return m_entries; }

private:
    QString m_dataDir;
    QList<Entry> m_entries;
    QHash<QString, QByteArray> m_files;
};

} // namespace tessarine::devsite
