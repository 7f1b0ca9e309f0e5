/*
 * Holds what a reader has attached to a set of verses in one chapter (colour, bookmark, note,
 * tags) and turns it into JSON and back. A record is changed by copying: a with... method takes
 * the current parts, replaces one and builds a new record through the main constructor, which
 * fills in a missing group start. fromJson checks types key by key and stops at the first bad one,
 * while toJson writes null for what is not set. QJsonObject sorts its keys, so the text form is
 * made by orderedJsonText, which puts the known keys in a fixed order.
 */
#include "tessarine/annotations/VerseAction.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTimeZone>

#include "tessarine/chat/OrderedJson.h"
#include "tessarine/util/JsonNumbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tessarine {
namespace {

// Member names of a stored record. The provider's box counters spell "note", "isBookmarked" and
// "highlightColor" out again, so renaming one here also means renaming it there, and records
// already on disk keep the old name.
const QString kBook = QStringLiteral("book");
const QString kChapter = QStringLiteral("chapter");
const QString kVerses = QStringLiteral("verses");
const QString kHighlightColor = QStringLiteral("highlightColor");
const QString kIsBookmarked = QStringLiteral("isBookmarked");
const QString kNote = QStringLiteral("note");
const QString kTags = QStringLiteral("tags");
const QString kUpdatedAt = QStringLiteral("updatedAt");
const QString kGroupStartVerse = QStringLiteral("groupStartVerse");
const QString kSavedVerseText = QStringLiteral("savedVerseText");
const QString kTranslationKey = QStringLiteral("translationKey");

using JsonNumbers::wholeNumber;

// A default QJsonValue is null, so an unset field is still written as a key with null and reads
// back as unset.
QJsonValue orNull(const std::optional<QString> &value)
{
    return value ? QJsonValue(*value) : QJsonValue();
}

// Accepts what common writers produce: date only, "T" or a blank before the
// time, seconds optional, any number of fraction digits (milliseconds kept),
// and an optional "Z" or offset. Zoned times are converted to local time.
std::optional<QDateTime> parseIsoLenient(const QString &text)
{
    // Groups 1 to 3 are the date, 4 to 7 the hour, minute, second and fraction, 8 the zone. The
    // time is one optional block, so an hour without minutes does not match.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d+))?)?)?\s*(Z|z|[+-]\d{2}(?::?\d{2})?)?$)"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    QTime time(0, 0);
    if (m.hasCaptured(4)) {
        // Padding then cutting gives milliseconds for any length: "5" becomes "5000" and then 500,
        // "123456" becomes 123, and no fraction becomes 0. Missing seconds also read as 0, since
        // toInt answers 0 for empty text.
        const QString fraction = (m.captured(7) + QStringLiteral("000")).left(3);
        time = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), fraction.toInt());
    }
    // The pattern checks only digits, so values such as month 13, 30 February or hour 24 are
    // turned away here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;

    const QString zone = m.captured(8);
    if (zone.isEmpty())
        return QDateTime(date, time);
    if (zone.compare(QStringLiteral("Z"), Qt::CaseInsensitive) == 0)
        return QDateTime(date, time, QTimeZone::utc()).toLocalTime();
    const int sign = zone.startsWith(u'-') ? -1 : 1;
    const QString digits = zone.mid(1).remove(u':');
    const int hours = digits.left(2).toInt();
    // "+05:30" gives the digits "0530", hence 5 and 30, or 19800 seconds; "+05" has two digits and
    // means no minutes.
    const int minutes = digits.size() > 2 ? digits.mid(2, 2).toInt() : 0;
    if (hours > 23 || minutes > 59)
        return std::nullopt;
    return QDateTime(date, time, QTimeZone(sign * (hours * 3600 + minutes * 60))).toLocalTime();
}

QString typeError(const QString &key, const char *expected)
{
    return QStringLiteral("\"%1\" is not %2").arg(key, QString::fromLatin1(expected));
}

