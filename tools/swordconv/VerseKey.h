#pragma once

#include <QString>

namespace tessarine::swordconv {

// A Bible module entry key as mod2imp prints it.
struct VerseKey
{
    QString book;
    int chapter = -1;
    int verse = -1;

    // "I Samuel 3:10" -> {"I Samuel", 3, 10}; headings such as
    // "[ Testament 1 Heading ]" and bare book keys give a chapter of -1.
    static VerseKey parse(const QString &key);
};

} // namespace tessarine::swordconv
