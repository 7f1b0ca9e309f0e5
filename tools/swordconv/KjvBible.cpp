/*
 * Turns the KJV module's entries into an ordered verse list and writes that list as the JSON
 * asset. convert() makes one pass: it parses each key, checks the order, converts the markup,
 * counts the Strong's tags and stores the verse, stopping at the first error. Totals are compared
 * after the pass, so a KjvBible is returned only when all of them match. reference() and toJson()
 * then read the finished list, where a verse's position is the index that the tag counts refer to.
 */
#include "KjvBible.h"

#include "JsonText.h"
#include "KjvBookTable.h"
#include "OsisVerseConverter.h"
#include "VerseKey.h"

#include <QStringList>

namespace tessarine::swordconv {
namespace {


// Takes whatever stands between "{" and the next "}" as the tag, so "{H430}" counts under "H430".
// An opening brace that is never closed ends the scan.
void countTags(const QString &text, int verseIndex, QHash<QString, KjvBible::TagUse> &uses)
{
    qsizetype pos = text.indexOf(u'{');
    while (pos >= 0) {
        const qsizetype close = text.indexOf(u'}', pos + 1);
        if (close < 0)
            return;
        KjvBible::TagUse &use = uses[text.mid(pos + 1, close - pos - 1)];
        // The map creates a zero count for a tag it has not met, so firstVerse is set on the first
        // use and later uses leave it alone.
        if (use.count++ == 0)
            use.firstVerse = verseIndex;
        pos = text.indexOf(u'{', close + 1);
    }
}

} // namespace

Result<KjvBible> KjvBible::convert(const QList<ImpFile::Entry> &entries)
{
    using R = Result<KjvBible>;
    KjvBible bible;
    bible.m_verses.reserve(kExpectedVerses);
    int currentBook = -1;
    int lastChapter = 0;
    int lastVerse = 0;

    for (const ImpFile::Entry &entry : entries) {
        const VerseKey key = VerseKey::parse(entry.key);
        // Such entries are skipped before the book lookup, so they cannot fail as an unknown book.
        if (key.chapter < 0)
            continue;
        const int book = KjvBookTable::indexOf(key.book);
        if (book < 0)
            return R::error(QStringLiteral("unknown book name \"%1\" in key \"%2\"").arg(key.book, entry.key));
        if (book != currentBook) {
            // Starting from -1, the first book has to be index 0 and each new one exactly one
            // higher. Going from Genesis (0) to Leviticus (2) fails, as does returning to a book
            // already left.
            if (book != currentBook + 1)
                return R::error(QStringLiteral("book \"%1\" out of canonical order (key \"%2\")").arg(key.book, entry.key));
            currentBook = book;
            lastChapter = 0;
            lastVerse = 0;
            ++bible.m_bookCount;
        }
        if (key.chapter == 0 || key.verse == 0) {
            // Book and chapter introductions hold headings only; Scripture
            // there would be lost, so refuse rather than drop it.
            if (OsisVerseConverter::hasCanonicalTitle(entry.body))
                return R::error(QStringLiteral("canonical title outside a verse in \"%1\"").arg(entry.key));
            continue;
        }
        // After 1:31, 2:1 is accepted because its chapter is higher, while a second 1:31 is
        // refused. Gaps are not noticed here; they show up in the totals at the end.
        if (key.chapter < lastChapter || (key.chapter == lastChapter && key.verse <= lastVerse))
            return R::error(QStringLiteral("verse \"%1\" repeats or is out of order").arg(entry.key));
        // Counted at a chapter's first verse, so a chapter with only an introduction adds nothing.
        // The reset to 0 at each new book makes its chapter 1 count again.
        if (key.chapter != lastChapter)
            ++bible.m_chapterCount;
        lastChapter = key.chapter;
        lastVerse = key.verse;

        Result<QString> text = OsisVerseConverter::convert(entry.body);
        if (!text)
            return R::error(QStringLiteral("%1: %2").arg(entry.key, text.message()));
        if (text->isEmpty())
            return R::error(QStringLiteral("%1: empty verse").arg(entry.key));
        const QString leftover = OsisVerseConverter::findLeftoverMarkup(*text);
        if (!leftover.isEmpty())
            return R::error(QStringLiteral("%1: markup left in verse text: %2").arg(entry.key, leftover));

        // Must run before the append: the current size is the index this verse is about to get,
        // and the append moves the text away.
        countTags(*text, int(bible.m_verses.size()), bible.m_tagUses);
        bible.m_verses.append({book, key.chapter, key.verse, std::move(text).value()});
    }

    // Mismatches are collected rather than returned one by one, so a single message shows every
    // total that is off.
    QStringList wrong;
    if (bible.m_verses.size() != kExpectedVerses)
        wrong << QStringLiteral("%1 verses (expected %2)").arg(bible.m_verses.size()).arg(kExpectedVerses);
    if (bible.m_bookCount != KjvBookTable::kBookCount)
        wrong << QStringLiteral("%1 books (expected %2)").arg(bible.m_bookCount).arg(KjvBookTable::kBookCount);
    if (bible.m_chapterCount != kExpectedChapters)
        wrong << QStringLiteral("%1 chapters (expected %2)").arg(bible.m_chapterCount).arg(kExpectedChapters);
    if (!wrong.isEmpty())
        return R::error(QStringLiteral("KJV module gave ") + wrong.join(QStringLiteral(", ")));
    return bible;
}

QString KjvBible::reference(int index) const
{
    if (index < 0 || index >= m_verses.size())
        return QString();
    const Verse &v = m_verses[index];
    return QStringLiteral("%1 %2:%3").arg(KjvBookTable::abbreviation(v.book)).arg(v.chapter).arg(v.verse);
}

QByteArray KjvBible::toJson(const QString &name) const
{
    QString out;
    // Room for about 289 characters per verse over 31102 verses, to avoid repeated regrowth. It is
    // no limit; the string still grows if needed.
    out.reserve(9'000'000);
    out += u'{';
    JsonText::appendKey(out, u"name");
    JsonText::appendString(out, name);
    out += u',';
    JsonText::appendKey(out, u"verses");
    out += u'[';
    for (qsizetype i = 0; i < m_verses.size(); ++i) {
        const Verse &v = m_verses[i];
        if (i > 0)
            out += u',';
        out += u'{';
        JsonText::appendKey(out, u"book_name");
        JsonText::appendString(out, KjvBookTable::name(v.book));
        out += u',';
        JsonText::appendKey(out, u"chapter");
        out += QString::number(v.chapter);
        out += u',';
        JsonText::appendKey(out, u"verse");
        out += QString::number(v.verse);
        out += u',';
        JsonText::appendKey(out, u"text");
        JsonText::appendString(out, v.text);
        out += u'}';
    }
    out += QLatin1String("]}");
    return out.toUtf8();
}

} // namespace tessarine::swordconv
