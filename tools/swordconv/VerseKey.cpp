/*
 * Splits a key at its last space, so book names may contain spaces, then reads chapter and verse
 * on either side of the first colon.
 */
#include "VerseKey.h"

namespace tessarine::swordconv {

VerseKey VerseKey::parse(const QString &key)
{
    VerseKey result;
    const qsizetype space = key.lastIndexOf(u' ');
    if (space <= 0)
        return result;
    const QStringView numbers = QStringView(key).sliced(space + 1);
    const qsizetype colon = numbers.indexOf(u':');
    if (colon <= 0)
        return result;
    // Nothing is stored until both conversions succeed, so "Genesis 1:x" yields an empty book and
    // -1 twice.
    bool chapterOk = false;
    bool verseOk = false;
    const int chapter = numbers.first(colon).toInt(&chapterOk);
    const int verse = numbers.sliced(colon + 1).toInt(&verseOk);
    if (!chapterOk || !verseOk)
        return result;
    result.book = key.left(space);
    result.chapter = chapter;
    result.verse = verse;
    return result;
}

} // namespace tessarine::swordconv
