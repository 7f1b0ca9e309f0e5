#pragma once

#include <QString>

#include <optional>

namespace tessarine {

// A reference as a reader types it: a book in any spelling the book filter
// understands, a chapter and perhaps a verse ("ps 119:105", "John 3:16",
// "1 cor 13", "Gen 1", "Song of Solomon 2.4").
struct PassageReference
{
    // The book part as typed, trimmed; resolve it with BookAbbreviationMatcher.
    QString book;
    int chapter = 0;
    std::optional<int> verse;

    // The reference text holds; absent when it is not a book (with at least
    // one letter) followed by a chapter number, or a number is 0 or too large.
    static std::optional<PassageReference> parse(const QString &text);
};

} // namespace tessarine
