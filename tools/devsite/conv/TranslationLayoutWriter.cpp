/*
 * Writes a list of verses as JSON text by hand, in one of four shapes. write() picks the function
 * for the layout, which appends to one string that is turned into UTF-8 at the end. The flat
 * writer runs straight through the list, while the other three cut it with split() into books and
 * each book into chapters, passing index ranges so that no verse is copied. Grouping compares
 * neighbours only, so the verses of a book or chapter must lie together in the list.
 */
#include "TranslationLayoutWriter.h"

#include "JsonText.h"
#include "KjvBookTable.h"

namespace tessarine::devsiteconv {
namespace {

using swordconv::JsonText;

// Runs of verses sharing a book, or a book and chapter.
struct Range
{
    // Half-open: begin is the first verse of the run and end is one past its last. Both count from
    // the start of the whole verse list, even for a chapter inside a book, so they index that list
    // directly.
    qsizetype begin = 0;
    qsizetype end = 0;
};

// Closes a run wherever the book, or with byChapter the chapter, differs from that of the run's
// first verse. Chapters 1,1,2,2,2 within {0, 5} give {0, 2} at i = 2 and {2, 5} at i = 5. An empty
// range gives no runs, and no run returned is empty, so callers may read the verse at begin.
QList<Range> split(const QList<PublishedVerse> &verses, Range within, bool byChapter)
{
    QList<Range> ranges;
    qsizetype start = within.begin;
    for (qsizetype i = within.begin + 1; i <= within.end; ++i) {
        // The end test has to stay first: on the last pass i can equal verses.size(), and the ||
        // then stops before verses[i] is read.
        const bool boundary = i == within.end || verses[i].book != verses[start].book
                              || (byChapter && verses[i].chapter != verses[start].chapter);
        if (boundary) {
            ranges.append({start, i});
            start = i;
        }
    }
    return ranges;
}

// Gives "3" in quotes rather than a bare 3, as the XML layout needs for its attributes.
void appendNumberString(QString &out, int number)
{
    JsonText::appendString(out, QString::number(number));
}

// Needs no grouping, as each verse repeats its book name and chapter. An empty list still gives a
// well-formed file with "verses":[].
void writeFlat(QString &out, const QString &name, const QList<PublishedVerse> &verses,
               TranslationLayoutWriter::BookNaming naming)
{
    out += u'{';
    JsonText::appendKey(out, u"name");
    JsonText::appendString(out, name);
    out += u',';
    JsonText::appendKey(out, u"verses");
    out += u'[';
    for (qsizetype i = 0; i < verses.size(); ++i) {
        const PublishedVerse &v = verses[i];
        if (i > 0)
            out += u',';
        out += u'{';
        JsonText::appendKey(out, u"book_name");
        JsonText::appendString(out, TranslationLayoutWriter::bookName(v.book, naming));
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
}

// Three loops, one for each level: books, the chapters of a book, the verses of a chapter. The
// book name and chapter number are taken from the first verse of their run, since all verses of a
// run share them.
void writeNested(QString &out, const QString &name, const QList<PublishedVerse> &verses,
                 TranslationLayoutWriter::BookNaming naming)
{
    out += u'{';
    JsonText::appendKey(out, u"name");
    JsonText::appendString(out, name);
    out += u',';
    JsonText::appendKey(out, u"books");
    out += u'[';
    const QList<Range> books = split(verses, {0, verses.size()}, false);
    for (qsizetype b = 0; b < books.size(); ++b) {
        if (b > 0)
            out += u',';
        out += u'{';
        JsonText::appendKey(out, u"name");
        JsonText::appendString(out, TranslationLayoutWriter::bookName(verses[books[b].begin].book, naming));
        out += u',';
        JsonText::appendKey(out, u"chapters");
        out += u'[';
        // Splitting only inside books[b] keeps the chapters under their own book.
        const QList<Range> chapters = split(verses, books[b], true);
        for (qsizetype c = 0; c < chapters.size(); ++c) {
            if (c > 0)
                out += u',';
            out += u'{';
            JsonText::appendKey(out, u"chapter");
            out += QString::number(verses[chapters[c].begin].chapter);
            out += u',';
            JsonText::appendKey(out, u"verses");
            out += u'[';
            for (qsizetype i = chapters[c].begin; i < chapters[c].end; ++i) {
                if (i > chapters[c].begin)
                    out += u',';
                out += u'{';
                JsonText::appendKey(out, u"verse");
                out += QString::number(verses[i].verse);
                out += u',';
                JsonText::appendKey(out, u"text");
                JsonText::appendString(out, verses[i].text);
                out += u'}';
            }
            out += QLatin1String("]}");
        }
        out += QLatin1String("]}");
    }
    out += QLatin1String("]}");
}

// Book names, chapters and verses are all object keys here, so the numbers are written as strings.
// The list must be grouped and free of duplicates: a book split over two runs, or a verse given
// twice, would write the same key twice in one object, and a reader may then keep only one of
// them.
void writeKeyed(QString &out, const QList<PublishedVerse> &verses, TranslationLayoutWriter::BookNaming naming)
{
    out += u'{';
    const QList<Range> books = split(verses, {0, verses.size()}, false);
    for (qsizetype b = 0; b < books.size(); ++b) {
        if (b > 0)
            out += u',';
        JsonText::appendKey(out, TranslationLayoutWriter::bookName(verses[books[b].begin].book, naming));
        out += u'{';
        const QList<Range> chapters = split(verses, books[b], true);
        for (qsizetype c = 0; c < chapters.size(); ++c) {
            if (c > 0)
                out += u',';
            JsonText::appendKey(out, QString::number(verses[chapters[c].begin].chapter));
            out += u'{';
            for (qsizetype i = chapters[c].begin; i < chapters[c].end; ++i) {
                if (i > chapters[c].begin)
                    out += u',';
                JsonText::appendKey(out, QString::number(verses[i].verse));
                JsonText::appendString(out, verses[i].text);
            }
            out += u'}';
        }
        out += u'}';
    }
    out += u'}';
}

// The shape an XML-to-JSON conversion of a Zefania file gives: attributes
// under "@attributes" as strings, element text under "#text", and an element
// that occurs once written as an object rather than a list of one (so the
// one-chapter books carry a single CHAPTER object, as such converters do).
void writeXml(QString &out, const QString &name, const QList<PublishedVerse> &verses,
              TranslationLayoutWriter::BookNaming naming)
{
    out += u'{';
    JsonText::appendKey(out, u"BIBLE");
    out += u'{';
    JsonText::appendKey(out, u"@attributes");
    out += u'{';
    JsonText::appendKey(out, u"biblename");
    JsonText::appendString(out, name);
    out += QLatin1String("},");
    JsonText::appendKey(out, u"BIBLEBOOK");
    // The books are put in a list whatever their number, unlike CHAPTER and VERS below.
    out += u'[';
    const QList<Range> books = split(verses, {0, verses.size()}, false);
    for (qsizetype b = 0; b < books.size(); ++b) {
        const int book = verses[books[b].begin].book;
        if (b > 0)
            out += u',';
        out += u'{';
        JsonText::appendKey(out, u"@attributes");
        out += u'{';
        JsonText::appendKey(out, u"bnumber");
        // The index counts from 0 and bnumber from 1: Genesis, 0, becomes "1" and Revelation, 65,
        // becomes "66".
        appendNumberString(out, book + 1);
        out += u',';
        JsonText::appendKey(out, u"bname");
        JsonText::appendString(out, TranslationLayoutWriter::bookName(book, naming));
        out += QLatin1String("},");
        JsonText::appendKey(out, u"CHAPTER");
        const QList<Range> chapters = split(verses, books[b], true);
        // Obadiah, with one chapter, gets a bare object; a book with two or more gets a list. Zero
        // cannot occur, because a book's run holds at least one verse. The same flag must govern
        // the opening and the closing bracket.
        const bool chapterList = chapters.size() != 1;
        if (chapterList)
            out += u'[';
        for (qsizetype c = 0; c < chapters.size(); ++c) {
            if (c > 0)
                out += u',';
            out += u'{';
            JsonText::appendKey(out, u"@attributes");
            out += u'{';
            JsonText::appendKey(out, u"cnumber");
            appendNumberString(out, verses[chapters[c].begin].chapter);
            out += QLatin1String("},");
            JsonText::appendKey(out, u"VERS");
            // The same rule for verses: a run {40, 41} holds one verse and is written without
            // brackets.
            const bool verseList = chapters[c].end - chapters[c].begin != 1;
            if (verseList)
                out += u'[';
            for (qsizetype i = chapters[c].begin; i < chapters[c].end; ++i) {
                if (i > chapters[c].begin)
                    out += u',';
                out += u'{';
                JsonText::appendKey(out, u"@attributes");
                out += u'{';
                JsonText::appendKey(out, u"vnumber");
                appendNumberString(out, verses[i].verse);
                out += QLatin1String("},");
                JsonText::appendKey(out, u"#text");
                JsonText::appendString(out, verses[i].text);
                out += u'}';
            }
            if (verseList)
                out += u']';
            out += u'}';
        }
        if (chapterList)
            out += u']';
        out += u'}';
    }
    out += QLatin1String("]}}");
}

} // namespace

QString TranslationLayoutWriter::bookName(int index, BookNaming naming)
{
    const QString module = swordconv::KjvBookTable::name(index);
    // An index the table gives no name for stays empty under either naming.
    if (naming == BookNaming::Module || module.isEmpty())
        return module;
    // Handled apart from the rest, because this name differs by more than its numeral.
    if (module == QLatin1String("Revelation of John"))
        return QStringLiteral("Revelation");
    // The space in each prefix does the work: "I " matches neither "II Samuel" nor "Isaiah". "II
    // Samuel" fails on "III ", matches "II ", loses three characters and becomes "2 Samuel".
    for (const auto &[roman, arabic] : {std::pair{"III ", "3 "}, std::pair{"II ", "2 "}, std::pair{"I ", "1 "}}) {
        if (module.startsWith(QLatin1String(roman)))
            return QLatin1String(arabic) + module.mid(int(qstrlen(roman)));
    }
    return module;
}

QString TranslationLayoutWriter::layoutName(Layout layout)
{
    switch (layout) {
    case Layout::FlatVerses:
        return QStringLiteral("verses");
    case Layout::NestedBooks:
        return QStringLiteral("books");
    case Layout::KeyedMaps:
        return QStringLiteral("keyed");
    case Layout::XmlConverted:
        return QStringLiteral("xml");
    }
    // Reached only by a value outside the enum. With no default case above, a compiler can warn
    // when a new layout is not handled.
    return QString();
}

QByteArray TranslationLayoutWriter::write(Layout layout, const QString &name, const QList<PublishedVerse> &verses,
                                          BookNaming naming)
{
    QString out;
    // Only a first guess at the size, to save repeated growth: 31,000 verses reserve 6.2 million
    // characters. Longer text still fits, as the string grows when needed.
    out.reserve(verses.size() * 200);
    switch (layout) {
    case Layout::FlatVerses:
        writeFlat(out, name, verses, naming);
        break;
    case Layout::NestedBooks:
        writeNested(out, name, verses, naming);
        break;
    // This layout's writer takes no name, so the one passed in is dropped.
    case Layout::KeyedMaps:
        writeKeyed(out, verses, naming);
        break;
    case Layout::XmlConverted:
        writeXml(out, name, verses, naming);
        break;
    }
    return out.toUtf8();
}

} // namespace tessarine::devsiteconv
