#pragma once

#include "tessarine/util/Result.h"

#include <QString>
#include <QStringView>

namespace tessarine::swordconv {

// Turns the OSIS markup of one KJV verse into the shipped verse markup:
// words followed by their Strong's tags ("God{H430}"), translators' additions
// as "<FI>…<Fi>", "--" for an em dash, and nothing else of the markup.
class OsisVerseConverter
{
public:
    // The verse text, white space collapsed and trimmed. Canonical titles
    // (the Psalm superscriptions) are Scripture and keep their words; notes
    // and every other title lose their content; any other element keeps its
    // text. Fails on a Strong's lemma it cannot read ("strong:H12x").
    static Result<QString> convert(QStringView osis);

    // A short description of markup that should not survive conversion
    // (a '<', '>', '\\', '&' entity, stray or unbalanced italic marker, or a
    // brace group that is not a lexicon tag), or an empty string when the
    // text is clean.
    static QString findLeftoverMarkup(const QString &text);

    // Whether an OSIS fragment holds a canonical title. Used on chapter and
    // book introductions, whose text is otherwise not Scripture.
    static bool hasCanonicalTitle(QStringView osis);
};

} // namespace tessarine::swordconv