bool absent(const QJsonValue &value)
{
    return value.isNull() || value.isUndefined();
}

// Optional keys: missing or null is absent, the right type is the value,
// anything else is an error naming the key.
Status readOptionalString(const QJsonObject &json, const QString &key, std::optional<QString> &out)
{
    const QJsonValue value = json.value(key);
    if (absent(value))
        return Status::ok();
    if (!value.isString())
        return Status::error(typeError(key, "a string or null"));
    out = value.toString();
    return Status::ok();
}

} // namespace

VerseAction::VerseAction(QString book, int chapter, QList<int> verses, Fields fields)
    : m_book(std::move(book)), m_chapter(chapter), m_verses(std::move(verses)), m_fields(std::move(fields))
{
    // Filled in only when not given: verses {18, 16} give 16. A start that is already set is kept,
    // so withVerses carries the old one along, and withGroupStartVerse(nullopt) on a record with
    // verses comes back as the smallest verse.
    if (!m_fields.groupStartVerse && !m_verses.isEmpty())
        m_fields.groupStartVerse = *std::min_element(m_verses.cbegin(), m_verses.cend());
}

VerseAction::VerseAction(QString book, int chapter, QList<int> verses)
    : VerseAction(std::move(book), chapter, std::move(verses), Fields())
{
}

bool VerseAction::hasHighlight() const
{
    return m_fields.highlightColor && !m_fields.highlightColor->isEmpty();
}

bool VerseAction::hasBookmark() const
{
    return m_fields.isBookmarked.value_or(false);
}

bool VerseAction::hasNote() const
{
    return m_fields.note && !m_fields.note->isEmpty();
}

// Decides whether storeOrRemove in the provider keeps a record. An explicit false bookmark, an
// empty note and an empty tag list count as nothing; the time, group start, saved text and
// translation are not looked at, so they cannot keep a record alive.
bool VerseAction::isEmpty() const
{
    return !hasHighlight() && !hasBookmark() && !hasNote() && (!m_fields.tags || m_fields.tags->isEmpty());
}

bool VerseAction::isSingleVerse(int verse) const
{
    return m_verses.size() == 1 && m_verses.first() == verse;
}

// First in list order, which is sure to be the smallest verse only when the list is sorted.
std::optional<int> VerseAction::firstVerse() const
{
    return m_verses.isEmpty() ? std::nullopt : std::optional(m_verses.first());
}

std::optional<QString> VerseAction::rangeText() const
{
    if (m_verses.size() < 2)
        return std::nullopt;
    // Gives the span, not the members: {3, 5, 9} becomes "(3-9)".
    const auto [lo, hi] = std::minmax_element(m_verses.cbegin(), m_verses.cend());
    return QStringLiteral("(%1-%2)").arg(*lo).arg(*hi);
}

VerseAction VerseAction::withHighlightColor(std::optional<QString> color) const
{
    Fields f = m_fields;
    f.highlightColor = std::move(color);
    return VerseAction(m_book, m_chapter, m_verses, std::move(f));
}

VerseAction VerseAction::withIsBookmarked(std::optional<bool> bookmarked) const
{
    Fields f = m_fields;
    f.isBookmarked = bookmarked;
    return VerseAction(m_book, m_chapter, m_verses, std::move(f));
}

VerseAction VerseAction::withNote(std::optional<QString> note) const
{
    Fields f = m_fields;
    f.note = std::move(note);
    return VerseAction(m_book, m_chapter, m_verses, std::move(f));
}

VerseAction VerseAction::withTags(std::optional<QStringList> tags) const
{
    Fields f = m_fields;
    f.tags = std::move(tags);
    return VerseAction(m_book, m_chapter, m_verses, std::move(f));
}

VerseAction VerseAction::withGroupStartVerse(std::optional<int> verse) const
{
    Fields f = m_fields;
    f.groupStartVerse = verse;
    return VerseAction(m_book, m_chapter, m_verses, std::move(f));
}

