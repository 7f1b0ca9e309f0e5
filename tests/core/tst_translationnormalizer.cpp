/*
 * Feeds small JSON texts to the translation normalizer and compares the rows, the error text and
 * the log lines that come out. One parameterized test holds all the checks, and each table of
 * cases below covers one accepted layout or the decoding step before it. The layouts differ in
 * strictness: the flat list and the nested books fail the whole file on a bad member, keyed maps
 * skip what doesn't fit, and converted XML mixes both. The log sink is global to the process, so
 * the fixture installs it before each case and removes it afterwards. Integer parsing and a
 * document of 33000 verses have tests of their own.
 */
#include "tessarine/translations/TranslationNormalizer.h"
#include "tessarine/util/Log.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace tessarine;

namespace {

// A plain copy of the four verse members that the tests compare. It can be written as a braced
// list in the case tables, and it brings its own equality and printing.
struct Row
{
    std::string book;
    int chapter;
    int verse;
    std::string text;

    // Compares member by member, which lets whole vectors of rows be compared in one expectation,
    // including their order and length.
    bool operator==(const Row &) const = default;
};

// GoogleTest finds this function through the namespace of Row and uses it in failure messages.
// Without it a mismatch would be printed as raw bytes. The quotes around the text make empty
// strings and blanks at the edges visible.
void PrintTo(const Row &row, std::ostream *os)
{
    *os << "(" << row.book << ", " << row.chapter << ", " << row.verse << ", \"" << row.text << "\")";
}

// One input with everything it should cause. The tables fill it by position, so the order of the
// members can't change without touching each case. Either rows or error applies: once error is
// set, the rows are not looked at, and those cases leave them empty.
struct Case
{
    const char *name;
    // Passed on as a C string, so it ends at the first null byte. It may hold invalid UTF-8 on
    // purpose, as one of the decoding cases does.
    const char *json;
    std::vector<Row> rows;      // expected rows when error is null
    // Often just the path of the member at fault, with indexes counted from zero:
    // "verses[1].chapter" points at the second verse.
    const char *error;          // expected error text (a substring), or null
    // The list is compared exactly, also for failing input, so an empty list asserts that nothing
    // was logged.
    QStringList log;            // every log line expected
};

// Expected when the input is a JSON object but none of the layouts yields a row. An empty "verses"
// or "books" list is different: it is recognised and gives a valid document with no rows. An empty
// BIBLEBOOK list, on the other hand, ends in this error.
const char *const kUnrecognized = "Unrecognized JSON structure: no valid verses found";

// Collects the log lines written while one case runs. GoogleTest creates a new fixture object for
// each case, so the list starts empty every time and no case sees the lines of another.
class NormalizerTest : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        // The sink holds a pointer to this fixture, so it must not stay installed longer than the
        // object lives.
        setLogSink([this](const QString &line) { m_log.append(line); });
    }
    // Runs even after a failed assertion. Without it, the next log line from a later test would
    // write into a fixture that has been destroyed.
    void TearDown() override { setLogSink({}); }

    QStringList m_log;
};

// Reduces a document to comparable rows and keeps their order, because file order is part of what
// the cases check.
std::vector<Row> rowsOf(const TranslationDocument &doc)
{
    std::vector<Row> rows;
    for (const VerseInput &v : doc.verses)
        rows.push_back({v.book, v.chapter, v.verse, v.text});
    return rows;
}

// The shared body for every table. Success and failure are checked in separate branches, the log
// in both.
TEST_P(NormalizerTest, Normalizes)
{
    const Case &c = GetParam();
    // The case text is copied into a byte array first, so the table itself stays untouched
    // whatever the parser does with its buffer.
    const Result<TranslationDocument> result = TranslationNormalizer::normalizeTranslationJson(QByteArray(c.json));
    if (c.error) {
        // The row count in the message is read only if there is a result, since a failed result
        // has no document to look into. Stopping here also keeps the message from being asked of a
        // success.
        ASSERT_FALSE(result.isOk()) << "rows: " << (result ? result->verses.size() : 0);
        // Only part of the message has to match, so the wording around a path can change without
        // breaking the cases.
        EXPECT_TRUE(result.message().contains(QString::fromUtf8(c.error))) << result.message().toStdString();
    } else {
        ASSERT_TRUE(result.isOk()) << result.message().toStdString();
        // Order counts as much as content. In the first case Exodus comes before Genesis in the
        // input and must stay there, and in the keyed maps chapter "2" stays before "10" although
        // text order would swap them.
        EXPECT_EQ(rowsOf(*result), c.rows);
        // The name stays empty even when the JSON offers one: a case in the flat list has "name":
        // "X" beside its verses.
        EXPECT_TRUE(result->name.empty());
    }
    // Reached after either branch. Most cases expect silence; the exceptions are those where
    // BIBLEBOOK is neither a list nor an object, which log its value, or null when the member is
    // missing.
    EXPECT_EQ(m_log, c.log);
}

