#pragma once

#include "DictionaryEntry.h"
#include "tessarine/util/Result.h"

#include <QString>
#include <QStringView>

namespace tessarine::swordconv {

// Reads one entry of SWORD's Strong's dictionaries (TEI markup as mod2imp
// prints it) into a DictionaryEntry.
//
// The two dictionaries come from different e-texts. The Hebrew one lost its
// commas: the word before each comma was wrapped in braces instead
// ("{chief} (fore-) father"), so braces are turned back into commas. Its
// Chaldee (Biblical Aramaic) entries are exactly those whose definition
// opens with "(Chaldee)" (a handful spell it "{(Chaldee})" or carry a stray
// "H1 " in front); "Of Chaldee derivation" and the like describe Hebrew
// words and stay "H". The Greek one has no such marking; Greek forms quoted
// in a derivation come as extra orth elements.
class TeiEntryParser
{
public:
    // The entry for Strong's `number`. Fails when an entry in use has no
    // headword.
    static Result<DictionaryEntry> parse(int number, QStringView tei, DictionarySource source);

    // A few words of the first sense of a definition: parenthesised asides
    // and qualifiers such as "properly" dropped, cut at the first comma,
    // colon or semicolon, at most six words. Empty when nothing is left.
    static QString shortGlossFrom(QStringView definition);

    // The part of speech a derivation opens by naming ("a primary verb",
    // "A primitive particle", "adverb from …"), capitalised ("Verb"); empty
    // when it names none.
    static QString partOfSpeechFrom(QStringView root);
};

} // namespace tessarine::swordconv
