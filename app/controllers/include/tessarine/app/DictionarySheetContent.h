#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace tessarine {

// What the dictionary's lexicon sheet shows for one entry: the word, the
// short gloss, the two chips and the titled sections, each section's text
// as escaped rich text whose Strong's codes are "strongs:" links.
class DictionarySheetContent
{
public:
    // entry: a lexicon entry's map (LexiconEntry::toVariantMap keys); a
    // missing key reads as "". Returns "word" ("Unknown" when there is
    // none), "shortGloss" (the gloss's first line, "" when none),
    // "codeChip" and "languageChip" (upper case) and "sections": maps with
    // "title" and "html" for "Gloss" (the gloss's other lines, only when it
    // has two or more), "Part of Speech", "Occurrences" and "Root", in that
    // order, each left out when its text is "". linkColour ("#rrggbb")
    // paints the links; anything else leaves them in the text's colour.
    static QVariantMap fromEntry(const QVariantMap &entry, const QString &linkColour);

    // text escaped, line breaks kept, every match of [HGA]\d{1,4} (any case)
    // a bold link "strongs:<code as written>".
    static QString sectionHtml(const QString &text, const QString &linkColour);

    // The code a link from sectionHtml() names; "" for any other link.
    static QString codeOfLink(const QString &link);
};

} // namespace tessarine
