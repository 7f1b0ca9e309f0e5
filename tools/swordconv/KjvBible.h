#pragma once

#include "ImpFile.h"
#include "tessarine/util/Result.h"

#include <QHash>
#include <QList>
#include <QString>

namespace tessarine::swordconv {

// The KJV converted verse by verse from the module's OSIS, with the counts
// the shipped asset promises checked, and the use of every Strong's tag.
class KjvBible
{
public:
    static constexpr int kExpectedVerses = 31102;
    static constexpr int kExpectedChapters = 1189;

    struct Verse
    {
        int book = 0; // index into KjvBookTable
        int chapter = 0;
        int verse = 0;
        QString text;
    };

    struct TagUse
    {
        int count = 0;
        int firstVerse = -1; // index into verses()
    };

    // Converts the mod2imp entries of the KJV module. Fails, naming what it
    // found, when a book is unknown or out of order, a verse repeats or goes
    // backwards, a verse is empty or keeps markup, a canonical title sits
    // outside a verse, or the book, chapter or verse count differs from the
    // expected ones.
    static Result<KjvBible> convert(const QList<ImpFile::Entry> &entries);

    // The verses in canonical order; owned by this object.
    const QList<Verse> &verses() const { return m_verses; }
    // Chapters holding at least one verse.
    int chapterCount() const { return m_chapterCount; }
    // Books met in the module, introductions included.
    int bookCount() const { return m_bookCount; }

    // Uses per tag as written in the text ("H430", "G25").
    const QHash<QString, TagUse> &tagUses() const { return m_tagUses; }

    // "Gen 1:1" style reference of verse `index`; empty for an index out of
    // range (such as a tag's firstVerse of -1).
    QString reference(int index) const;

    // The asset: {"name":…,"verses":[{"book_name","chapter","verse","text"}…]},
    // compact, as UTF-8.
    QByteArray toJson(const QString &name) const;

private:
    QList<Verse> m_verses;
    QHash<QString, TagUse> m_tagUses;
    int m_chapterCount = 0;
    int m_bookCount = 0;
};

} // namespace tessarine::swordconv
