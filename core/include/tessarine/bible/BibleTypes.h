#pragma once

#include <QString>

#include <string>
#include <vector>

namespace tessarine {

// One stored verse of one translation, as a chapter query returns it.
struct VerseRow
{
    qint64 id = 0;
    QString book;
    int chapter = 0;
    int verse = 0;
    QString text;
    QString translationKey;
};

struct BookSummary
{
    QString name;
    int chapters = 0;
};

struct TranslationInfo
{
    QString key;
    QString name;
    QString downloadUrl;  // empty for the shipped translation (stored as null)
};

struct SearchHit
{
    QString book;
    int chapter = 0;
    int verse = 0;
    QString text;

    bool operator==(const SearchHit &) const = default;
};

// A verse ready to insert, in UTF-8.
struct VerseInput
{
    std::string book;
    int chapter = 0;
    int verse = 0;
    std::string text;
};

// A whole translation document after decoding: its optional top-level name
// and every verse of the first accepted shape, in document order.
struct TranslationDocument
{
    std::string name;  // empty when the document has none
    std::vector<VerseInput> verses;
};

} // namespace tessarine
