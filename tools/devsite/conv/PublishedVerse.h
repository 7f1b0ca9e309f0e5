#pragma once

#include <QString>

namespace tessarine::devsiteconv {

// One verse of a catalogue translation, tags already removed. `book` is the
// canonical index 0..65 (KjvBookTable order).
struct PublishedVerse
{
    int book = 0;
    int chapter = 0;
    int verse = 0;
    QString text;
};

} // namespace tessarine::devsiteconv
