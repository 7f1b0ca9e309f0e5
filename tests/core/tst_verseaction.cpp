/*
 * Checks VerseAction as a plain value: what the constructor fills in, what is derived from its
 * fields, how copies with one field replaced behave, and how a record travels to JSON and back.
 * Most tests are tables whose rows are built with rec() and compared as whole records. Writing is
 * strict, with one exact form for a record, while reading accepts more forms and must turn them
 * into the same record or refuse them with a message. The tests share no changing state, so they
 * can run in any order.
 */
#include "tessarine/annotations/VerseAction.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <algorithm>
#include <ostream>

namespace tessarine {
// GoogleTest finds this through the namespace of its argument, so it has to stay inside tessarine;
// a failed compare then shows the record as JSON instead of raw bytes.
void PrintTo(const VerseAction &action, std::ostream *os)
{
    *os << QJsonDocument(action.toJson()).toJson(QJsonDocument::Compact).constData();
}
} // namespace tessarine

using namespace tessarine;

namespace {

const QString kBook = QStringLiteral("Genesis");

// Fixes the book and chapter so that a row names just the verses and fields it is about; fields
// left out stay unset.
VerseAction rec(QList<int> verses, VerseAction::Fields fields = {})
{
    return VerseAction(kBook, 1, std::move(verses), std::move(fields));
}

// A QDateTime built without a zone is local time, which is also how a stored date without a zone
// is read, so the expected values hold in whatever zone the test runs.
QDateTime localTime(int h, int m, int s, int ms)
{
    return QDateTime(QDate(2025, 3, 1), QTime(h, m, s, ms));
}

QJsonObject parse(const char *json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json), &error);
    // Without this check a typing error in a row would yield an empty object, and a row meant to
    // be rejected for another reason would still pass.
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return doc.object();
}

} // namespace

TEST(VerseAction, GroupStartDefaultsToTheSmallestVerse)
{
    struct Case
    {
        const char *name;
        QList<int> verses;
        std::optional<int> given;
        std::optional<int> expected;
    };
    // The default is the minimum and not the first verse, so {7, 3, 5} starts at 3. A given start
    // is taken as it is, even when a smaller verse exists: {3, 4, 5} with 5 stays at 5.
    const Case cases[] = {
        {"unordered verses", {7, 3, 5}, std::nullopt, 3},
        {"single verse", {4}, std::nullopt, 4},
        {"no verses", {}, std::nullopt, std::nullopt},
        {"given start wins", {3, 4, 5}, 5, 5},
    };
    for (const Case &c : cases) {
        const VerseAction action = rec(c.verses, {.groupStartVerse = c.given});
        EXPECT_EQ(action.groupStartVerse(), c.expected) << c.name;
        // Finding the smallest verse must not sort the list, because firstVerse() depends on its
        // order.
        EXPECT_TRUE(std::ranges::equal(action.verses(), c.verses)) << c.name << ": verses are kept as given";
    }
}

