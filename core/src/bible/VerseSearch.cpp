#include "VerseSearch.h"

#include "storage/Sqlite.h"
#include "tessarine/text/VerseMarkup.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <functional>
#include <future>
#include <tuple>

namespace tessarine {
namespace {

// Into out, so one buffer serves every verse of a search.
void asciiLower(std::string_view s, std::string &out)
{
    out.resize(s.size());
    // Branch-free, so the compiler can do many bytes at a time.
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        out[i] = char(c + (unsigned(c - 'A') < 26u ? 'a' - 'A' : 0));
    }
}

// Start of the next UTF-8 character.
const char *nextChar(const char *p, const char *end)
{
    ++p;
    while (p < end && (static_cast<unsigned char>(*p) & 0xC0) == 0x80)
        ++p;
    return p;
}

bool contains(std::string_view haystack, std::string_view needle)
{
    if (needle.empty())
        return true;
    // An empty view may hold no pointer at all, which memmem must not get.
    return haystack.size() >= needle.size()
           && memmem(haystack.data(), haystack.size(), needle.data(), needle.size()) != nullptr;
}

} // namespace

bool VerseSearch::likeMatch(std::string_view pattern, std::string_view text)
{
    const char *p = pattern.data();
    const char *const pe = p + pattern.size();
    const char *t = text.data();
    const char *const te = t + text.size();
    const char *starP = nullptr;  // pattern just after the last "%"
    const char *starT = nullptr;  // where that "%" stopped matching so far
    while (t < te) {
        if (p < pe && *p == '%') {
            while (p < pe && *p == '%')
                ++p;
            if (p == pe)
                return true;
            starP = p;
            starT = t;
        } else if (p < pe && *p == '_') {
            ++p;
            t = nextChar(t, te);
        } else if (p < pe && *p == *t) {
            ++p;
            ++t;
        } else if (starP) {
            // Let the last "%" swallow one more character and retry.
            starT = nextChar(starT, te);
            t = starT;
            p = starP;
        } else {
            return false;
        }
    }
    while (p < pe && *p == '%')
        ++p;
    return p == pe;
}

namespace {

// A query, lower-cased, ready to test texts against.
class Matcher
{
public:
    explicit Matcher(const QString &query)
    {
        std::string q;
        asciiLower(query.toStdString(), q);
        if (q.find_first_of("%_") == std::string::npos)
            m_needle = std::move(q);
        else
            m_pattern = '%' + q + '%';
    }

    bool operator()(std::string_view text) const
    {
        // Most occurrences are written in lower case already: found as
        // they stand, the text need not be lowered.
        if (m_pattern.empty() && contains(text, m_needle))
            return true;
        asciiLower(text, m_lower);
        return m_pattern.empty() ? contains(m_lower, m_needle) : VerseSearch::likeMatch(m_pattern, m_lower);
    }

private:
    std::string m_needle;   // the query when it has no wildcards
    std::string m_pattern;  // "%" + query + "%" otherwise
    mutable std::string m_lower;
};

// Verses found so far, before they are put in result order.
struct Found
{
    int book;  // into Gathered::books
    int chapter;
    int verse;
    qint64 id;
    QString text;
};

struct Gathered
{
    std::vector<Found> found;
    std::vector<std::string> books;  // UTF-8, in the order first met
    int rc = SQLITE_DONE;            // of the last step
    QString error;
};

// Steps through rows of (id, book, chapter, verse, stored text) and keeps
// those whose stored or visible text matches.
Gathered gather(sqlite::Statement &st, const QString &query)
{
    const Matcher matches(query);
    Gathered g;
    int current = -1;
    while ((g.rc = st.step()) == SQLITE_ROW) {
        const std::string_view raw = st.columnUtf8(4);
        QString text = QString::fromUtf8(raw.data(), qsizetype(raw.size()));
        // Most verses that match do so in their stored text; the visible
        // text, which costs a parse, is only made for the others.
        if (!matches(raw) && !matches(VerseMarkup::visibleText(text).toStdString()))
            continue;
        const std::string_view book = st.columnUtf8(1);
        if (current < 0 || g.books[size_t(current)] != book) {
            const auto known = std::find(g.books.begin(), g.books.end(), book);
            current = int(known - g.books.begin());
            if (known == g.books.end())
                g.books.emplace_back(book);
        }
        g.found.push_back({current, int(st.columnInt(2)), int(st.columnInt(3)), st.columnInt(0), std::move(text)});
    }
    if (g.rc != SQLITE_DONE)
        g.error = st.error();
    return g;
}

// The verses of every part in result order: book name as SQLite compares it
// (UTF-8 bytes), chapter, verse, id. Sorted here rather than by SQLite, so
// the rows can be read in the order they lie in the file.
Result<QList<SearchHit>> inResultOrder(std::vector<Gathered> parts)
{
    using R = Result<QList<SearchHit>>;
    std::vector<std::string> names;
    for (const Gathered &g : parts) {
        if (g.rc != SQLITE_DONE)
            return R::error(g.error);
        names.insert(names.end(), g.books.begin(), g.books.end());
    }
    // std::string compares as memcmp does, which is SQLite's BINARY order.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    // Rows arrive in file order, where a book's verses usually already lie
    // in chapter and verse order: grouped by book, each group is only
    // sorted when it is not.
    std::vector<std::vector<Found *>> byBook(names.size());
    for (Gathered &g : parts) {
        std::vector<size_t> rank;
        for (const std::string &b : g.books)
            rank.push_back(size_t(std::lower_bound(names.begin(), names.end(), b) - names.begin()));
        for (Found &f : g.found)
            byBook[rank[size_t(f.book)]].push_back(&f);
    }
    const auto before = [](const Found *a, const Found *b) {
        return std::tuple(a->chapter, a->verse, a->id) < std::tuple(b->chapter, b->verse, b->id);
    };
    QList<QString> bookNames;  // one string per book, shared by its hits
    for (const std::string &b : names)
        bookNames.append(QString::fromUtf8(b.data(), qsizetype(b.size())));
    QList<SearchHit> hits;
    for (const Gathered &g : parts)
        hits.reserve(hits.capacity() + qsizetype(g.found.size()));
    for (size_t rank = 0; rank < byBook.size(); ++rank) {
        std::vector<Found *> &group = byBook[rank];
        if (!std::is_sorted(group.begin(), group.end(), before))
            std::sort(group.begin(), group.end(), before);
        for (Found *f : group)
            hits.append({bookNames[qsizetype(rank)], f->chapter, f->verse, std::move(f->text)});
    }
    return hits;
}

} // namespace

