#pragma once

#include "tessarine/bible/BibleTypes.h"
#include "tessarine/util/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace tessarine {

class KeyValueBox;

// The one owner of Scripture text: every installed translation in one SQLite
// file, filled on first use from the shipped King James text. Every operation
// is safe from any thread: each thread borrows its own connection from a pool
// and the file runs in WAL mode, so a worker can install or index while the
// GUI thread reads. Operations that touch the disk belong off the GUI thread,
// except chapter and verse lookups, which take microseconds once open.
class BibleDatabase
{
public:
    static constexpr int kSchemaVersion = 1;
    enum class State { Closed, Open, Unavailable };

    // path: the database file; assetsDir: where bible/kjv_strongs.json lives;
    // defaultBox: holds active_translation and db_init_complete (not owned).
    BibleDatabase(QString path, QString assetsDir, KeyValueBox *defaultBox);
    ~BibleDatabase();
    BibleDatabase(const BibleDatabase &) = delete;
    BibleDatabase &operator=(const BibleDatabase &) = delete;

    // What the first open() found, for the reader to be told.
    enum class OpenCondition {
        Fine,
        // The file was damaged: it was moved aside (movedAsideTo()) and a
        // new one created from the shipped translations.
        Recreated,
        // The folder or the disk allows reading only: the file was opened
        // read-only, and installing or removing translations fails.
        ReadOnly,
        // A newer release made the file: left untouched, store unavailable.
        Newer,
        // No room to create or open the file: store unavailable.
        StorageFull,
        // Any other failure: store unavailable.
        Failed,
    };

    // Opens the file on the first call, creating it and importing the shipped
    // translation in one transaction when it is new; later calls return the
    // first call's outcome. A file of a newer schema version is left untouched
    // and the store stays unavailable. A damaged file is kept aside under a
    // timestamped name and replaced; a file that can only be read is opened
    // read-only. Every query below opens first.
    Status open();
    State state() const;
    OpenCondition openCondition() const;
    // Where the damaged file went, when openCondition() is Recreated.
    QString movedAsideTo() const;

    // Rows of one chapter ordered by verse; empty when nothing matches.
    Result<QList<VerseRow>> getChapterText(const QString &book, int chapter, const QString &translationKey);

    // The text of the verse, "" when there is none.
    Result<QString> getVerseText(const QString &book, int chapter, int verse, const QString &translationKey);

    // Distinct chapters of the book, ascending.
    Result<QList<int>> getChaptersInBook(const QString &book, const QString &translationKey);

    // Book names of the translation in first-insertion order.
    Result<QStringList> getOrderedBooks(const QString &translationKey);

    // Books in the same order with their chapter counts; null or empty names left out.
    Result<QList<BookSummary>> getAllBooks(const QString &translationKey);

    // The translation's name at position index of its book order; absent
    // when there is no such position.
    Result<std::optional<QString>> getBookNameAtCanonicalIndex(int index, const QString &translationKey);

    // Canonical index of a book name (trimmed, case-sensitive); absent when unknown.
    static std::optional<int> getCanonicalIndex(const QString &bookName);

    // The name translationKey uses for the same book as bookName, found
    // through the canonical index; bookName unchanged when it cannot be resolved.
    QString resolveBookNameForTranslation(const QString &bookName, const QString &translationKey);

    // Verses of the translation whose stored text, or the text a reader sees
    // (tags and italic markers removed, "--" as "—"), matches the LIKE
    // pattern "%" + query + "%" (ASCII case-insensitive; "%" and "_" are
    // wildcards), ordered by book name, chapter, verse.
    Result<QList<SearchHit>> searchVerses(const QString &query, const QString &translationKey);

    // All rows of the translations table ordered by name.
    Result<QList<TranslationInfo>> getInstalledTranslations();

    // Distinct translation keys present among the verses, in no defined order.
    Result<QStringList> getAvailableTranslationKeys();

    // Called on the inserting thread after each verse row with the rows
    // inserted so far and the total.
    using InsertProgress = std::function<void(qsizetype done, qsizetype total)>;

    // Inserts a whole translation in one transaction and registers it (with
    // downloadUrl, null when empty). On any error nothing is inserted, the
    // error is logged and returned.
    Status insertTranslationData(const QString &key, const QString &name, const TranslationDocument &document,
                                 const QString &downloadUrl = {}, const InsertProgress &onProgress = {});

    // Removes the translation's verses, its search index rows and its row.
    Status deleteTranslation(const QString &key);

    // active_translation of the default box, "KJV" when absent.
    QString getActiveTranslationKey() const;
    // Writes active_translation and waits until it is on disk.
    void setActiveTranslationKey(const QString &key);
    // Writes db_init_complete = true.
    void markAsInitialized();

    // Builds the search index for every translation that has none yet, and
    // the index that lists books quickly. Slow (about half a second for a
    // whole Bible): call it on a worker. Both work without it, by scanning.
    Status buildSearchIndex();
    // Whether searches of this translation are served by the index.
    bool isSearchIndexed(const QString &translationKey);

    QString path() const;

    // Decodes a translation document: a "verses" list of {book_name, chapter,
    // verse, text}, else a "books" list of {name, chapters: [{chapter,
    // verses: [{verse, text}]}]}, else no verses. A value of the wrong type is
    // an error naming the element.
    static Result<TranslationDocument> parseTranslationDocument(const QByteArray &json);

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace tessarine
