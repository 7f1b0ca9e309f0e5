/*
 * Turns the entries of a module dump into plain verses. convert() takes them in file order, checks
 * each key against the canon and the position reached so far, then passes the body through
 * separateNotes(), the OSIS converter, a search for leftover markup and withoutLexiconTags(), in
 * that order. The first entry that breaks a rule ends the run with an error naming its key, so a
 * caller gets the whole list or nothing.
 */
#include "SwordModuleText.h"

#include "KjvBookTable.h"
#include "OsisVerseConverter.h"
#include "VerseKey.h"

namespace tessarine::devsiteconv {
namespace {

using swordconv::KjvBookTable;
using swordconv::OsisVerseConverter;
using swordconv::VerseKey;

bool startsWord(QChar c)
{
    // Opening quotes, brackets and inverted marks count because a word can follow them directly. A
    // comma or full stop does not, so no space is put before it.
    static const QString kOpeners = QStringLiteral("\u201C\u2018(\u00AB\u00BF\u00A1\"'");
    return c.isLetterOrNumber() || kOpeners.contains(c);
}

} // namespace

QString SwordModuleText::separateNotes(const QString &osis)
{
    static constexpr QStringView kClose = u"</note>";
    QString out;
    qsizetype from = 0;
    qsizetype close = osis.indexOf(kClose);
    while (close >= 0) {
        const qsizetype after = close + kClose.size();
        out += QStringView(osis).sliced(from, after - from);
        // The first character of text after the note, past any tags.
        qsizetype i = after;
        // In "God<note>…</note><w>created</w>" this passes over "<w>" and stops at "c", so a space
        // is added. In "</note>, and" it stops at the comma and none is.
        while (i < osis.size() && osis[i] == u'<') {
            const qsizetype end = osis.indexOf(u'>', i);
            if (end < 0)
                break;
            i = end + 1;
        }
        if (i < osis.size() && startsWord(osis[i]))
            out += u' ';
        // Restarts right after the note, not at i, so the tags skipped above are still copied with
        // the next piece.
        from = after;
        close = osis.indexOf(kClose, after);
    }
    out += QStringView(osis).sliced(from);
    return out;
}

bool SwordModuleText::isDeuterocanonical(const QString &moduleBookName)
{
    static const QStringList kNames = {
        QStringLiteral("Tobit"),          QStringLiteral("Judith"),
        QStringLiteral("Esther (Greek)"), QStringLiteral("Wisdom"),
        QStringLiteral("Sirach"),         QStringLiteral("Baruch"),
        QStringLiteral("Prayer of Azariah"), QStringLiteral("Susanna"),
        QStringLiteral("Bel and the Dragon"), QStringLiteral("I Maccabees"),
        QStringLiteral("II Maccabees"),   QStringLiteral("I Esdras"),
        QStringLiteral("Prayer of Manasses"), QStringLiteral("Additional Psalm"),
        QStringLiteral("III Maccabees"),  QStringLiteral("II Esdras"),
        QStringLiteral("IV Maccabees"),
    };
    return kNames.contains(moduleBookName);
}

QString SwordModuleText::withoutLexiconTags(const QString &text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == u'{') {
            const qsizetype close = text.indexOf(u'}', i + 1);
            // A "{" with no "}" after it is kept as ordinary text.
            if (close > i) {
                i = close + 1;
                continue;
            }
        }
        out += text[i++];
    }
    // Works only after the loop: "<FI>a<Fi>{H430}<FI>b<Fi>" has first to become
    // "<FI>a<Fi><FI>b<Fi>". The match is case-sensitive, so an empty span "<FI><Fi>" stays.
    out.replace(QLatin1String("<Fi><FI>"), QString());
    return out;
}

Result<SwordModuleText::Conversion> SwordModuleText::convert(const QList<swordconv::ImpFile::Entry> &entries)
{
    using R = Result<Conversion>;
    Conversion result;
    int currentBook = -1;
    int lastChapter = 0;
    int lastVerse = 0;

    for (const swordconv::ImpFile::Entry &entry : entries) {
        const VerseKey key = VerseKey::parse(entry.key);
        if (key.chapter < 0)
            continue;
        // Comes before the table lookup, where a name that is not found ends the conversion.
        if (isDeuterocanonical(key.book)) {
            result.skippedDeuterocanonVerses += key.chapter > 0 && key.verse > 0 ? 1 : 0;
            continue;
        }
        const int book = KjvBookTable::indexOf(key.book);
        if (book < 0)
            return R::error(QStringLiteral("unknown book name \"%1\" in key \"%2\"").arg(key.book, entry.key));
        if (book != currentBook) {
            // A book may be missing here, but none may come back once a later one has begun.
            if (book <= currentBook)
                return R::error(QStringLiteral("book \"%1\" out of canonical order (key \"%2\")").arg(key.book, entry.key));
            currentBook = book;
            lastChapter = 0;
            lastVerse = 0;
        }
        if (key.chapter == 0 || key.verse == 0)
            continue;  // book and chapter introductions: headings, not Scripture
        // After 3:16, both 3:18 and 4:1 pass, while 3:16 and 2:1 fail.
        if (key.chapter < lastChapter || (key.chapter == lastChapter && key.verse <= lastVerse))
            return R::error(QStringLiteral("verse \"%1\" repeats or is out of order").arg(entry.key));
        // Recorded before the text is looked at, so a blank verse takes its place in the order
        // too.
        lastChapter = key.chapter;
        lastVerse = key.verse;

        Result<QString> converted = OsisVerseConverter::convert(separateNotes(entry.body));
        if (!converted)
            return R::error(QStringLiteral("%1: %2").arg(entry.key, converted.message()));
        const QString leftover = OsisVerseConverter::findLeftoverMarkup(*converted);
        if (!leftover.isEmpty())
            return R::error(QStringLiteral("%1: markup left in verse text: %2").arg(entry.key, leftover));
        QString text = withoutLexiconTags(*converted).trimmed();
        // A span that held nothing but a tag, as "<FI>{H430}<Fi>", ends up as the bare pair and
        // counts as blank.
        if (text.isEmpty() || text == QLatin1String("<FI><Fi>")) {
            ++result.skippedEmptyVerses;
            continue;
        }
        // trimmed() clears only the ends; "a {H430} b" would leave two spaces inside.
        if (text.contains(QLatin1String("  ")))
            return R::error(QStringLiteral("%1: doubled space after removing tags: \"%2\"").arg(entry.key, text));
        result.verses.append({book, key.chapter, key.verse, std::move(text)});
    }
    if (result.verses.isEmpty())
        return R::error(QStringLiteral("the module holds no verses of the 66 books"));
    return result;
}

} // namespace tessarine::devsiteconv
