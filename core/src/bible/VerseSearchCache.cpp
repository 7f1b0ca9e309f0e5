#include "VerseSearchCache.h"

#include "storage/Sqlite.h"
#include "tessarine/text/VerseMarkup.h"

#include <cstring>

namespace tessarine {
namespace {

std::string asciiLower(std::string s)
{
    for (char &c : s) {
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
    }
    return s;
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

std::shared_ptr<const VerseSearchCache> VerseSearchCache::load(sqlite::Connection &conn, const QString &translationKey)
{
    // The same order as "ORDER BY book, chapter, verse" of a plain query;
    // id breaks ties so the order is fixed.
    sqlite::Statement st(conn, "SELECT id, book, chapter, verse, text FROM bible_text WHERE translation_key = ? "
                               "ORDER BY book, chapter, verse, id");
    st.bind(1, translationKey);
    auto cache = std::make_shared<VerseSearchCache>();
    QString lastBook;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) {
        Entry e;
        e.id = st.columnInt(0);
        e.book = st.columnText(1);
        if (e.book == lastBook)
            e.book = lastBook;  // share one string per book
        lastBook = e.book;
        e.chapter = int(st.columnInt(2));
        e.verse = int(st.columnInt(3));
        e.text = st.columnText(4);
        e.rawLower = asciiLower(e.text.toStdString());
        e.visibleLower = asciiLower(VerseMarkup::visibleText(e.text).toStdString());
        cache->m_entries.push_back(std::move(e));
    }
    if (rc != SQLITE_DONE)
        return nullptr;
    return cache;
}

bool VerseSearchCache::likeMatch(std::string_view pattern, std::string_view text)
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

VerseSearchCache::Matcher::Matcher(const QString &query)
{
    std::string q = asciiLower(query.toStdString());
    if (q.find_first_of("%_") == std::string::npos)
        needle = std::move(q);
    else
        pattern = '%' + q + '%';
}

bool VerseSearchCache::Matcher::test(std::string_view rawLower, std::string_view visibleLower) const
{
    if (pattern.empty())
        return contains(rawLower, needle) || contains(visibleLower, needle);
    return likeMatch(pattern, rawLower) || likeMatch(pattern, visibleLower);
}

Result<QList<SearchHit>> VerseSearchCache::verifyRows(sqlite::Connection &conn, const std::vector<qint64> &ids,
                                                      const QString &query, const QString &translationKey)
{
    using R = Result<QList<SearchHit>>;
    QList<SearchHit> hits;
    if (ids.empty())
        return hits;
    // The ids travel as one JSON array: one statement whatever their number.
    std::string idList = "[";
    for (qint64 id : ids) {
        if (idList.size() > 1)
            idList += ',';
        idList += std::to_string(id);
    }
    idList += ']';
    // CROSS JOIN keeps the candidates the outer loop, each row found by its
    // id; the planner would otherwise walk the whole translation in index
    // order to save the final sort.
    sqlite::Statement st(conn, "SELECT b.book, b.chapter, b.verse, b.text FROM json_each(?1) AS j "
                               "CROSS JOIN bible_text AS b ON b.id = j.value WHERE b.translation_key = ?2 "
                               "ORDER BY b.book, b.chapter, b.verse, b.id");
    st.bind(1, std::string_view(idList));
    st.bind(2, translationKey);
    const Matcher matches(query);
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) {
        const std::string_view raw = st.columnUtf8(3);
        const std::string rawLower = asciiLower(std::string(raw));
        // Most candidates match in their stored text; the visible text,
        // which costs a parse, is only made for the others.
        bool found = matches.test(rawLower, {});
        if (!found) {
            const QString visible = VerseMarkup::visibleText(QString::fromUtf8(raw.data(), qsizetype(raw.size())));
            found = matches.test({}, asciiLower(visible.toStdString()));
        }
        if (found)
            hits.append({st.columnText(0), int(st.columnInt(1)), int(st.columnInt(2)), st.columnText(3)});
    }
    if (rc != SQLITE_DONE)
        return R::error(st.error());
    return hits;
}

QList<SearchHit> VerseSearchCache::scan(const QString &query) const
{
    const Matcher matches(query);
    QList<SearchHit> hits;
    for (const Entry &e : m_entries) {
        if (matches(e))
            hits.append(hit(e));
    }
    return hits;
}

qint64 VerseSearchCache::memoryBytes() const
{
    qint64 bytes = qint64(m_entries.capacity() * sizeof(Entry));
    for (const Entry &e : m_entries)
        bytes += e.text.size() * 2 + qint64(e.rawLower.capacity() + e.visibleLower.capacity());
    return bytes;
}

} // namespace tessarine
