// Downloaded translation files through TranslationNormalizer.
//
// Invariants:
// - normalising is deterministic: the same bytes give the same rows or the
//   same error;
// - every row it yields can be written back as a layout-1 file that
//   normalises to exactly the same rows (so book and text are valid UTF-8
//   and nothing depends on the layout the rows came from);
// - parseInteger agrees with a plain reading of its contract on the input.

#include "FuzzSupport.h"

#include "tessarine/translations/TranslationNormalizer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cctype>
#include <limits>
#include <string>
#include <string_view>

using tessarine::TranslationDocument;
using tessarine::TranslationNormalizer;
using tessarine::VerseInput;

namespace {

bool sameRows(const TranslationDocument &a, const TranslationDocument &b)
{
    if (a.verses.size() != b.verses.size())
        return false;
    for (size_t i = 0; i < a.verses.size(); ++i) {
        const VerseInput &x = a.verses[i];
        const VerseInput &y = b.verses[i];
        if (x.book != y.book || x.chapter != y.chapter || x.verse != y.verse || x.text != y.text)
            return false;
    }
    return true;
}

QByteArray asFlatList(const TranslationDocument &doc)
{
    QJsonArray verses;
    for (const VerseInput &row : doc.verses) {
        verses.append(QJsonObject{{QStringLiteral("book_name"), QString::fromStdString(row.book)},
                                  {QStringLiteral("chapter"), row.chapter},
                                  {QStringLiteral("verse"), row.verse},
                                  {QStringLiteral("text"), QString::fromStdString(row.text)}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("verses"), verses}}).toJson(QJsonDocument::Compact);
}

// "Optional sign, decimal digits, blanks around, fits an int", read the long way.
std::optional<int> referenceInteger(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > 1LL + std::numeric_limits<int>::max())
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    tessarine::fuzz::silenceLogs();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    if (size <= 64) {
        const std::string_view text(reinterpret_cast<const char *>(data), size);
        FUZZ_CHECK(TranslationNormalizer::parseInteger(text) == referenceInteger(text));
    }

    const auto first = TranslationNormalizer::normalizeTranslationJson(bytes);
    const auto second = TranslationNormalizer::normalizeTranslationJson(bytes);
    FUZZ_CHECK(first.isOk() == second.isOk());
    if (!first) {
        FUZZ_CHECK(!first.message().isEmpty());
        FUZZ_CHECK(first.message() == second.message());
        return 0;
    }
    FUZZ_CHECK(sameRows(*first, *second));

    const auto again = TranslationNormalizer::normalizeTranslationJson(asFlatList(*first));
    FUZZ_CHECK(again.isOk());
    FUZZ_CHECK(sameRows(*first, *again));
    return 0;
}