// Gives each case a readable name in the test output instead of a running number. GoogleTest
// requires the names to be unique within a table and made of letters, digits and underscores.
std::string caseName(const ::testing::TestParamInfo<Case> &info)
{
    return info.param.name;
}

// Layout 1: a flat list of verses, strict about every member.
INSTANTIATE_TEST_SUITE_P(
    FlatList, NormalizerTest,
    ::testing::Values(
        Case{"TwoVersesInFileOrder",
             R"({"verses": [
                  {"book_name": "Exodus", "chapter": 2, "verse": 1, "text": "And there went a man"},
                  {"book_name": "Genesis", "chapter": 1, "verse": 1, "text": "In the beginning"}]})",
             {{"Exodus", 2, 1, "And there went a man"}, {"Genesis", 1, 1, "In the beginning"}}, nullptr, {}},
        Case{"EmptyListIsNoRowsNotAnError", R"({"verses": []})", {}, nullptr, {}},
        Case{"MarkupAndEscapesKept",
             R"({"verses": [{"book_name": "G\u00e9n\u00e8se", "chapter": 1, "verse": 1,
                             "text": "God{H430} <FI>said<Fi> -- \"Let\""}]})",
             {{"Génèse", 1, 1, "God{H430} <FI>said<Fi> -- \"Let\""}}, nullptr, {}},
        Case{"OtherMembersIgnored",
             R"({"name": "X", "verses": [{"book_name": "John", "chapter": 3, "verse": 16, "text": "For God",
                                          "id": 7}]})",
             {{"John", 3, 16, "For God"}}, nullptr, {}},
        Case{"ChapterAsStringFailsTheFile",
             R"({"verses": [{"book_name": "John", "chapter": 3, "verse": 16, "text": "a"},
                            {"book_name": "John", "chapter": "3", "verse": 17, "text": "b"}]})",
             {}, "verses[1].chapter", {}},
        Case{"FractionalVerseFails",
             R"({"verses": [{"book_name": "John", "chapter": 3, "verse": 16.5, "text": "a"}]})", {},
             "verses[0].verse", {}},
        Case{"ChapterBeyondIntFails",
             R"({"verses": [{"book_name": "John", "chapter": 3000000000, "verse": 1, "text": "a"}]})", {},
             "verses[0].chapter", {}},
        Case{"MissingTextFails", R"({"verses": [{"book_name": "John", "chapter": 3, "verse": 16}]})", {},
             "verses[0].text", {}},
        Case{"NullTextFails", R"({"verses": [{"book_name": "John", "chapter": 3, "verse": 16, "text": null}]})",
             {}, "verses[0].text", {}},
        Case{"NumericBookNameFails", R"({"verses": [{"book_name": 43, "chapter": 3, "verse": 16, "text": "a"}]})",
             {}, "verses[0].book_name", {}},
        Case{"ElementNotAnObjectFails", R"({"verses": [["John", 3, 16, "a"]]})", {}, "verses[0] is not an object",
             {}},
        Case{"WinsOverBooks",
             R"({"books": [{"name": "Mark", "chapters": []}],
                 "verses": [{"book_name": "Luke", "chapter": 1, "verse": 1, "text": "a"}]})",
             {{"Luke", 1, 1, "a"}}, nullptr, {}}),
    caseName);

