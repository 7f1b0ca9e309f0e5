#pragma once

#include "tessarine/text/VerseMarkup.h"

#include <QString>

namespace tessarine {

// Turns a verse's spans into the rich text a Qt Quick Text item shows
// (Text.RichText). Every piece of verse text is escaped first: a translation
// is downloaded data and must never inject markup. Strong's tags become
// links "strongs:<tag>" that the view turns into lexicon look-ups.
class VerseRichText
{
public:
    struct Style
    {
        bool studyMode = false;
        bool highlighted = false;
        bool dark = false;
        // The tags' colour as "#rrggbb"; empty for the theme's default.
        QString tagColour;
    };

    // The verse as rich text; empty text gives "".
    static QString format(const QString &verseText, const Style &style);

    // The tag a link produced by format() names ("H430"); empty for any
    // other link.
    static QString tagFromLink(const QString &link);
};

} // namespace tessarine
