/*
 * Narrows a list of Bible books to those a typed query may mean. Blank queries return the list as
 * given; others are reduced to lowercase letters and digits, then looked up in a fixed table of
 * short forms. A table hit whose full name is in the list yields that one book; otherwise the
 * names starting with the query are kept, in list order. Both public filters follow this path, one
 * over maps with a "name" entry and one over plain names.
 */
#include "tessarine/bible/BookAbbreviationMatcher.h"

namespace tessarine {
namespace {

struct Row
{
    // Compared with book names exactly, including case and spaces, so it must be spelled as the
    // book list spells it.
    const char *target;
    // Each form must already be in normalised shape, with no spaces around the commas: the split
    // doesn't trim, and lookups use a normalised query.
    const char *forms;  // ','-separated
};

// A form should appear in one row only, because a later row would replace an earlier one when the
// hash is built.
constexpr Row kShortForms[] = {
    {"Genesis", "gn,gne,gns,gs,gss,ges,gens"},
    {"Exodus", "x,xd,xod,xds"},
    {"Leviticus", "lv,lve,lvt"},
    {"Numbers", "nm,nmb,nms,nmbr,nmbs,nmbrs"},
    {"Deuteronomy", "det,dtr"},
    {"Joshua", "js,jsh"},
    {"Judges", "jg,jdg,jdgs"},
    {"Ruth", "rt,rth"},
    {"I Samuel", "1s,1sa"},
    {"II Samuel", "2s,2sa"},
    {"I Kings", "1k,1ki"},
    {"II Kings", "2k,2ki"},
    {"I Chronicles", "1c,1ch"},
    {"II Chronicles", "2c,2ch"},
    {"Ezra", "er,era"},
    {"Nehemiah", "nh,nmh"},
    {"Esther", "et,etr,eth"},
    {"Job", "jb"},
    {"Psalms", "psl,psm"},
    {"Proverbs", "pv,prv,pvb"},
    {"Ecclesiastes", "ecl,ecls"},
    {"Song of Solomon", "ss"},
    {"Isaiah", "isi,ish"},
    {"Jeremiah", "jr,jrm"},
    {"Lamentations", "lm,lmn,lmt"},
    {"Ezekiel", "ezk,ekl"},
    {"Daniel", "dn,dnl"},
    {"Hosea", "hs,hse,hsa"},
    {"Joel", "jel,jol"},
    {"Amos", "ams,as"},
    {"Obadiah", "obd,obda"},
    {"Jonah", "jna,jno"},
    {"Micah", "mc,mca,mch"},
    {"Nahum", "nhm,nha"},
    {"Habakkuk", "hbk"},
    {"Zephaniah", "zp,zph,zphn"},
    {"Haggai", "hg,hgg,hga,hgi"},
    {"Zechariah", "zc,zch,zcr"},
    {"Malachi", "ml,mli,mla,mci"},
    {"Matthew", "mt,mth,mtw,mta"},
    {"Mark", "mk,mr,mra,mrk,mkr"},
    {"Luke", "lk,lke"},
    {"John", "jn,jh,jhn"},
    {"Acts", "at,ats,acs"},
    {"Romans", "rm,rma,rmn,rms"},
    {"I Corinthians", "1co,1cor"},
    {"II Corinthians", "2co,2cor"},
    {"Galatians", "gl,gla,glt,gtn"},
    {"Ephesians", "eh,ehp,eps"},
    {"Philippians", "php,phl,phlp"},
    {"Colossians", "cl,clo,cls,csn"},
    {"I Thessalonians", "1t,1th,1ths"},
    {"II Thessalonians", "2t,2th,2ths"},
    {"I Timothy", "1ti,1tm,1tim,1tmt"},
    {"II Timothy", "2ti,2tm,2tim,2tmt"},
    {"Titus", "tt,tts,tut,tus,tis"},
    {"Philemon", "phm,phle,phln,phlm,phlmn"},
    {"Hebrews", "hb,hbr,hbrw,hbw,hw,hws"},
    {"James", "jas,jm,jms,jma"},
    {"I Peter", "1pe,1p,1pt"},
    {"II Peter", "2pe,2p,2pt"},
    {"I John", "1jn,1j,1jh,1jhn"},
    {"II John", "2jn,2j,2jh,2jhn"},
    {"III John", "3jn,3j,3jh,3jnn"},
    {"Jude", "jd,jde,jdu"},
    {"Revelation", "rv,rvl,rve"},
    {"Revelations", "rvs"},
    {"Revelation of John", "rvj"},
};

// The normalised forms a query may take: itself and, when it begins with
// 1, 2 or 3, the same with that digit as the Roman numeral many
// translations spell it with ("1samuel" also as "isamuel").
QStringList queryForms(const QString &normalized)
{
    QStringList forms{normalized};
    static const char *const kRoman[] = {"i", "ii", "iii"};
    // The empty check comes first because front() must not be called on an empty string.
    const char16_t first = normalized.isEmpty() ? u'\0' : normalized.front().unicode();
    if (first >= u'1' && first <= u'3')
        forms.append(QLatin1String(kRoman[first - u'1']) + normalized.mid(1));
    return forms;
}

// Names are normalised the same way as the query, so "Song of Solomon" is compared as
// "songofsolomon" and the query "song of s" matches it.
bool matchesAny(const QString &name, const QStringList &forms)
{
    const QString normalized = BookAbbreviationMatcher::normalize(name);
    for (const QString &form : forms) {
        if (normalized.startsWith(form))
            return true;
    }
    return false;
}

} // namespace

// Keeps only ASCII letters and digits after lowercasing, so "1 Sam." becomes "1sam"; accented
// letters are dropped, not converted.
QString BookAbbreviationMatcher::normalize(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text.toLower()) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9'))
            out.append(c);
    }
    return out;
}