// Layout 2: books of chapters of verses, strict about every member.
INSTANTIATE_TEST_SUITE_P(
    NestedBooks, NormalizerTest,
    ::testing::Values(
        Case{"BooksChaptersVersesInFileOrder",
             R"({"books": [
                  {"name": "Ruth", "chapters": [
                     {"chapter": 2, "verses": [{"verse": 2, "text": "b"}, {"verse": 1, "text": "a"}]},
                     {"chapter": 1, "verses": [{"verse": 1, "text": "c"}]}]},
                  {"name": "Judges", "chapters": [{"chapter": 1, "verses": [{"verse": 1, "text": "d"}]}]}]})",
             {{"Ruth", 2, 2, "b"}, {"Ruth", 2, 1, "a"}, {"Ruth", 1, 1, "c"}, {"Judges", 1, 1, "d"}}, nullptr, {}},
        Case{"EmptyBooksIsNoRowsNotAnError", R"({"books": []})", {}, nullptr, {}},
        Case{"BookWithoutChaptersIsNoRows", R"({"books": [{"name": "Ruth", "chapters": []}]})", {}, nullptr, {}},
        Case{"ChapterNumberAsStringFails",
             R"({"books": [{"name": "Ruth", "chapters": [{"chapter": "1", "verses": []}]}]})", {},
             "books[0].chapters[0].chapter", {}},
        Case{"VersesAsObjectFails",
             R"({"books": [{"name": "Ruth", "chapters": [{"chapter": 1, "verses": {"1": "a"}}]}]})", {},
             "books[0].chapters[0].verses", {}},
        Case{"MissingNameFails", R"({"books": [{"chapters": []}]})", {}, "books[0].name", {}},
        Case{"ChaptersMissingFails", R"({"books": [{"name": "Ruth"}]})", {}, "books[0].chapters", {}},
        Case{"VerseTextNotStringFails",
             R"({"books": [{"name": "Ruth", "chapters": [{"chapter": 1, "verses": [{"verse": 1, "text": 5}]}]}]})",
             {}, "books[0].chapters[0].verses[0].text", {}},
        Case{"VerseNotAnObjectFails",
             R"({"books": [{"name": "Ruth", "chapters": [{"chapter": 1, "verses": ["a"]}]}]})", {},
             "books[0].chapters[0].verses[0] is not an object", {}},
        Case{"BookNotAnObjectFails", R"({"books": ["Ruth"]})", {}, "books[0] is not an object", {}}),
    caseName);

// Layout 3: book -> chapter -> verse maps in member order; misfits are skipped.
INSTANTIATE_TEST_SUITE_P(
    KeyedMaps, NormalizerTest,
    ::testing::Values(
        Case{"SingleVerse", R"({"Genesis": {"1": {"1": "In the beginning"}}})",
             {{"Genesis", 1, 1, "In the beginning"}}, nullptr, {}},
        // Alphabetical or numeric-as-text order would put Exodus first, "10" before "2" and "10" before "9".
        Case{"FileOrderOfBooksChaptersAndVersesKept",
             R"({"Genesis": {"2": {"9": "g2:9", "10": "g2:10"}, "10": {"1": "g10:1"}},
                 "Exodus": {"1": {"1": "e1:1"}},
                 "Deuteronomy": {"1": {"1": "d1:1"}}})",
             {{"Genesis", 2, 9, "g2:9"},
              {"Genesis", 2, 10, "g2:10"},
              {"Genesis", 10, 1, "g10:1"},
              {"Exodus", 1, 1, "e1:1"},
              {"Deuteronomy", 1, 1, "d1:1"}},
             nullptr, {}},
        Case{"NonIntegerChapterSkippedWithItsVerses",
             R"({"Psalms": {"intro": {"1": "skipped"}, "23": {"1": "The LORD is my shepherd"}}})",
             {{"Psalms", 23, 1, "The LORD is my shepherd"}}, nullptr, {}},
        Case{"MisfitsSkippedAtEveryLevel",
             R"({"name": "World English Bible", "count": 3, "list": [1],
                 "Jude": {"1": {"1": "a", "2a": "skipped", "3": {"text": "skipped"}, "4": 4, "5": null, "6": "f"},
                          "2": "not an object", "3": ["not an object"]}})",
             {{"Jude", 1, 1, "a"}, {"Jude", 1, 6, "f"}}, nullptr, {}},
        Case{"SignedAndBlankPaddedKeysAreIntegers", R"({"Jude": {" 1 ": {"+2": "a", "-3": "b"}}})",
             {{"Jude", 1, 2, "a"}, {"Jude", 1, -3, "b"}}, nullptr, {}},
        Case{"ObjectVerseValuesGiveNoRows", R"({"Genesis": {"1": {"1": {"text": "In the beginning"}}}})", {},
             kUnrecognized, {}},
        Case{"VersesObjectReadAsABookNamedVerses", R"({"verses": {"1": {"1": "a"}}})", {{"verses", 1, 1, "a"}},
             nullptr, {}},
        Case{"BooksObjectReadAsABookNamedBooks", R"({"books": {"2": {"3": "a"}}})", {{"books", 2, 3, "a"}},
             nullptr, {}},
        Case{"EmptyObjectIsUnrecognized", R"({})", {}, kUnrecognized, {}},
        // A "BIBLE" key of any type turns this layout off, even beside usable maps.
        Case{"BibleArraySkipsKeyedMapsAndXml", R"({"BIBLE": [], "Genesis": {"1": {"1": "a"}}})", {}, kUnrecognized,
             {}},
        Case{"BibleStringSkipsKeyedMaps", R"({"BIBLE": "KJV", "Genesis": {"1": {"1": "a"}}})", {}, kUnrecognized,
             {}}),
    caseName);