VerseAction VerseAction::withVerses(QList<int> verses) const
{
    return VerseAction(m_book, m_chapter, std::move(verses), m_fields);
}

VerseAction VerseAction::withUpdatedAt(QDateTime updatedAt) const
{
    Fields f = m_fields;
    f.updatedAt = std::move(updatedAt);
    return VerseAction(m_book, m_chapter, m_verses, std::move(f));
}

VerseAction VerseAction::withSavedVerseText(QString text) const
{
    Fields f = m_fields;
    f.savedVerseText = std::move(text);
    return VerseAction(m_book, m_chapter, m_verses, std::move(f));
}

VerseAction VerseAction::withTranslationKey(QString key) const
{
    Fields f = m_fields;
    f.translationKey = std::move(key);
    return VerseAction(m_book, m_chapter, m_verses, std::move(f));
}

QJsonObject VerseAction::toJson() const
{
    QJsonArray verses;
    for (int v : m_verses)
        verses.append(v);
    // Stays null when tags were not set; an empty list is written as [] instead, and fromJson
    // keeps the two apart.
    QJsonValue tags;
    if (m_fields.tags)
        tags = QJsonArray::fromStringList(*m_fields.tags);
    QJsonValue updatedAt;
    // Local time is written without an offset, the form parseIsoLenient reads as local time again.
    if (m_fields.updatedAt)
        updatedAt = m_fields.updatedAt->toLocalTime().toString(Qt::ISODateWithMs);

    return QJsonObject{
        {kBook, m_book},
        {kChapter, m_chapter},
        {kVerses, verses},
        {kHighlightColor, orNull(m_fields.highlightColor)},
        {kIsBookmarked, m_fields.isBookmarked ? QJsonValue(*m_fields.isBookmarked) : QJsonValue()},
        {kNote, orNull(m_fields.note)},
        {kTags, tags},
        {kUpdatedAt, updatedAt},
        {kGroupStartVerse, m_fields.groupStartVerse ? QJsonValue(*m_fields.groupStartVerse) : QJsonValue()},
        {kSavedVerseText, orNull(m_fields.savedVerseText)},
        {kTranslationKey, orNull(m_fields.translationKey)},
    };
}

QByteArray VerseAction::toJsonText() const
{
    return orderedJsonText(toJson());
}

// Known keys come first in kOrder, then the others in the object's own sorted order, so a key
// missing from kOrder moves to the end but is not lost. The keys book, chapter, extra, note come
// out as book, chapter, note, extra.
QByteArray VerseAction::orderedJsonText(const QJsonObject &record)
{
    static const QString *const kOrder[] = {
        &kBook, &kChapter,   &kVerses,         &kHighlightColor, &kIsBookmarked,   &kNote,
        &kTags, &kUpdatedAt, &kGroupStartVerse, &kSavedVerseText, &kTranslationKey,
    };
    QByteArrayList members;
    members.reserve(record.size());
    for (const QString *key : kOrder) {
        const auto it = record.constFind(*key);
        if (it != record.constEnd())
            members.append(OrderedJson::value(*key) + ':' + OrderedJson::value(it.value()));
    }
    for (auto it = record.constBegin(); it != record.constEnd(); ++it) {
        if (std::none_of(std::begin(kOrder), std::end(kOrder), [&](const QString *k) { return *k == it.key(); }))
            members.append(OrderedJson::value(it.key()) + ':' + OrderedJson::value(it.value()));
    }
    return '{' + members.join(',') + '}';
}

