/*
 * Saves a reading position through ReadingProgress and reads it back, both through its getters and
 * directly from the box. Each getter returns an optional, so a value that is absent or of the
 * wrong type comes back as nullopt and not as a default. Tests write the box by hand where they
 * need values that save would not produce.
 */
#include "tessarine/bible/ReadingProgress.h"
#include "tessarine/storage/BoxStore.h"
#include "tessarine/storage/KeyValueBox.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace tessarine;

class ReadingProgressTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    BoxStore store{dir.path()};
    KeyValueBox *box = store.open(QStringLiteral("reading_progress"));
    ReadingProgress progress{box};
};

TEST_F(ReadingProgressTest, EmptyBoxRestoresNothing)
{
    EXPECT_EQ(progress.getBookNameFallback(), std::nullopt);
    EXPECT_EQ(progress.getChapter(), std::nullopt);
    EXPECT_EQ(progress.getVerse(), std::nullopt);
    EXPECT_EQ(progress.getOffset(), std::nullopt);
}

TEST_F(ReadingProgressTest, SavedPositionReadsBackAndSurvivesARestart)
{
    progress.save(QStringLiteral("I Samuel"), 17, QStringLiteral("KJV"), 45, 0.25);
    EXPECT_EQ(progress.getBookNameFallback(), QStringLiteral("I Samuel"));
    EXPECT_EQ(progress.getChapter(), 17);
    EXPECT_EQ(progress.getVerse(), 45);
    EXPECT_EQ(progress.getOffset(), 0.25);
    // Canonical indexes start at 0, so the ninth book has 8. The default of -1 keeps a missing
    // value from passing as a real index.
    EXPECT_EQ(box->read(QStringLiteral("last_book_index")).toInt(-1), 8);
    EXPECT_EQ(box->read(QStringLiteral("last_translation")).toString(), QStringLiteral("KJV"));

    // The second store reads the same directory while the first is still open, so the values must
    // be on disk by now.
    store.flushAll();
    BoxStore reopened(dir.path());
    ReadingProgress again(reopened.open(QStringLiteral("reading_progress")));
    EXPECT_EQ(again.getBookNameFallback(), QStringLiteral("I Samuel"));
    EXPECT_EQ(again.getChapter(), 17);
    EXPECT_EQ(again.getVerse(), 45);
    EXPECT_EQ(again.getOffset(), 0.25);
}

TEST_F(ReadingProgressTest, UnknownBookStoresNoCanonicalIndex)
{
    // Saved first so that an index is present; the second save must overwrite it with null, or
    // Tobit would be paired with the index of I Samuel.
    progress.save(QStringLiteral("I Samuel"), 1, QStringLiteral("KJV"), 1, 0);
    progress.save(QStringLiteral("Tobit"), 2, QStringLiteral("X"), 3, 0);
    EXPECT_TRUE(box->read(QStringLiteral("last_book_index")).isNull());
    EXPECT_EQ(progress.getBookNameFallback(), QStringLiteral("Tobit"));
}

TEST_F(ReadingProgressTest, ValuesOfTheWrongTypeReadAsAbsent)
{
    // No conversion is tried: the text "3" is not taken as a chapter, and 2.5 is not rounded to a
    // verse.
    box->write(QStringLiteral("last_book_name"), 42);
    box->write(QStringLiteral("last_chapter"), QStringLiteral("3"));
    box->write(QStringLiteral("last_verse"), 2.5);
    box->write(QStringLiteral("last_offset"), 1);  // an integer offset is still a number
    EXPECT_EQ(progress.getBookNameFallback(), std::nullopt);
    EXPECT_EQ(progress.getChapter(), std::nullopt);
    EXPECT_EQ(progress.getVerse(), std::nullopt);
    EXPECT_EQ(progress.getOffset(), 1.0);
}