// Layout 4: JSON converted from XML, with single children given as objects.
INSTANTIATE_TEST_SUITE_P(
    ConvertedXml, NormalizerTest,
    ::testing::Values(
        Case{"SingleBookChapterVerseAsObjects",
             R"({"BIBLE": {"BIBLEBOOK": {"@attributes": {"bname": "Genesis", "bnumber": "1"},
                 "CHAPTER": {"@attributes": {"cnumber": "1"},
                             "VERS": {"@attributes": {"vnumber": "1"}, "#text": "In the beginning"}}}}})",
             {{"Genesis", 1, 1, "In the beginning"}}, nullptr, {}},
        Case{"ArraysInFileOrder",
             R"({"BIBLE": {"BIBLEBOOK": [
                 {"@attributes": {"bname": "Obadiah"}, "CHAPTER": [
                    {"@attributes": {"cnumber": "1"}, "VERS": [
                        {"@attributes": {"vnumber": "2"}, "#text": "b"},
                        {"@attributes": {"vnumber": "1"}, "#text": "a"}]}]},
                 {"@attributes": {"bname": "Jonah"}, "CHAPTER": [
                    {"@attributes": {"cnumber": "4"}, "VERS": [{"@attributes": {"vnumber": "11"}, "#text": "c"}]}]}]}})",
             {{"Obadiah", 1, 2, "b"}, {"Obadiah", 1, 1, "a"}, {"Jonah", 4, 11, "c"}}, nullptr, {}},
        Case{"MissingOrNullBnameIsUnknownBook",
             R"({"BIBLE": {"BIBLEBOOK": [
                 {"@attributes": {}, "CHAPTER": {"@attributes": {"cnumber": "1"},
                                                 "VERS": {"@attributes": {"vnumber": "1"}, "#text": "a"}}},
                 {"@attributes": {"bname": null}, "CHAPTER": {"@attributes": {"cnumber": "2"},
                                                 "VERS": {"@attributes": {"vnumber": "1"}, "#text": "b"}}}]}})",
             {{"Unknown Book", 1, 1, "a"}, {"Unknown Book", 2, 1, "b"}}, nullptr, {}},
        Case{"UnparsableNumbersAreZeroAndMissingTextEmpty",
             R"({"BIBLE": {"BIBLEBOOK": {"@attributes": {"bname": "Acts"},
                 "CHAPTER": {"@attributes": {"cnumber": "12a"},
                             "VERS": [{"@attributes": {"vnumber": "x"}, "#text": "a"},
                                      {"@attributes": {"vnumber": "3+4"}},
                                      {"@attributes": {"vnumber": "5"}, "#text": null}]}}}})",
             {{"Acts", 0, 0, "a"}, {"Acts", 0, 0, ""}, {"Acts", 0, 5, ""}}, nullptr, {}},
        Case{"SkippedBooksChaptersAndVerses",
             R"({"BIBLE": {"BIBLEBOOK": [
                 "not a book",
                 {"CHAPTER": {"@attributes": {"cnumber": "1"},
                              "VERS": {"@attributes": {"vnumber": "1"}, "#text": "no book attributes"}}},
                 {"@attributes": {"bname": "Titus"}},
                 {"@attributes": {"bname": "Titus"}, "CHAPTER": "not a chapter"},
                 {"@attributes": {"bname": "Titus"}, "CHAPTER": [
                    7,
                    {"VERS": {"@attributes": {"vnumber": "1"}, "#text": "no chapter attributes"}},
                    {"@attributes": {"cnumber": "1"}},
                    {"@attributes": {"cnumber": "2"}, "VERS": 5},
                    {"@attributes": {"cnumber": "3"}, "VERS": ["not a verse", {"@attributes": {"vnumber": "1"},
                                                                              "#text": "kept"}]}]}]}})",
             {{"Titus", 3, 1, "kept"}}, nullptr, {}},
        Case{"BiblebookNeitherListNorMapLogged", R"({"BIBLE": {"BIBLEBOOK": "none"}})", {}, kUnrecognized,
             {QStringLiteral("❌ BIBLEBOOK is neither List nor Map: \"none\"")}},
        Case{"BiblebookMissingLoggedAsNull", R"({"BIBLE": {"INFORMATION": {}}})", {}, kUnrecognized,
             {QStringLiteral("❌ BIBLEBOOK is neither List nor Map: null")}},
        Case{"EmptyBookListIsUnrecognized", R"({"BIBLE": {"BIBLEBOOK": []}})", {}, kUnrecognized, {}},
        Case{"NumericCnumberFails",
             R"({"BIBLE": {"BIBLEBOOK": {"@attributes": {"bname": "Acts"},
                 "CHAPTER": {"@attributes": {"cnumber": 1}, "VERS": []}}}})",
             {}, "BIBLEBOOK[0].CHAPTER[0].@attributes.cnumber", {}},
        Case{"VerseWithoutAttributesFails",
             R"({"BIBLE": {"BIBLEBOOK": {"@attributes": {"bname": "Acts"},
                 "CHAPTER": {"@attributes": {"cnumber": "1"}, "VERS": [{"#text": "a"}]}}}})",
             {}, "BIBLEBOOK[0].CHAPTER[0].VERS[0].@attributes", {}},
        Case{"VerseWithoutVnumberFails",
             R"({"BIBLE": {"BIBLEBOOK": {"@attributes": {"bname": "Acts"},
                 "CHAPTER": {"@attributes": {"cnumber": "1"}, "VERS": {"@attributes": {}, "#text": "a"}}}}})",
             {}, "VERS[0].@attributes.vnumber", {}},
        Case{"NumericBnameFails",
             R"({"BIBLE": {"BIBLEBOOK": {"@attributes": {"bname": 44},
                 "CHAPTER": {"@attributes": {"cnumber": "1"}, "VERS": []}}}})",
             {}, "BIBLEBOOK[0].@attributes.bname is not a string", {}},
        Case{"NumericTextFails",
             R"({"BIBLE": {"BIBLEBOOK": {"@attributes": {"bname": "Acts"},
                 "CHAPTER": {"@attributes": {"cnumber": "1"}, "VERS": {"@attributes": {"vnumber": "1"}, "#text": 7}}}}})",
             {}, "VERS[0].#text is not a string", {}},
        Case{"BookAttributesNotAnObjectFails",
             R"({"BIBLE": {"BIBLEBOOK": {"@attributes": "Acts", "CHAPTER": []}}})", {},
             "BIBLEBOOK[0].@attributes is not an object", {}},
        Case{"UsedEvenBesideKeyedMaps",
             R"({"Genesis": {"1": {"1": "ignored"}},
                 "BIBLE": {"BIBLEBOOK": {"@attributes": {"bname": "Acts"},
                   "CHAPTER": {"@attributes": {"cnumber": "1"}, "VERS": {"@attributes": {"vnumber": "1"}, "#text": "a"}}}}})",
             {{"Acts", 1, 1, "a"}}, nullptr, {}}),
    caseName);