const QHash<QString, QString> &BookAbbreviationMatcher::shortForms()
{
    // Built once, on first call, and never changed afterwards, so the returned reference and the
    // iterators callers take from it stay valid.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        for (const Row &row : kShortForms) {
            for (const QString &form : QString::fromLatin1(row.forms).split(u','))
                t.insert(form, QString::fromLatin1(row.target));
        }
        return t;
    }();
    return table;
}

QList<QVariantMap> BookAbbreviationMatcher::filterBooksByQuery(const QString &query,
                                                               const QList<QVariantMap> &books)
{
    if (query.trimmed().isEmpty())
        return books;
    const QString q = normalize(query);
    const auto form = shortForms().constFind(q);
    if (form != shortForms().constEnd()) {
        // A short form whose target isn't in this list falls through to the prefix search: with a
        // book named "2 Kings", "2k" misses "II Kings" here but still matches "2kings" below.
        for (const QVariantMap &book : books) {
            if (book.value(QStringLiteral("name")).toString() == *form)
                return {book};
        }
    }
    const QStringList forms = queryForms(q);
    QList<QVariantMap> result;
    for (const QVariantMap &book : books) {
        if (matchesAny(book.value(QStringLiteral("name")).toString(), forms))
            result.append(book);
    }
    return result;
}

QStringList BookAbbreviationMatcher::filterBookNamesByQuery(const QString &query, const QStringList &names)
{
    if (query.trimmed().isEmpty())
        return names;
    const QString q = normalize(query);
    const auto form = shortForms().constFind(q);
    // The short form wins over prefix matches: "jud" isn't in the table and can give both Judges
    // and Jude, while "jd" gives Jude alone.
    if (form != shortForms().constEnd() && names.contains(*form))
        return {*form};
    const QStringList forms = queryForms(q);
    QStringList result;
    for (const QString &name : names) {
        if (matchesAny(name, forms))
            result.append(name);
    }
    return result;
}

} // namespace tessarine
