/*
 * Carries out the read, search and strongs commands, writing results to m_out and complaints to
 * m_err. Each returns 0 when it ran, 1 when a lookup failed or found no book, chapter or entry,
 * and 2 for wrong usage; a search without hits still returns 0. Read and search work on the active
 * translation and turn a typed book into that translation's own name through resolveBook, where an
 * empty name means no match. Verse text is stored with markup, so it passes through VerseMarkup
 * before it is printed.
 */
#include "CliCommands.h"

#include "tessarine/bible/BibleDatabase.h"
#include "tessarine/bible/BookAbbreviationMatcher.h"
#include "tessarine/lexicon/Lexicon.h"
#include "tessarine/text/VerseMarkup.h"

#include <algorithm>

namespace tessarine {
namespace {

// Keeps the text of the spans in order and drops everything else they carry; nothing is put
// between them.
QString joinSpans(const QList<VerseMarkup::Span> &spans)
{
    QString text;
    for (const auto &span : spans)
        text += span.text;
    return text;
}

} // namespace

// Goes from strict to loose: the exact name, then another spelling of a full name, then an
// abbreviation. An exact name therefore can't lose to a looser match.
QString CliCommands::resolveBook(const QString &typed)
{
    const QString key = m_db.getActiveTranslationKey();
    const QStringList books = m_db.getOrderedBooks(key).isOk() ? *m_db.getOrderedBooks(key) : QStringList();
    if (books.contains(typed.trimmed()))
        return typed.trimmed();
    // A full name in another spelling ("1 Samuel" for "I Samuel").
    if (BibleDatabase::getCanonicalIndex(typed)) {
        // The resolved name counts only if this translation has that book; otherwise the
        // abbreviation matcher still gets its turn.
        const QString resolved = m_db.resolveBookNameForTranslation(typed.trimmed(), key);
        if (books.contains(resolved))
            return resolved;
    }
    // When several books match, the first in the matcher's order is taken without asking.
    const QStringList matches = BookAbbreviationMatcher::filterBookNamesByQuery(typed, books);
    return matches.isEmpty() ? QString() : matches.first();
}

// The last argument is the chapter and all before it the book, so names with spaces need no
// quotes: "read 1 Samuel 3" gives "1 Samuel" and 3.
int CliCommands::read(const QStringList &args, bool studyMode)
{
    bool ok = false;
    // With fewer than two arguments ok stays false, so one test covers both a missing chapter and
    // one that is not a number.
    const int chapter = args.size() >= 2 ? args.last().toInt(&ok) : 0;
    if (!ok) {
        m_err << "usage: tessarine-cli read <book> <chapter>\n";
        return 2;
    }
    const QString typed = args.mid(0, args.size() - 1).join(u' ');
    const QString book = resolveBook(typed);
    if (book.isEmpty()) {
        m_err << "No book matches \"" << typed << "\".\n";
        return 1;
    }
    const QString key = m_db.getActiveTranslationKey();
    const auto rows = m_db.getChapterText(book, chapter, key);
    if (!rows) {
        m_err << "Could not read " << book << ' ' << chapter << ": " << rows.message() << '\n';
        return 1;
    }
    // The query succeeded but gave no rows, which is how a chapter number out of range shows up.
    if (rows->isEmpty()) {
        m_err << book << " has no chapter " << chapter << " in " << key << ".\n";
        return 1;
    }
    m_out << book << ' ' << chapter << " (" << key << ")\n\n";
    for (const VerseRow &row : *rows)
        m_out << row.verse << ' ' << joinSpans(VerseMarkup::parseVerse(row.text, studyMode)) << '\n';
    return 0;
}

int CliCommands::search(const QStringList &args)
{
    QStringList terms;
    QString bookFilter;
    for (qsizetype i = 0; i < args.size(); ++i) {
        // Needs a following argument, which ++i consumes; a trailing --book is searched for as a
        // word. "God so loved --book John" gives the query "God so loved" and the filter "John".
        // If the option is repeated, the last one wins.
        if (args[i] == QLatin1String("--book") && i + 1 < args.size())
            bookFilter = args[++i];
        else
            terms.append(args[i]);
    }
    const QString query = terms.join(u' ').trimmed();
    if (query.isEmpty()) {
        m_err << "usage: tessarine-cli search <term> [--book NAME]\n";
        return 2;
    }
    const QString key = m_db.getActiveTranslationKey();
    QString book;
    if (!bookFilter.isEmpty()) {
        // Resolved before the search, so an unknown book ends the command before an index is
        // built. Without a filter, book stays empty and the loop below keeps every hit.
        book = resolveBook(bookFilter);
        if (book.isEmpty()) {
            m_err << "No book matches \"" << bookFilter << "\".\n";
            return 1;
        }
    }
    // The first search builds the index once; later ones use it.
    if (!m_db.isSearchIndexed(key))
        m_db.buildSearchIndex();
    auto hits = m_db.searchVerses(query, key);
    if (!hits) {
        m_err << "Search failed: " << hits.message() << '\n';
        return 1;
    }
    // Bible order of the translation, as the search screen lists them.
    const QStringList order = m_db.getOrderedBooks(key).isOk() ? *m_db.getOrderedBooks(key) : QStringList();
    QList<SearchHit> shown;
    for (const SearchHit &hit : *hits) {
        if (book.isEmpty() || hit.book == book)
            shown.append(hit);
    }
    // Tuples compare from left to right: position of the book, then chapter, then verse. With
    // Genesis at 0 and Exodus at 1, Genesis 50:1 (0, 50, 1) precedes Exodus 1:1 (1, 1, 1). A book
    // absent from the list gets 9999 and sorts last.
    auto rank = [&](const SearchHit &h) {
        const qsizetype i = order.indexOf(h.book);
        return std::tuple(i < 0 ? 9999 : i, h.chapter, h.verse);
    };
    // Hits of equal rank, such as the same chapter and verse in two unlisted books, keep the order
    // the search gave them.
    std::stable_sort(shown.begin(), shown.end(), [&](const auto &a, const auto &b) { return rank(a) < rank(b); });

    m_out << shown.size() << (shown.size() == 1 ? " result" : " results") << " found for \"" << query << "\"\n";
    for (const SearchHit &hit : shown)
        m_out << hit.book << ' ' << hit.chapter << ':' << hit.verse << "  " << VerseMarkup::visibleText(hit.text)
              << '\n';
    return 0;
}

int CliCommands::strongs(const QStringList &args)
{
    if (args.size() != 1) {
        m_err << "usage: tessarine-cli strongs <code>   (for example G25 or H430)\n";
        return 2;
    }
    if (!Lexicon::load()) {
        m_err << "The lexicon could not be loaded.\n";
        return 1;
    }
    const auto entry = Lexicon::find(args.first());
    if (!entry) {
        m_err << "No lexicon entry for " << args.first() << ".\n";
        return 1;
    }
    m_out << entry->strongs << "  " << entry->word << "  (" << entry->language << ")\n";
    const auto gloss = VerseMarkup::splitDictionaryGloss(entry->gloss);
    if (!gloss.shortGloss.isEmpty())
        m_out << gloss.shortGloss << '\n';
    // Sections print in the order of this table, and those with an empty body are skipped along
    // with their title.
    const std::pair<const char *, QString> sections[] = {
        {"Gloss", gloss.longGloss},         {"Part of Speech", entry->partOfSpeech},
        {"Occurrences", entry->occurrences}, {"First occurrence", entry->firstOcc},
        {"Root", entry->root},
    };
    for (const auto &[title, body] : sections) {
        if (!body.isEmpty())
            m_out << '\n' << title << ":\n" << body << '\n';
    }
    return 0;
}

} // namespace tessarine