// Decoding before any layout is tried.
INSTANTIATE_TEST_SUITE_P(
    Decoding, NormalizerTest,
    ::testing::Values(Case{"InvalidUtf8", "{\"Genesis\": {\"1\": {\"1\": \"In the \xff\xfe beginning\"}}}", {},
                           "Invalid UTF-8", {}},
                      Case{"NotJson", "<html><body>Not found</body></html>", {}, "Invalid JSON", {}},
                      Case{"TruncatedJson", R"({"verses": [{"book_name": "John", "chap)", {}, "Invalid JSON", {}},
                      Case{"EmptyBody", "", {}, "Invalid JSON", {}},
                      Case{"TopLevelArray", R"([{"book_name": "John", "chapter": 1, "verse": 1, "text": "a"}])", {},
                           "not a JSON object", {}}),
    caseName);

// The whole text has to be one decimal integer, apart from blanks around it and a single sign in
// front. Parsing doesn't stop at the first bad character, so "12a" is refused rather than read as
// 12, and "007" is 7, not an octal number.
TEST(TranslationNormalizerIntegers, ParsesOnlyWholeDecimalIntegers)
{
    // An empty result is kept distinct from a real 0, which is the first case. The layouts treat
    // bad numbers differently: a keyed map skips the key "2a", while a converted chapter number of
    // "12a" reads as 0. The pair around 2147483647 marks the upper limit of int; one more is
    // refused instead of wrapping round to a negative number.
    const std::pair<const char *, std::optional<int>> cases[] = {
        {"0", 0},          {"150", 150},         {"007", 7},           {"+3", 3},           {"-2", -2},
        {" 12\t", 12},     {"12a", std::nullopt}, {"3+4", std::nullopt}, {"", std::nullopt}, {"+", std::nullopt},
        {"+-1", std::nullopt}, {"1.0", std::nullopt}, {"0x1A", std::nullopt}, {"intro", std::nullopt},
        {"2147483647", 2147483647}, {"2147483648", std::nullopt}, {"1 2", std::nullopt},
    };
    // The quotes in the message show where the text begins and ends, which matters for the empty
    // case and for those with blanks.
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(TranslationNormalizer::parseInteger(text), expected) << '"' << text << '"';
}