// Book, chapter and verses are required; the other keys may be missing or null. The first value of
// a wrong type ends the reading with an error naming its key, so no half-filled record comes out.
// Unknown keys are ignored.
Result<VerseAction> VerseAction::fromJson(const QJsonObject &json)
{
    using R = Result<VerseAction>;

    const QJsonValue book = json.value(kBook);
    if (!book.isString())
        return R::error(typeError(kBook, "a string"));
    // wholeNumber takes 3.0 but not 3.5 or "3"; numbers held as text are accepted for verses
    // alone.
    const std::optional<int> chapter = wholeNumber(json.value(kChapter));
    if (!chapter)
        return R::error(typeError(kChapter, "an integer"));
    const QJsonValue versesValue = json.value(kVerses);
    if (!versesValue.isArray())
        return R::error(typeError(kVerses, "an array"));

    QList<int> verses;
    const QJsonArray versesArray = versesValue.toArray();
    verses.reserve(versesArray.size());
    for (const QJsonValue &element : versesArray) {
        if (const std::optional<int> n = wholeNumber(element)) {
            verses.append(*n);
            continue;
        }
        // Older writers stored verse numbers as text.
        bool ok = false;
        // Base 10 after trimming: " 12 " gives 12, while "1.5" and "0x1F" fail. ok stays false for
        // anything but text, so a JSON number such as 1.5 ends in the error below too.
        const int n = element.isString() ? element.toString().trimmed().toInt(&ok, 10) : 0;
        if (!ok)
            return R::error(QStringLiteral("\"verses\" holds an element that is not an integer: %1")
                                .arg(element.isString() ? element.toString() : element.toVariant().toString()));
        verses.append(n);
    }

    Fields f;
    for (const auto &[key, out] : {std::pair{&kHighlightColor, &f.highlightColor}, std::pair{&kNote, &f.note},
                                   std::pair{&kSavedVerseText, &f.savedVerseText},
                                   std::pair{&kTranslationKey, &f.translationKey}}) {
        if (Status s = readOptionalString(json, *key, *out); !s)
            return R::error(s.message());
    }

    const QJsonValue bookmarked = json.value(kIsBookmarked);
    if (!absent(bookmarked)) {
        if (!bookmarked.isBool())
            return R::error(typeError(kIsBookmarked, "a boolean or null"));
        f.isBookmarked = bookmarked.toBool();
    }

    const QJsonValue tags = json.value(kTags);
    if (!absent(tags)) {
        if (!tags.isArray())
            return R::error(typeError(kTags, "an array of strings or null"));
        QStringList list;
        for (const QJsonValue &tag : tags.toArray()) {
            if (!tag.isString())
                return R::error(typeError(kTags, "an array of strings or null"));
            list.append(tag.toString());
        }
        f.tags = std::move(list);
    }

    const QJsonValue updatedAt = json.value(kUpdatedAt);
    if (!absent(updatedAt)) {
        if (!updatedAt.isString())
            return R::error(typeError(kUpdatedAt, "a string or null"));
        // Text that is no readable date leaves the time unset instead of refusing the record, so a
        // bad time does not cost the note stored with it.
        f.updatedAt = parseIsoLenient(updatedAt.toString());
    }

    const QJsonValue groupStart = json.value(kGroupStartVerse);
    if (!absent(groupStart)) {
        f.groupStartVerse = wholeNumber(groupStart);
        if (!f.groupStartVerse)
            return R::error(typeError(kGroupStartVerse, "an integer or null"));
    }

    // Without a stored group start the constructor puts in the smallest verse; the verses keep the
    // order and repeats they were stored with.
    return VerseAction(book.toString(), *chapter, std::move(verses), std::move(f));
}

// Compares what is stored, not what it means: an unset bookmark differs from false, and the same
// verses in another order differ.
bool VerseAction::operator==(const VerseAction &other) const
{
    const Fields &a = m_fields;
    const Fields &b = other.m_fields;
    // Not QList<int>::operator==: Qt 6.4 passes a null pointer to memcmp when
    // an empty list has no storage.
    return m_book == other.m_book && m_chapter == other.m_chapter && std::ranges::equal(m_verses, other.m_verses)
        && a.highlightColor == b.highlightColor && a.isBookmarked == b.isBookmarked && a.note == b.note
        && a.tags == b.tags && a.updatedAt == b.updatedAt && a.groupStartVerse == b.groupStartVerse
        && a.savedVerseText == b.savedVerseText && a.translationKey == b.translationKey;
}

} // namespace tessarine