TEST(VerseAction, IsEmptyOnlyWhenNothingIsHeld)
{
    struct Case
    {
        const char *name;
        VerseAction::Fields fields;
        bool empty;
    };
    // A colour, a note or tags count once they hold something, and one blank is enough for a note.
    // A bookmark counts just when it is true. Verses, date, captured text and translation do not
    // count, since they describe an annotation without being one.
    const Case cases[] = {
        {"nothing", {}, true},
        {"empty colour", {.highlightColor = QString()}, true},
        {"colour", {.highlightColor = QStringLiteral("#e4b301")}, false},
        {"bookmark removed", {.isBookmarked = false}, true},
        {"bookmarked", {.isBookmarked = true}, false},
        {"empty note", {.note = QString()}, true},
        {"blank note", {.note = QStringLiteral(" ")}, false},
        {"no tags", {.tags = QStringList()}, true},
        {"a tag", {.tags = QStringList{QStringLiteral("Faith")}}, false},
        {"only captured text and date",
         {.updatedAt = localTime(9, 0, 0, 0), .savedVerseText = QStringLiteral("text"), .translationKey = QStringLiteral("KJV")},
         true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rec({1}, c.fields).isEmpty(), c.empty) << c.name;
}

TEST(VerseAction, FirstVerseAndRangeText)
{
    struct Case
    {
        QList<int> verses;
        std::optional<int> first;
        std::optional<QString> range;
    };
    // The first verse follows list order while the range runs from the smallest to the largest:
    // {7, 3, 5} gives 7 and "(3-7)", although 4 and 6 are not in it. With fewer than two verses
    // there is no range text.
    const Case cases[] = {
        {{}, std::nullopt, std::nullopt},
        {{4}, 4, std::nullopt},
        {{7, 3, 5}, 7, QStringLiteral("(3-7)")},
        {{2, 3}, 2, QStringLiteral("(2-3)")},
        {{10, 9}, 10, QStringLiteral("(9-10)")},
    };
    for (const Case &c : cases) {
        const VerseAction action = rec(c.verses);
        EXPECT_EQ(action.firstVerse(), c.first) << ::testing::PrintToString(c.verses);
        EXPECT_EQ(action.rangeText(), c.range) << ::testing::PrintToString(c.verses);
    }
}

TEST(VerseAction, CopiesClearOrKeepFields)
{
    // The group start is 6 and not the smallest verse 5, so that a start which was kept can be
    // told from one that was computed anew.
    const VerseAction full = rec({5, 6, 7},
                                 {.highlightColor = QStringLiteral("#03c93e"),
                                  .isBookmarked = true,
                                  .note = QStringLiteral("note"),
                                  .tags = QStringList{QStringLiteral("Hope")},
                                  .updatedAt = localTime(14, 2, 11, 532),
                                  .groupStartVerse = 6,
                                  .savedVerseText = QStringLiteral("text"),
                                  .translationKey = QStringLiteral("KJV")});

    EXPECT_EQ(full.withHighlightColor(std::nullopt).highlightColor(), std::nullopt);
    EXPECT_EQ(full.withIsBookmarked(std::nullopt).isBookmarked(), std::nullopt);
    // False is a value of its own, different from the cleared bookmark above; JSON keeps them
    // apart as false and null.
    EXPECT_EQ(full.withIsBookmarked(false).isBookmarked(), std::optional(false));
    EXPECT_EQ(full.withNote(std::nullopt).note(), std::nullopt);
    EXPECT_EQ(full.withTags(std::nullopt).tags(), std::nullopt);
    // A cleared group start comes back as the smallest verse.
    EXPECT_EQ(full.withGroupStartVerse(std::nullopt).groupStartVerse(), std::optional(5));

    // New verses keep the group start they had.
    const VerseAction moved = full.withVerses({6, 7});
    EXPECT_EQ(moved.verses(), (QList<int>{6, 7}));
    EXPECT_EQ(moved.groupStartVerse(), std::optional(6));

    // Replacing one field leaves every other one as it was.
    EXPECT_EQ(full.withNote(QStringLiteral("other")).withNote(full.note()), full);
    EXPECT_EQ(full.withTranslationKey(QStringLiteral("ASV")).translationKey(), QStringLiteral("ASV"));
    EXPECT_EQ(full.withTranslationKey(QStringLiteral("ASV")).withTranslationKey(QStringLiteral("KJV")), full);
    EXPECT_EQ(full.withSavedVerseText(QStringLiteral("new")).savedVerseText(), QStringLiteral("new"));
    EXPECT_EQ(full.withUpdatedAt(localTime(1, 0, 0, 0)).updatedAt(), localTime(1, 0, 0, 0));
}

TEST(VerseAction, JsonFormIsExact)
{
    // A record and the exact JSON it must become. Unset fields are written as null and not left
    // out, and an empty tag list stays [] where an absent one is null.
    struct Case
    {
        const char *name;
        VerseAction action;
        const char *json;
    };
    const Case cases[] = {
        {"everything set",
         rec({3, 4, 5},
             {.highlightColor = QStringLiteral("#e4b301"),
              .isBookmarked = true,
              .note = QStringLiteral("Read again"),
              .tags = QStringList{QStringLiteral("Faith"), QStringLiteral("Hope")},
              .updatedAt = localTime(14, 2, 11, 532),
              .groupStartVerse = 4,
              .savedVerseText = QStringLiteral("a b c"),
              .translationKey = QStringLiteral("KJV")}),
         R"({"book":"Genesis","chapter":1,"verses":[3,4,5],"highlightColor":"#e4b301","isBookmarked":true,
             "note":"Read again","tags":["Faith","Hope"],"updatedAt":"2025-03-01T14:02:11.532",
             "groupStartVerse":4,"savedVerseText":"a b c","translationKey":"KJV"})"},
        {"only the required fields",
         rec({16}),
         R"({"book":"Genesis","chapter":1,"verses":[16],"highlightColor":null,"isBookmarked":null,"note":null,
             "tags":null,"updatedAt":null,"groupStartVerse":16,"savedVerseText":null,"translationKey":null})"},
        {"no verses, bookmark removed, no tags",
         rec({}, {.isBookmarked = false, .tags = QStringList()}),
         R"({"book":"Genesis","chapter":1,"verses":[],"highlightColor":null,"isBookmarked":false,"note":null,
             "tags":[],"updatedAt":null,"groupStartVerse":null,"savedVerseText":null,"translationKey":null})"},
    };
    for (const Case &c : cases) {
        const QJsonObject json = c.action.toJson();
        EXPECT_EQ(json, parse(c.json)) << c.name << ": "
                                       << QJsonDocument(json).toJson(QJsonDocument::Compact).constData();
        // The compare above would also pass if a key were absent from both the record's JSON and
        // the row, so the number of keys is checked on its own.
        EXPECT_EQ(json.size(), 11) << c.name;

        // Reads the written form back, which ties the two directions together: a field added to
        // one of them alone shows up here.
        const Result<VerseAction> back = VerseAction::fromJson(json);
        // The ASSERT has to come before the dereference below, since a failed Result has no record
        // to give.
        ASSERT_TRUE(back.isOk()) << c.name << ": " << qPrintable(back.message());
        EXPECT_EQ(*back, c.action) << c.name;
    }
}