// A whole Bible's worth of keyed maps: file order must survive at scale,
// and the in-place parse must not read past what it was given.
TEST(TranslationNormalizerScale, KeepsOrderOfManyBooks)
{
    // The document is put together by hand so that its member order is exactly the order of the
    // loops, independent of how a JSON library would sort or store the keys.
    QByteArray json = "{";
    std::vector<std::string> names;
    // 37 and 66 have no common factor, so the 66 names are all different: Book0, Book37, Book8,
    // Book45 and so on. Repeated names would produce duplicate keys and blur the expected order.
    for (int b = 0; b < 66; ++b) {
        // Names that sort differently from their file order.
        names.push_back("Book" + std::to_string((b * 37) % 66));
        // The comma goes before each item except the first. Wrapping the quote in QByteArray makes
        // the plus signs join text; two plain C strings can't be added.
        json += (b ? "," : "") + QByteArray("\"") + names.back().c_str() + "\": {";
        // 20 chapters of 25 verses make 500 rows for each book, the figure that the index
        // arithmetic at the end relies on.
        for (int c = 1; c <= 20; ++c) {
            json += (c > 1 ? "," : "") + QByteArray("\"") + QByteArray::number(c) + "\": {";
            for (int v = 1; v <= 25; ++v)
                json += (v > 1 ? "," : "") + QByteArray("\"") + QByteArray::number(v) + "\": \"text\"";
            json += "}";
        }
        json += "}";
    }
    json += "}";
    // Gives back the spare capacity left over from appending, so a read beyond the end is more
    // likely to leave the buffer, where a memory checker can notice it, than to land in unused
    // space.
    json.squeeze();

    const Result<TranslationDocument> result = TranslationNormalizer::normalizeTranslationJson(json);
    ASSERT_TRUE(result.isOk()) << result.message().toStdString();
    // Must stop on a mismatch, because the loop below derives an index into the names from the row
    // number, and extra rows would run past the last name.
    ASSERT_EQ(result->verses.size(), size_t(66 * 20 * 25));
    for (size_t i = 0; i < result->verses.size(); ++i) {
        const VerseInput &v = result->verses[i];
        // Each position is worked out from the row number alone. Row 537 belongs to book 537 / 500
        // = 1, which is Book37. The remainder 37 gives chapter 37 / 25 + 1 = 2, and 537 % 25 + 1
        // gives verse 13. The first row out of place ends the test and prints its number.
        ASSERT_EQ(v.book, names[i / 500]) << i;
        ASSERT_EQ(v.chapter, int(i % 500) / 25 + 1) << i;
        ASSERT_EQ(v.verse, int(i % 25) + 1) << i;
    }
}

} // namespace
