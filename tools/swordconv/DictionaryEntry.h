#pragma once

#include <QString>

namespace tessarine::swordconv {

// The dictionaries SWORD ships Strong's numbers in.
enum class DictionarySource { Hebrew, Greek };

// One Strong's entry read from the TEI of StrongsHebrew or StrongsGreek,
// as plain text with references written "H1234" / "G26".
struct DictionaryEntry
{
    int number = 0;
    QString language;        // "H", "A" (Chaldee/Aramaic) or "G"
    QString word;            // headword in Hebrew or Greek letters
    QString transliteration;
    QString pronunciation;
    QString root;            // derivation
    QString definition;      // senses, without derivation and renderings
    QString renderings;      // how the KJV renders the word
    QString shortGloss;      // a few words
    QString partOfSpeech;    // only where the dictionary names one
    bool unused = false;     // a number Strong's left empty ("Not Used")
};

} // namespace tessarine::swordconv