Result<QList<SearchHit>> VerseSearch::verifyRows(sqlite::Connection &conn, const std::vector<qint64> &ids,
                                                 const QString &query, const QString &translationKey)
{
    if (ids.empty())
        return QList<SearchHit>();
    // The ids travel as one JSON array: one statement whatever their number.
    std::string idList = "[";
    for (qint64 id : ids) {
        if (idList.size() > 1)
            idList += ',';
        idList += std::to_string(id);
    }
    idList += ']';
    // Each candidate is found by its id; the order is made afterwards.
    sqlite::Statement st(conn, "SELECT b.id, b.book, b.chapter, b.verse, b.text FROM json_each(?1) AS j "
                               "CROSS JOIN bible_text AS b ON b.id = j.value WHERE b.translation_key = ?2");
    st.bind(1, std::string_view(idList));
    st.bind(2, translationKey);
    std::vector<Gathered> parts;
    parts.push_back(gather(st, query));
    return inResultOrder(std::move(parts));
}

Result<std::optional<VerseSearch::IdRange>> VerseSearch::idRange(sqlite::Connection &conn,
                                                                  const QString &translationKey)
{
    using R = Result<std::optional<IdRange>>;
    // Book by book, each book's first and last id one lookup in the
    // book-order index: a plain MIN(id) would read the whole translation's
    // index entries.
    sqlite::Statement range(
        conn, "WITH RECURSIVE books(name) AS ("
              " SELECT (SELECT book FROM bible_text WHERE translation_key = ?1 ORDER BY book LIMIT 1)"
              " UNION ALL"
              " SELECT (SELECT book FROM bible_text WHERE translation_key = ?1 AND book > books.name"
              "  ORDER BY book LIMIT 1) FROM books WHERE books.name IS NOT NULL)"
              "SELECT MIN((SELECT MIN(id) FROM bible_text WHERE translation_key = ?1 AND book = books.name)),"
              " MAX((SELECT MAX(id) FROM bible_text WHERE translation_key = ?1 AND book = books.name))"
              " FROM books WHERE name IS NOT NULL",
        true);
    range.bind(1, translationKey);
    if (range.step() != SQLITE_ROW)
        return R::error(range.error());
    if (range.columnIsNull(0))
        return std::optional<IdRange>();
    return std::optional<IdRange>(IdRange{range.columnInt(0), range.columnInt(1)});
}

Result<QList<SearchHit>> VerseSearch::scan(sqlite::Connection &conn, sqlite::Connection *helper, const QString &query,
                                           const QString &translationKey, IdRange ids)
{
    // Reading the translation's rows in id order walks the file once,
    // where the lookup index's order (book name first) would jump about it.
    const qint64 first = ids.first;
    const qint64 last = ids.last;
    auto part = [&](sqlite::Connection &c, qint64 from, qint64 to) {
        sqlite::Statement st(c, "SELECT id, book, chapter, verse, text FROM bible_text NOT INDEXED "
                                "WHERE id BETWEEN ?2 AND ?3 AND translation_key = ?1");
        st.bind(1, translationKey);
        st.bind(2, from);
        st.bind(3, to);
        return gather(st, query);
    };
    std::vector<Gathered> parts;
    // Reading and testing a whole translation takes long enough to be worth
    // a second core: the other half is read on another connection at once.
    constexpr qint64 kSplitAbove = 4000;
    if (helper && last - first > kSplitAbove) {
        const qint64 middle = first + (last - first) / 2;
        auto second = std::async(std::launch::async, part, std::ref(*helper), middle + 1, last);
        parts.push_back(part(conn, first, middle));
        parts.push_back(second.get());
    } else {
        parts.push_back(part(conn, first, last));
    }
    return inResultOrder(std::move(parts));
}

} // namespace tessarine
