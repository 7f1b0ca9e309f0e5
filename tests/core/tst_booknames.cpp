/*
 * Checks how typed text is turned into Bible books and passages, at three levels: exact book names
 * to an index, abbreviated queries to entries of a list, and free text to book, chapter and verse.
 * Most tests walk a table of inputs and expected results, and put the input in the failure message
 * so that the failing row can be found. The matcher is given the name list on each call, so the
 * same query can give different answers for different lists.
 */
#include "tessarine/bible/BookAbbreviationMatcher.h"
#include "tessarine/bible/BookNames.h"
#include "tessarine/bible/PassageReference.h"

#include <gtest/gtest.h>

#include <QSet>

using tessarine::BookAbbreviationMatcher;
using tessarine::BookNames;
using tessarine::PassageReference;

// Surrounding spaces are trimmed but case is kept: " Psalm " gives 18 while "psalms" gives
// nothing. Several spellings may share one index, as "I Samuel" and "1 Samuel" do with 8. Unknown
// and empty names give an empty optional, so index 0 can be told from a miss.
TEST(BookNames, CanonicalIndexMatchesExactTrimmedNames)
{
    const struct
    {
        const char *name;
        std::optional<int> index;
    } cases[] = {
        {"Genesis", 0},
        {" Psalm ", 18},
        {"Psalms", 18},
        {"psalms", std::nullopt},  // case matters
        {"I Samuel", 8},
        {"1 Samuel", 8},
        {"Songs Of Songs", 21},
        {"Song of songs", std::nullopt},
        {"Revelation of John", 65},
        {"Revelations", 65},
        {"III John", 63},
        {"Matthew", 39},
        {"", std::nullopt},
        {"Tobit", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BookNames::canonicalIndex(QString::fromUtf8(c.name)), c.index) << c.name;
}

TEST(BookNames, TableCoversEveryBookOnce)
{
    QSet<int> indexes;
    QSet<QString> names;
    for (const auto &[name, index] : BookNames::allNames()) {
        indexes.insert(index);
        EXPECT_FALSE(names.contains(name)) << qPrintable(name);
        names.insert(name);
    }
    // There are more names than books because of the alternative spellings: "Psalm" and "Psalms"
    // are two of the 94 names but add one index.
    EXPECT_EQ(names.size(), 94);
    EXPECT_EQ(indexes.size(), BookNames::kBookCount);
    // Together with the count above, this pins both ends of the zero-based range, Genesis at 0 and
    // Revelation at 65.
    EXPECT_TRUE(indexes.contains(0) && indexes.contains(65));
}

TEST(BookAbbreviationMatcher, NormalizeKeepsOnlyLowerLettersAndDigits)
{
    EXPECT_EQ(BookAbbreviationMatcher::normalize(QStringLiteral("1 Samuel")), QStringLiteral("1samuel"));
    EXPECT_EQ(BookAbbreviationMatcher::normalize(QStringLiteral("Song of Solomon")), QStringLiteral("songofsolomon"));
    // An accented letter is dropped, not reduced to its base letter, so the leading "É" vanishes
    // and "xodus" is left.
    EXPECT_EQ(BookAbbreviationMatcher::normalize(QStringLiteral("Éx-odus!")), QStringLiteral("xodus"));
    EXPECT_EQ(BookAbbreviationMatcher::shortForms().size(), 198);
}

namespace {

// The two lists number books differently, "I Samuel" here and "1 Samuel" below, and name the Song
// differently, which lets one query be tried with its target present and absent.
const QStringList kKjvStyle = {QStringLiteral("Genesis"), QStringLiteral("Exodus"), QStringLiteral("I Samuel"),
                               QStringLiteral("Song of Solomon"), QStringLiteral("John"),
                               QStringLiteral("Jude"), QStringLiteral("I John"),
                               QStringLiteral("Revelation of John")};
const QStringList kArabicStyle = {QStringLiteral("Genesis"), QStringLiteral("1 Samuel"), QStringLiteral("2 Samuel"),
                                  QStringLiteral("Song of Songs")};

} // namespace

// A short form wins when its target is in the list: "jn" yields John although no name starts with
// "jn". Otherwise normalised names are compared by prefix, so "j" yields John and Jude in list
// order. A short form whose target is absent is no error; it just leaves the prefix rule to
// decide, which may find nothing.
TEST(BookAbbreviationMatcher, FiltersNamesByShortFormThenPrefix)
{
    const struct
    {
        const char *query;
        QStringList names;
        QStringList expected;
    } cases[] = {
        {"gen", kKjvStyle, {QStringLiteral("Genesis")}},
        {"gn", kKjvStyle, {QStringLiteral("Genesis")}},
        {"GN ", kKjvStyle, {QStringLiteral("Genesis")}},
        {"John", kKjvStyle, {QStringLiteral("John")}},  // not "I John": its normal form starts with "i"
        {"jn", kKjvStyle, {QStringLiteral("John")}},
        {"j", kKjvStyle, {QStringLiteral("John"), QStringLiteral("Jude")}},
        {"Song of", kKjvStyle, {QStringLiteral("Song of Solomon")}},
        {"ss", kKjvStyle, {QStringLiteral("Song of Solomon")}},
        {"ss", kArabicStyle, {}},  // short form target absent, and no name starts with "ss"
        {"1s", kKjvStyle, {QStringLiteral("I Samuel")}},
        {"1s", kArabicStyle, {QStringLiteral("1 Samuel")}},  // falls back to the prefix rule
        {"rvj", kKjvStyle, {QStringLiteral("Revelation of John")}},
        {"rv", kKjvStyle, {}},  // "Revelation" is not in this list and nothing starts with "rv"
        {"", kKjvStyle, kKjvStyle},
        {"   ", kKjvStyle, kKjvStyle},
        {"!!", kKjvStyle, kKjvStyle},  // normalises to "", which every name starts with
        {"xyz", kKjvStyle, {}},
        // A leading 1, 2 or 3 also reads as I, II or III, and every book
        // the plain rule finds is still found.
        {"1 samuel", kKjvStyle, {QStringLiteral("I Samuel")}},
        {"1 john", kKjvStyle, {QStringLiteral("I John")}},
        {"1john", kKjvStyle, {QStringLiteral("I John")}},
        {"1 j", kKjvStyle, {QStringLiteral("I John")}},  // the short form "1j"
        {"1", kKjvStyle, {QStringLiteral("I Samuel"), QStringLiteral("I John")}},
        {"1 samuel", kArabicStyle, {QStringLiteral("1 Samuel")}},
        {"2 sam", kArabicStyle, {QStringLiteral("2 Samuel")}},
        {"2 samuel", kKjvStyle, {}},  // "ii" does not match "I Samuel"
        {"i samuel", kKjvStyle, {QStringLiteral("I Samuel")}},
        {"4 john", kKjvStyle, {}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(BookAbbreviationMatcher::filterBookNamesByQuery(QString::fromUtf8(c.query), c.names), c.expected)
            << "query: " << c.query;
    }
}

TEST(BookAbbreviationMatcher, FiltersBookMapsTheSameWayAndKeepsTheirContent)
{
    QList<QVariantMap> books;
    for (const QString &name : kKjvStyle)
        books.append({{QStringLiteral("name"), name}, {QStringLiteral("chapters"), name.size()}});
    // This entry has to survive blank queries and drop out of "gn" and "j", since an empty name
    // does not start with either.
    books.append({{QStringLiteral("chapters"), 3}});  // a book without a name counts as ""

    const auto names = [](const QList<QVariantMap> &list) {
        QStringList out;
        for (const auto &b : list)
            out.append(b.value(QStringLiteral("name")).toString());
        return out;
    };
    EXPECT_EQ(names(BookAbbreviationMatcher::filterBooksByQuery(QStringLiteral("gn"), books)),
              QStringList{QStringLiteral("Genesis")});
    EXPECT_EQ(names(BookAbbreviationMatcher::filterBooksByQuery(QStringLiteral("j"), books)),
              (QStringList{QStringLiteral("John"), QStringLiteral("Jude")}));
    // Whole maps are compared here, so a blank query must hand back the entries unchanged and in
    // order, the nameless one included.
    EXPECT_EQ(BookAbbreviationMatcher::filterBooksByQuery(QStringLiteral("   "), books), books);
    const auto song = BookAbbreviationMatcher::filterBooksByQuery(QStringLiteral("ss"), books);
    ASSERT_EQ(song.size(), 1);
    // Each named entry stored its own name length as "chapters", so 15 here shows that the map
    // returned is the one built for "Song of Solomon".
    EXPECT_EQ(song.first().value(QStringLiteral("chapters")).toInt(), QStringLiteral("Song of Solomon").size());
    EXPECT_EQ(BookAbbreviationMatcher::filterBooksByQuery(QStringLiteral("!"), books).size(), books.size());
}

// The chapter is the number after the book, so a leading digit stays with the name: "1 cor 13" is
// book "1 cor", chapter 13, while "1co" has no chapter left. The book text keeps its case and is
// not looked up. A colon or a dot may separate the verse, but a separator with nothing after it
// fails the whole text.
TEST(PassageReference, ParsesWhatAReaderTypes)
{
    const struct
    {
        const char *text;
        std::optional<PassageReference> expected;
    } cases[] = {
        {"ps 119:105", PassageReference{"ps", 119, 105}},
        {"John 3:16", PassageReference{"John", 3, 16}},
        {"1 cor 13", PassageReference{"1 cor", 13, std::nullopt}},
        {"Gen 1", PassageReference{"Gen", 1, std::nullopt}},
        {"  Song of Solomon 2.4 ", PassageReference{"Song of Solomon", 2, 4}},
        {"1john 1 : 9", PassageReference{"1john", 1, 9}},
        {"john3", PassageReference{"john", 3, std::nullopt}},
        // Not references: no chapter, no book, zero or out-of-range numbers.
        {"1co", std::nullopt},
        {"Genesis", std::nullopt},
        {"3:16", std::nullopt},
        {"119", std::nullopt},
        {"ps 0", std::nullopt},
        {"ps 23:0", std::nullopt},
        {"ps 1000", std::nullopt},
        {"ps 23:", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases) {
        const auto got = PassageReference::parse(QString::fromUtf8(c.text));
        // Must be fatal: the checks below read both optionals, which is valid only when they agree
        // on holding a value.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.text;
        if (!got)
            continue;
        EXPECT_EQ(got->book, c.expected->book) << c.text;
        EXPECT_EQ(got->chapter, c.expected->chapter) << c.text;
        EXPECT_EQ(got->verse, c.expected->verse) << c.text;
    }
}
