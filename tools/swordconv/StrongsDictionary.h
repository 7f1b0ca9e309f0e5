#pragma once

#include "DictionaryEntry.h"
#include "ImpFile.h"
#include "KjvBible.h"
#include "tessarine/util/Result.h"

#include <QList>
#include <QMap>
#include <QStringList>

namespace tessarine::swordconv {

// One of SWORD's Strong's dictionaries, read into entries by number, and
// its lexicon asset.
class StrongsDictionary
{
public:
    // Entries of the mod2imp output of StrongsHebrew or StrongsGreek. A
    // repeated number keeps its first entry. Fails on a key that is not a
    // number or an entry that cannot be read.
    static Result<StrongsDictionary> fromImp(const QList<ImpFile::Entry> &entries, DictionarySource source);

    // Which dictionary the entries came from.
    DictionarySource source() const { return m_source; }

    // The entry of `number`, or null when the dictionary has none or marks
    // the number unused. Owned by the dictionary.
    const DictionaryEntry *find(int number) const;

    // Every entry in use, ascending by number.
    QList<DictionaryEntry> entries() const;

    // The lexicon asset: a compact JSON array of {"Lgg","#","Word","Gloss",
    // "Occ","1st Occ","Root"[,"Part of Speech"]} in ascending number order,
    // occurrences taken from `bible`; UTF-8.
    QByteArray toJson(const KjvBible &bible) const;

    // The Gloss column: short gloss, then on their own lines the definition,
    // transliteration with pronunciation, and the KJV renderings.
    static QString glossOf(const DictionaryEntry &entry);

    // Tags used in `bible` that neither dictionary resolves ("H9999"),
    // sorted by letter and number.
    static QStringList unresolvedTags(const KjvBible &bible, const StrongsDictionary &hebrew,
                                      const StrongsDictionary &greek);

private:
    DictionarySource m_source = DictionarySource::Hebrew;
    QMap<int, DictionaryEntry> m_entries;
};

} // namespace tessarine::swordconv
