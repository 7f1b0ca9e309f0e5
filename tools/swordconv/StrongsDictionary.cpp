/*
 * Reads dictionary entries into a map keyed by Strong's number and writes them out as the JSON
 * lexicon. Loading hands each body to TeiEntryParser and fails as a whole on the first bad key or
 * entry. Numbers marked unused stay in the map, but lookup, listing and export pass over them.
 * Export and the check for unresolved tags join the entries with the Bible's tag uses through keys
 * such as "H430". Ascending output rests on the key order of QMap.
 */
#include "StrongsDictionary.h"

#include "JsonText.h"
#include "TeiEntryParser.h"

#include <algorithm>

namespace tessarine::swordconv {

Result<StrongsDictionary> StrongsDictionary::fromImp(const QList<ImpFile::Entry> &entries, DictionarySource source)
{
    using R = Result<StrongsDictionary>;
    StrongsDictionary dictionary;
    dictionary.m_source = source;
    for (const ImpFile::Entry &imp : entries) {
        bool ok = false;
        // Leading zeros are fine: "00430" reads as 430. Zero and negative numbers are refused.
        const int number = imp.key.toInt(&ok);
        if (!ok || number <= 0)
            return R::error(QStringLiteral("dictionary key \"%1\" is not a Strong's number").arg(imp.key));
        // Tested before parsing, so the body of a repeated number is never read and cannot make
        // the load fail.
        if (dictionary.m_entries.contains(number))
            continue; // StrongsHebrew repeats 2200 word for word
        Result<DictionaryEntry> entry = TeiEntryParser::parse(number, imp.body, source);
        if (!entry)
            return R::error(entry.message());
        dictionary.m_entries.insert(number, std::move(entry).value());
    }
    if (dictionary.m_entries.isEmpty())
        return R::error(QStringLiteral("dictionary has no entries"));
    return dictionary;
}

// The pointer leads into the map and is good only as long as the dictionary lives and stays
// unchanged. An unused number gives null just like an absent one, so verse tags pointing to it are
// reported by unresolvedTags().
const DictionaryEntry *StrongsDictionary::find(int number) const
{
    const auto it = m_entries.constFind(number);
    if (it == m_entries.cend() || it->unused)
        return nullptr;
    return &*it;
}

QList<DictionaryEntry> StrongsDictionary::entries() const
{
    QList<DictionaryEntry> result;
    result.reserve(m_entries.size());
    for (const DictionaryEntry &entry : m_entries) {
        if (!entry.unused)
            result.append(entry);
    }
    return result;
}

// Empty parts leave no blank lines, except that the short gloss always takes the first line. Short
// gloss and definition "father", transliteration "ab", pronunciation "awb" and renderings "chief"
// give three lines: "father", "ab (pronounced awb)" and "KJV: chief".
QString StrongsDictionary::glossOf(const DictionaryEntry &entry)
{
    QStringList lines{entry.shortGloss};
    if (!entry.definition.isEmpty() && entry.definition != entry.shortGloss)
        lines << entry.definition;
    if (!entry.transliteration.isEmpty()) {
        // The pronunciation appears only beside a transliteration and is left out without one.
        lines << (entry.pronunciation.isEmpty()
                      ? entry.transliteration
                      : QStringLiteral("%1 (pronounced %2)").arg(entry.transliteration, entry.pronunciation));
    }
    if (!entry.renderings.isEmpty())
        lines << QStringLiteral("KJV: ") + entry.renderings;
    return lines.join(u'\n');
}

QByteArray StrongsDictionary::toJson(const KjvBible &bible) const
{
    // Chosen by source and not by the entry's language: Chaldee entries have language "A", yet
    // their verse tags begin with H.
    const QChar letter = m_source == DictionarySource::Greek ? u'G' : u'H';
    QString out;
    out.reserve(m_entries.size() * 600);
    out += u'[';
    // Tracks whether an entry was written, not the position in the map, because the first entries
    // may be unused and a comma must not lead the array.
    bool first = true;
    for (const DictionaryEntry &entry : m_entries) {
        if (entry.unused)
            continue;
        if (!first)
            out += u',';
        first = false;
        // The key has no leading zeros, matching the verse tags. A number the Bible does not use
        // gets a default-constructed use.
        const KjvBible::TagUse use = bible.tagUses().value(letter + QString::number(entry.number));
        out += u'{';
        JsonText::appendKey(out, u"Lgg");
        JsonText::appendString(out, entry.language);
        out += u',';
        JsonText::appendKey(out, u"#");
        // The number goes out as a JSON string, whereas "Occ" below is a bare JSON number.
        JsonText::appendString(out, QString::number(entry.number));
        out += u',';
        JsonText::appendKey(out, u"Word");
        JsonText::appendString(out, entry.word);
        out += u',';
        JsonText::appendKey(out, u"Gloss");
        JsonText::appendString(out, glossOf(entry));
        out += u',';
        JsonText::appendKey(out, u"Occ");
        out += QString::number(use.count);
        out += u',';
        JsonText::appendKey(out, u"1st Occ");
        JsonText::appendString(out, bible.reference(use.firstVerse));
        out += u',';
        JsonText::appendKey(out, u"Root");
        JsonText::appendString(out, entry.root);
        // The key is left out altogether when the part of speech is unknown; the other keys are
        // written for each entry.
        if (!entry.partOfSpeech.isEmpty()) {
            out += u',';
            JsonText::appendKey(out, u"Part of Speech");
            JsonText::appendString(out, entry.partOfSpeech);
        }
        out += u'}';
    }
    out += u']';
    return out.toUtf8();
}

QStringList StrongsDictionary::unresolvedTags(const KjvBible &bible, const StrongsDictionary &hebrew,
                                              const StrongsDictionary &greek)
{
    // Pairs sort by letter and then by value. As plain strings "H10" would come before "H9".
    QList<std::pair<QChar, int>> missing;
    for (auto it = bible.tagUses().cbegin(); it != bible.tagUses().cend(); ++it) {
        const QString &tag = it.key();
        const int number = QStringView(tag).sliced(1).toInt();
        // Any tag that does not begin with G is looked up in the Hebrew dictionary.
        const StrongsDictionary &dictionary = tag.startsWith(u'G') ? greek : hebrew;
        if (!dictionary.find(number))
            missing.append({tag[0], number});
    }
    std::sort(missing.begin(), missing.end());
    QStringList result;
    for (const auto &[letter, number] : missing)
        result << letter + QString::number(number);
    return result;
}

} // namespace tessarine::swordconv
