#pragma once

#include "tessarine/util/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tessarine {

// What a reader attached to one verse or to a group of verses of one chapter:
// a highlight colour, a bookmark, a note, free tags. An immutable value; every
// change is a copy made with one of the with...() helpers.
class VerseAction
{
public:
    // Everything beyond book, chapter and verses; absent unless given.
    struct Fields
    {
        std::optional<QString> highlightColor = std::nullopt;
        std::optional<bool> isBookmarked = std::nullopt;
        std::optional<QString> note = std::nullopt;
        std::optional<QStringList> tags = std::nullopt;
        std::optional<QDateTime> updatedAt = std::nullopt;
        std::optional<int> groupStartVerse = std::nullopt;
        std::optional<QString> savedVerseText = std::nullopt;
        std::optional<QString> translationKey = std::nullopt;
    };

    // An empty record (no book, chapter 0, no verses); exists so records can
    // live in Qt containers.
    VerseAction() = default;
    // groupStartVerse, when absent, becomes the smallest of verses (stays
    // absent when verses is empty). verses are kept as given.
    VerseAction(QString book, int chapter, QList<int> verses, Fields fields);
    // A record that holds nothing yet; the group start as above.
    VerseAction(QString book, int chapter, QList<int> verses);

    const QString &book() const { return m_book; }
    int chapter() const { return m_chapter; }
    const QList<int> &verses() const { return m_verses; }
    const std::optional<QString> &highlightColor() const { return m_fields.highlightColor; }
    const std::optional<bool> &isBookmarked() const { return m_fields.isBookmarked; }
    const std::optional<QString> &note() const { return m_fields.note; }
    const std::optional<QStringList> &tags() const { return m_fields.tags; }
    const std::optional<QDateTime> &updatedAt() const { return m_fields.updatedAt; }
    const std::optional<int> &groupStartVerse() const { return m_fields.groupStartVerse; }
    const std::optional<QString> &savedVerseText() const { return m_fields.savedVerseText; }
    const std::optional<QString> &translationKey() const { return m_fields.translationKey; }

    // True for a non-empty highlight colour.
    bool hasHighlight() const;
    // True when isBookmarked is true (absent and false both mean no bookmark).
    bool hasBookmark() const;
    // True for a non-empty note.
    bool hasNote() const;
    // True when the record holds no highlight, bookmark, note or tag.
    bool isEmpty() const;
    // Whether verses holds exactly the one entry verse.
    bool isSingleVerse(int verse) const;

    // The first entry of verses; absent when there is none.
    std::optional<int> firstVerse() const;
    // "(smallest-largest)" for a record of two or more verses; absent otherwise.
    std::optional<QString> rangeText() const;

    // Copies with one field replaced. An absent argument clears the field;
    // an absent groupStartVerse is recomputed from verses.
    [[nodiscard]] VerseAction withHighlightColor(std::optional<QString> color) const;
    [[nodiscard]] VerseAction withIsBookmarked(std::optional<bool> bookmarked) const;
    [[nodiscard]] VerseAction withNote(std::optional<QString> note) const;
    [[nodiscard]] VerseAction withTags(std::optional<QStringList> tags) const;
    [[nodiscard]] VerseAction withGroupStartVerse(std::optional<int> verse) const;
    // Copies with one field replaced; these fields cannot be cleared. The
    // group start is kept as it is (recomputed only when it was absent).
    [[nodiscard]] VerseAction withVerses(QList<int> verses) const;
    [[nodiscard]] VerseAction withUpdatedAt(QDateTime updatedAt) const;
    [[nodiscard]] VerseAction withSavedVerseText(QString text) const;
    [[nodiscard]] VerseAction withTranslationKey(QString key) const;

    // The stored form: all eleven keys, absent values as null. updatedAt is
    // written in local time with milliseconds and no zone designator.
    QJsonObject toJson() const;
    // toJson() as compact JSON text with the keys in their documented order:
    // book, chapter, verses, highlightColor, isBookmarked, note, tags,
    // updatedAt, groupStartVerse, savedVerseText, translationKey.
    QByteArray toJsonText() const;
    // Any record object as compact JSON text, its keys in the documented
    // order; keys outside that order follow, sorted.
    static QByteArray orderedJsonText(const QJsonObject &record);
    // Reads the stored form. Fails when "book", "chapter" or "verses" is
    // missing or of the wrong type, when a verse cannot be read as an integer,
    // or when an optional key holds a value of the wrong type. A missing
    // optional key reads as absent, and so does an unparsable "updatedAt".
    static Result<VerseAction> fromJson(const QJsonObject &json);

    bool operator==(const VerseAction &other) const;

private:
    QString m_book;
    int m_chapter = 0;
    QList<int> m_verses;
    Fields m_fields;
};

} // namespace tessarine
