#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace tessarine {

// What the study-mode lexicon sheet shows for one entry: the chips, the
// word, the short gloss, the "Gloss" section as escaped rich text whose
// Strong's references are "strongs:" links, and the titled sections.
class LexiconSheetContent
{
public:
    // entry: a lexicon entry's map ("word", "strongs", "gloss",
    // "partOfSpeech", "occurrences", "root", "passages", "language"); missing
    // keys take their defaults. Returns "numberLabel", "language" (upper
    // case), "word", "shortGloss", "glossHtml" ("" when the gloss has one
    // line) and "sections" (maps with "title" and "body", empty ones left out).
    static QVariantMap fromEntry(const QVariantMap &entry, bool dark);

    // The long gloss as rich text: text escaped, "--" as "—", italic spans,
    // each reference a bold link "strongs:<reference>".
    static QString glossHtml(const QString &longGloss, bool dark);
};

} // namespace tessarine