TEST(VerseAction, ZonedTimesAreWrittenAsLocalTime)
{
    // The text carries no zone, so the time is turned into local time before it is written. On a
    // machine two hours ahead of UTC, 12:00:00.250 is written as 14:00:00.250 and read back as
    // local 14:00, which is the same instant.
    const QDateTime utc(QDate(2025, 3, 1), QTime(12, 0, 0, 250), QTimeZone::utc());
    const VerseAction action = rec({1}, {.updatedAt = utc});
    const QString written = action.toJson().value(QStringLiteral("updatedAt")).toString();
    EXPECT_EQ(written, utc.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
    const Result<VerseAction> back = VerseAction::fromJson(action.toJson());
    ASSERT_TRUE(back.isOk());
    EXPECT_EQ(back->updatedAt(), std::optional(utc)); // the same instant
}

TEST(VerseAction, ReadsTolerantly)
{
    struct Case
    {
        const char *name;
        const char *json;
        VerseAction expected;
    };
    // A date without a zone is local, and one with an offset is converted: 12:00:00.5+02:00 equals
    // 10:00:00.500 UTC. Extra digits are cut and not rounded, so .532999 becomes 532 ms. Text that
    // is no date costs only the date. Verses may be numbers written as text, blanks included, and
    // whole numbers may carry a .0.
    const Case cases[] = {
        {"verse numbers as text",
         R"({"book":"Genesis","chapter":1,"verses":["2"," 3"]})",
         rec({2, 3})},
        {"optional keys missing, group start computed",
         R"({"book":"Genesis","chapter":1,"verses":[9,8]})",
         rec({9, 8})},
        {"null group start is computed",
         R"({"book":"Genesis","chapter":1,"verses":[6,4],"groupStartVerse":null,"note":"n"})",
         rec({6, 4}, {.note = QStringLiteral("n")})},
        {"whole numbers written with a fraction",
         R"({"book":"Genesis","chapter":1.0,"verses":[4.0],"groupStartVerse":4.0})",
         rec({4})},
        {"unparsable date reads as absent",
         R"({"book":"Genesis","chapter":1,"verses":[1],"updatedAt":"yesterday"})",
         rec({1})},
        {"impossible date reads as absent",
         R"({"book":"Genesis","chapter":1,"verses":[1],"updatedAt":"2025-02-30T10:00:00"})",
         rec({1})},
        {"date with a blank and no fraction",
         R"({"book":"Genesis","chapter":1,"verses":[1],"updatedAt":"2025-03-01 14:02:11"})",
         rec({1}, {.updatedAt = localTime(14, 2, 11, 0)})},
        {"microseconds cut to milliseconds",
         R"({"book":"Genesis","chapter":1,"verses":[1],"updatedAt":"2025-03-01T14:02:11.532999"})",
         rec({1}, {.updatedAt = localTime(14, 2, 11, 532)})},
        {"date only is midnight",
         R"({"book":"Genesis","chapter":1,"verses":[1],"updatedAt":"2025-03-01"})",
         rec({1}, {.updatedAt = localTime(0, 0, 0, 0)})},
        {"UTC designator",
         R"({"book":"Genesis","chapter":1,"verses":[1],"updatedAt":"2025-03-01T12:00:00Z"})",
         rec({1}, {.updatedAt = QDateTime(QDate(2025, 3, 1), QTime(12, 0), QTimeZone::utc())})},
        {"offset",
         R"({"book":"Genesis","chapter":1,"verses":[1],"updatedAt":"2025-03-01T12:00:00.5+02:00"})",
         rec({1}, {.updatedAt = QDateTime(QDate(2025, 3, 1), QTime(10, 0, 0, 500), QTimeZone::utc())})},
    };
    for (const Case &c : cases) {
        const Result<VerseAction> action = VerseAction::fromJson(parse(c.json));
        ASSERT_TRUE(action.isOk()) << c.name << ": " << qPrintable(action.message());
        // Compares whole records, so a row also fails when a field it does not mention turns up
        // set.
        EXPECT_EQ(*action, c.expected) << c.name;
    }
}

TEST(VerseAction, RejectsRecordsThatCannotBeConverted)
{
    // Book, chapter and verses are required; the other keys may be missing or null, but a wrong
    // type refuses the whole record. The leniency has limits: "1" is accepted as a verse but not
    // as a chapter or group start, 1.0 passes but 1.5 does not, and a number as updatedAt is
    // refused although unreadable text there is not. One wrong verse or tag is enough.
    const char *cases[] = {
        R"({"chapter":1,"verses":[1]})",
        R"({"book":7,"chapter":1,"verses":[1]})",
        R"({"book":"Genesis","verses":[1]})",
        R"({"book":"Genesis","chapter":"1","verses":[1]})",
        R"({"book":"Genesis","chapter":1.5,"verses":[1]})",
        R"({"book":"Genesis","chapter":null,"verses":[1]})",
        R"({"book":"Genesis","chapter":1})",
        R"({"book":"Genesis","chapter":1,"verses":"1,2"})",
        R"({"book":"Genesis","chapter":1,"verses":["x"]})",
        R"({"book":"Genesis","chapter":1,"verses":[2.5]})",
        R"({"book":"Genesis","chapter":1,"verses":[true]})",
        R"({"book":"Genesis","chapter":1,"verses":[null]})",
        R"({"book":"Genesis","chapter":1,"verses":[1],"highlightColor":5})",
        R"({"book":"Genesis","chapter":1,"verses":[1],"isBookmarked":"true"})",
        R"({"book":"Genesis","chapter":1,"verses":[1],"note":["n"]})",
        R"({"book":"Genesis","chapter":1,"verses":[1],"tags":"Faith"})",
        R"({"book":"Genesis","chapter":1,"verses":[1],"tags":["Faith",1]})",
        R"({"book":"Genesis","chapter":1,"verses":[1],"updatedAt":20250301})",
        R"({"book":"Genesis","chapter":1,"verses":[1],"groupStartVerse":"1"})",
        R"({"book":"Genesis","chapter":1,"verses":[1],"savedVerseText":{}})",
        R"({"book":"Genesis","chapter":1,"verses":[1],"translationKey":false})",
    };
    for (const char *json : cases) {
        const Result<VerseAction> action = VerseAction::fromJson(parse(json));
        EXPECT_FALSE(action.isOk()) << json;
        // A refusal has to say why, since the caller gets no partial record to look at.
        EXPECT_FALSE(action.message().isEmpty()) << json;
    }
}
