/*
 * Exercises the bookmark, highlight and note lists against a real on-disk store and a Bible
 * database, from stored record to shown row. Records go into a VerseActionProvider; an
 * AnnotationsLogic built for one kind filters, sorts and renders them into its list model, and the
 * tests read that model back as reference strings. Edits travel the other way, through the logic
 * or a TagPickerLogic into the provider, whose notifications then update the lists that are open.
 * Because the default order is newest first, the order in which a test adds its records decides
 * the order it expects. The two tests at the end need no fixture and check how stored colours and
 * saved text are turned into display form.
 */
#include "ShippedKjvTest.h"
#include "TestSupport.h"

#include "tessarine/annotations/VerseActionProvider.h"
#include "tessarine/app/AnnotationListModel.h"
#include "tessarine/app/AnnotationsLogic.h"
#include "tessarine/app/TagPickerLogic.h"
#include "tessarine/bible/BibleDatabase.h"
#include "tessarine/storage/BoxStore.h"
#include "tessarine/storage/KeyValueBox.h"
#include "tessarine/util/Log.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <ostream>

// GoogleTest finds PrintTo through the namespace of the argument type, so this overload has to sit
// beside QString in the global namespace rather than in the anonymous one below. With it a failed
// comparison prints readable text, also for the strings inside a QStringList.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace tessarine;
using tessarine::testing::waitUntil;
using Kind = AnnotationsLogic::Kind;
using Fields = VerseAction::Fields;

namespace {

// Handed to each AnnotationsLogic by make() and expected as the last line of copied text.
const QString kSite = QStringLiteral("https://tessarine.example");

// Serves as more than a failure label: the rows' kind field must equal these words, and the
// expected hint of an empty list is built from them by adding an "s".
const char *kindName(Kind kind)
{
    return kind == Kind::Bookmark ? "bookmark" : kind == Kind::Highlight ? "highlight" : "note";
}

} // namespace

// Every test gets an empty annotation store of its own over the one shipped
// KJV database of the suite.
class AnnotationsTest : public tessarine::testing::ShippedKjvTest
{
protected:
    // Stores a record as the reader's actions would leave it.
    void add(const QString &book, int chapter, QList<int> verses, Fields fields)
    {
        // Call order matters: a record added later counts as newer and is expected nearer the top
        // of a list in default order.
        actions.updateAction(VerseAction(book, chapter, std::move(verses), std::move(fields)));
    }

    // Several lists may be open over the same provider at once, as the group deletion test does.
    // The logic holds a pointer to the fixture's provider, so it must not outlive the test body.
    std::unique_ptr<AnnotationsLogic> make(Kind kind)
    {
        return std::make_unique<AnnotationsLogic>(&actions, s_db, kSite, kind);
    }

    // The stored record of exactly these verses (not the reader's merged view).
    std::optional<VerseAction> stored(const QString &book, int chapter, const QList<int> &verses) const
    {
        // The verse list is compared as a whole, so a record for verses 3, 4 and 5 is not found by
        // asking for verse 3 alone. That lets a test tell a group record from the single-verse
        // records that may replace it.
        for (const auto &[key, action] : actions.actions()) {
            if (action.book() == book && action.chapter() == chapter && action.verses() == verses)
                return action;
        }
        return std::nullopt;
    }

    // Keeps the model's row order, so comparing the result with a list checks filtering and
    // sorting together.
    static QStringList shown(const AnnotationsLogic &logic)
    {
        QStringList refs;
        for (const AnnotationRow &row : logic.model()->rows())
            refs << row.reference;
        return refs;
    }

    // The row showing reference, -1 when it is not listed.
    static int rowOf(const AnnotationsLogic &logic, const QString &reference)
    {
        return int(shown(logic).indexOf(reference));
    }


    // Declaration order is needed here: the store opens inside the directory and the provider
    // works on a box opened from the store. Destruction runs in reverse, so the directory is
    // removed last.
    QTemporaryDir dir;
    BoxStore store{dir.path()};
    VerseActionProvider actions{store.open(QStringLiteral("verse_actions")), s_db};
};

// One record per kind, one carrying the three of them and one carrying only empty values plus a
// tag show that a list is chosen by content, not by the mere presence of a field.
TEST_F(AnnotationsTest, EachKindListsOnlyRecordsThatCarryIt)
{
    add("Genesis", 1, {1}, {.isBookmarked = true});
    add("Genesis", 1, {2}, {.highlightColor = QStringLiteral("#03c93e")});
    add("Genesis", 1, {3}, {.note = QStringLiteral("light")});
    // Designated initializers must follow the declaration order of Fields, which is why the colour
    // comes before the bookmark flag and the note here and in the other tests.
    add("Genesis", 1, {4}, {.highlightColor = QStringLiteral("#03c93e"), .isBookmarked = true, .note = QStringLiteral("all")});
    // Present but empty or false: none of these is a bookmark, highlight or note.
    add("Genesis", 1, {5}, {.highlightColor = QString(), .isBookmarked = false, .note = QString(),
                            .tags = QStringList{QStringLiteral("kept")}});
    const struct
    {
        Kind kind;
        QStringList expected;
    } cases[] = {
        {Kind::Bookmark, {"Genesis 1:4", "Genesis 1:1"}},
        {Kind::Highlight, {"Genesis 1:4", "Genesis 1:2"}},
        {Kind::Note, {"Genesis 1:4", "Genesis 1:3"}},
    };
    for (const auto &c : cases) {
        auto logic = make(c.kind);
        EXPECT_EQ(shown(*logic), c.expected) << kindName(c.kind);
        for (const AnnotationRow &row : logic->model()->rows())
            EXPECT_EQ(row.kind, QString::fromLatin1(kindName(c.kind)));
    }
}

// The table pins down which texts each kind searches. Reference and tags count on each list, note
// text only on the notes list, and the verse wording from the database only on bookmarks and
// highlights.
TEST_F(AnnotationsTest, QueryMatchesReferenceNumbersSavedTextNotesTagsAndVisibleText)
{
    // Gives a record a colour and a bookmark on top of its note, so it belongs to the three lists
    // at once. A difference between two cases then comes from the search rules of the kind and not
    // from which records it holds.
    const auto all = [](Fields f) {
        f.highlightColor = QStringLiteral("#ff0000");
        f.isBookmarked = true;
        return f;
    };
    add("Romans", 16, {1}, all({.note = QStringLiteral("greetings")}));
    add("John", 3, {16}, all({.note = QStringLiteral("so loved")}));
    add("Psalms", 119, {116}, all({.note = QStringLiteral("uphold me")}));
    add("Psalms", 61, {2}, all({.note = QStringLiteral("the rock"), .tags = QStringList{QStringLiteral("Refuge")}}));
    add("Ruth", 1, {16, 17},
        all({.note = QStringLiteral("loyalty"), .savedVerseText = QStringLiteral("whither thou goest{H3212}, I will go")}));
    // No saved text at all: only the database knows what these verses say.
    add("John", 11, {35}, all({.note = QStringLiteral("shortest verse")}));
    // The note is shorter than the query "orpah kissed her", so that case has to be answered from
    // the verse text and not from the note. The translation key is also what puts "(KJV)" behind
    // the reference.
    add("Ruth", 1, {14}, all({.note = QStringLiteral("Orpah kissed"), .translationKey = QStringLiteral("KJV")}));

    const struct
    {
        const char *name;
        Kind kind;
        const char *query;
        // For "16" the four hits come from different places: chapter 16 in Romans 16:1, verse 16
        // in John 3:16, the digits inside 116 in Psalms 119:116, and the group reference Ruth
        // 1:16,17(16-17). Psalms 61:2 has the digits reversed and stays out.
        QStringList expected; // newest first
    } cases[] = {
        {"16: chapter, verse, and 116", Kind::Note, "16", {"Ruth 1:16,17(16-17)", "Psalms 119:116", "John 3:16", "Romans 16:1"}},
        {"upper case is lowered", Kind::Bookmark, "JOHN", {"John 11:35", "John 3:16"}},
        {"part of a book name", Kind::Highlight, "sal", {"Psalms 61:2", "Psalms 119:116"}},
        {"saved text, markup and all", Kind::Bookmark, "goest{h3212}", {"Ruth 1:16,17(16-17)"}},
        {"note text on the notes list", Kind::Note, "greetings", {"Romans 16:1"}},
        {"note text elsewhere", Kind::Highlight, "greetings", {}},
        {"a tag, any case", Kind::Highlight, "refuge", {"Psalms 61:2"}},
        {"a tag on the notes list", Kind::Note, "efu", {"Psalms 61:2"}},
        {"visible verse text on bookmarks", Kind::Bookmark, "jesus wept", {"John 11:35"}},
        {"visible verse text on highlights", Kind::Highlight, "wept", {"Ruth 1:14 (KJV)", "John 11:35"}},
        {"visible text has no Strong's tags", Kind::Highlight, "g1145", {}},
        {"visible text has no italic markers", Kind::Bookmark, "leave thee, or to return", {"Ruth 1:16,17(16-17)"}},
        {"a group reads all its verses", Kind::Highlight, "death part thee", {"Ruth 1:16,17(16-17)"}},
        {"record's own translation", Kind::Bookmark, "orpah kissed her", {"Ruth 1:14 (KJV)"}},
        {"the notes list reads no verse text", Kind::Note, "wept", {}},
        {"leading space is kept", Kind::Note, " loved", {"John 3:16"}},
        {"nothing matches", Kind::Bookmark, "zebulunite", {}},
    };
    // One logic runs through the whole table, so the cases also check that switching kind and
    // query on a live list leaves nothing behind from the case before.
    auto logic = make(Kind::Bookmark);
    for (const auto &c : cases) {
        logic->setKind(c.kind);
        // The query is passed exactly as typed. It is lowered before matching but not trimmed,
        // which is why " loved" with its leading space finds "so loved" in John 3:16.
        logic->setQuery(QString::fromUtf8(c.query));
        EXPECT_EQ(shown(*logic), c.expected) << c.name;
    }
    // An empty query means no filter, so the seven bookmarked records come back.
    logic->setQuery(QString());
    EXPECT_EQ(logic->model()->count(), 7) << "clearing the query shows every record again";
}

// The four records differ only in their tags: an exact match, the same word in another case, a
// longer word starting with it, and none at all. Unlike the text query, the tag filter compares
// case and whole word.
TEST_F(AnnotationsTest, TagFilterKeepsExactTagsAndSparesUntaggedBookmarks)
{
    const QString faith = QStringLiteral("faith");
    add("Hebrews", 11, {1}, {.highlightColor = QStringLiteral("#ff0000"), .isBookmarked = true,
                             .note = QStringLiteral("n"), .tags = QStringList{faith, QStringLiteral("hope")}});
    add("Hebrews", 11, {6}, {.highlightColor = QStringLiteral("#ff0000"), .isBookmarked = true,
                             .note = QStringLiteral("n"), .tags = QStringList{QStringLiteral("Faith")}});
    add("Hebrews", 11, {7}, {.highlightColor = QStringLiteral("#ff0000"), .isBookmarked = true,
                             .note = QStringLiteral("n"), .tags = QStringList{QStringLiteral("faithful")}});
    add("Hebrews", 11, {8}, {.highlightColor = QStringLiteral("#ff0000"), .isBookmarked = true,
                             .note = QStringLiteral("n")});
    const struct
    {
        Kind kind;
        QString filter;
        QStringList expected;
    } cases[] = {
        {Kind::Note, faith, {"Hebrews 11:1"}},
        {Kind::Highlight, faith, {"Hebrews 11:1"}},
        {Kind::Highlight, QStringLiteral("Faith"), {"Hebrews 11:6"}},
        {Kind::Note, QStringLiteral("nobody"), {}},
        // Tagged bookmarks are narrowed; the untagged one stays, as the
        // bookmarks list always showed it.
        {Kind::Bookmark, faith, {"Hebrews 11:8", "Hebrews 11:1"}},
        {Kind::Bookmark, QStringLiteral("nobody"), {"Hebrews 11:8"}},
        {Kind::Note, QString(), {"Hebrews 11:8", "Hebrews 11:7", "Hebrews 11:6", "Hebrews 11:1"}},
    };
    for (const auto &c : cases) {
        // A new logic for each case starts with no filter set, so a case does not depend on the
        // one before it.
        auto logic = make(c.kind);
        logic->setTagFilter(c.filter);
        EXPECT_EQ(shown(*logic), c.expected) << kindName(c.kind) << " " << c.filter.toStdString();
    }
}

// Toggling the tag that is already the filter clears it, which is how one chip both narrows the
// list and restores it.
TEST_F(AnnotationsTest, TappingAChipTwiceFiltersThenShowsAll)
{
    add("Hebrews", 11, {1}, {.note = QStringLiteral("n"), .tags = QStringList{QStringLiteral("faith")}});
    add("Hebrews", 11, {2}, {.note = QStringLiteral("n")});
    auto logic = make(Kind::Note);
    int changes = 0;
    QObject::connect(logic.get(), &AnnotationsLogic::tagFilterChanged, [&] { ++changes; });

    logic->toggleTagFilter(QStringLiteral("faith"));
    EXPECT_EQ(logic->tagFilter(), QStringLiteral("faith"));
    EXPECT_EQ(shown(*logic), QStringList{"Hebrews 11:1"});
    logic->toggleTagFilter(QStringLiteral("faith"));
    EXPECT_EQ(logic->tagFilter(), QString());
    EXPECT_EQ(logic->model()->count(), 2);
    // The filter is already empty after the second toggle, so this call must not emit. The count
    // stays at 2: one for setting the filter and one for clearing it.
    logic->setTagFilter(QString());
    EXPECT_EQ(changes, 2) << "setting the same filter again announces nothing";
}

// The insertion order is deliberately neither canonical nor its reverse, so neither sort can pass
// by accident.
TEST_F(AnnotationsTest, DefaultIsNewestFirstAndByReferenceRunsFromGenesis)
{
    const Fields note{.note = QStringLiteral("n")};
    add("John", 3, {16}, note);
    add("Genesis", 2, {7}, note);
    add("Revelation", 22, {21}, note);
    add("Genesis", 1, {27}, note);
    add("Genesis", 1, {3, 4, 5}, note);
    // Without a place in the canon this book cannot be ranked by reference, and it is expected
    // after Revelation instead of being dropped.
    add("Atlantis", 1, {1}, note); // no canonical book
    add("I Samuel", 3, {10}, note);
    add("Genesis", 1, {1}, note);

    auto logic = make(Kind::Note);
    // Exactly the reverse of the order in which the records were added above.
    EXPECT_EQ(shown(*logic), (QStringList{"Genesis 1:1", "I Samuel 3:10", "Atlantis 1:1", "Genesis 1:3,4,5(3-5)",
                                          "Genesis 1:27", "Revelation 22:21", "Genesis 2:7", "John 3:16"}));
    logic->setSort(QStringLiteral("By reference"));
    EXPECT_EQ(logic->sort(), QStringLiteral("By reference"));
    // Chapters and verses are compared as numbers: 1:3 comes before 1:27, where a text sort would
    // reverse them. The group 3,4,5 takes the place of its first verse.
    EXPECT_EQ(shown(*logic), (QStringList{"Genesis 1:1", "Genesis 1:3,4,5(3-5)", "Genesis 1:27", "Genesis 2:7",
                                          "I Samuel 3:10", "John 3:16", "Revelation 22:21", "Atlantis 1:1"}));
    logic->setSort(QStringLiteral("Alphabetical"));
    EXPECT_EQ(logic->sort(), QStringLiteral("By reference")) << "an unknown option changes nothing";
    // Returning to the default order must restore newest first, so the last record added leads and
    // the first one added, John 3:16, ends the list.
    logic->setSort(QStringLiteral("Default"));
    EXPECT_EQ(shown(*logic).first(), QStringLiteral("Genesis 1:1"));
    EXPECT_EQ(shown(*logic).last(), QStringLiteral("John 3:16"));
}

// The list is opened before anything is stored, so it has to pick up each note from the provider's
// notifications instead of reading a finished store.
TEST_F(AnnotationsTest, ThreeNotesAddedInTurnShowTheThirdFirst)
{
    auto logic = make(Kind::Note);
    for (int verse : {1, 2, 3})
        actions.applyNoteToVerse(QStringLiteral("Mark"), 1, verse, QStringLiteral("note %1").arg(verse));
    QStringList notes;
    for (const AnnotationRow &row : logic->model()->rows())
        notes << row.note;
    EXPECT_EQ(notes, (QStringList{"note 3", "note 2", "note 1"}));
}

// Verse 1 is tagged "one" and verses 2 and 3 "rest", so each filter leaves a known count. The
// wording depends on that count: plural from two upwards, singular at one, and no number at all at
// zero.
TEST_F(AnnotationsTest, HintCountsWhatTheFiltersLeave)
{
    for (int verse = 1; verse <= 3; ++verse)
        add("Mark", 1, {verse}, {.isBookmarked = true, .note = QStringLiteral("n%1").arg(verse),
                                  .tags = QStringList{verse == 1 ? QStringLiteral("one") : QStringLiteral("rest")}});
    const struct
    {
        Kind kind;
        const char *query;
        const char *tag;
        const char *hint;
        bool empty;
    } cases[] = {
        {Kind::Note, "", "", "Search 3 notes", false},
        {Kind::Note, "n2", "", "Search 1 note", false},
        {Kind::Note, "", "rest", "Search 2 notes", false},
        {Kind::Note, "", "one", "Search 1 note", false},
        {Kind::Note, "nothing", "", "Search notes", true},
        {Kind::Bookmark, "", "", "Search 3 bookmarks", false},
        {Kind::Bookmark, "mark", "", "Search 3 bookmarks", false},
        {Kind::Bookmark, "", "one", "Search 1 bookmark", false},
        {Kind::Highlight, "", "", "Search highlights", true},
    };
    for (const auto &c : cases) {
        auto logic = make(c.kind);
        logic->setQuery(QString::fromUtf8(c.query));
        logic->setTagFilter(QString::fromUtf8(c.tag));
        EXPECT_EQ(logic->hint(), QString::fromUtf8(c.hint)) << kindName(c.kind) << " '" << c.query << "' " << c.tag;
        // Empty refers to the filtered rows, not to the store: the query "nothing" makes the list
        // empty although three notes exist.
        EXPECT_EQ(logic->empty(), c.empty) << kindName(c.kind) << " '" << c.query << "' " << c.tag;
    }
}

// Runs on a store without records and fixes the texts for each kind. The hint here is the form
// without a number, since there is nothing to count.
TEST_F(AnnotationsTest, EmptyStateNamesTheKind)
{
    const struct
    {
        Kind kind;
        QString title;
        QString message;
    } cases[] = {
        {Kind::Bookmark, QStringLiteral("No Bookmarks Yet"),
         QStringLiteral("Bookmarks are a great way to save the portions of scripture that you want to revisit later. "
                        "Add some, and they’ll show up here.")},
        {Kind::Highlight, QStringLiteral("No Highlights Yet"),
         QStringLiteral("Tap on a verse and choose a color to highlight it.")},
        {Kind::Note, QStringLiteral("No Notes Yet"),
         QStringLiteral("Add personal reflections — they’ll appear here instantly.")},
    };
    for (const auto &c : cases) {
        auto logic = make(c.kind);
        EXPECT_TRUE(logic->empty());
        EXPECT_EQ(logic->hint(), QStringLiteral("Search %1s").arg(QString::fromLatin1(kindName(c.kind))));
        EXPECT_EQ(logic->emptyTitle(), c.title);
        EXPECT_EQ(logic->emptyMessage(), c.message);
    }
}

// A record may serve the three lists at once, so deleting a row has to clear just the field behind
// that list. The flags in the table say what must still be there afterwards.
TEST_F(AnnotationsTest, DeletingRemovesOnlyThisKindFromTheRecord)
{
    const struct
    {
        Kind kind;
        bool bookmark;
        bool highlight;
        bool note;
    } cases[] = {
        {Kind::Bookmark, false, true, true},
        {Kind::Highlight, true, false, true},
        {Kind::Note, true, true, false},
    };
    for (const auto &c : cases) {
        // The fixture lives for the whole loop, so the record stripped by the previous case has to
        // go before the same two are added again.
        actions.clearAllActions();
        add("Psalms", 23, {1}, {.highlightColor = QStringLiteral("#03c93e"), .isBookmarked = true,
                                .note = QStringLiteral("shepherd"), .tags = QStringList{QStringLiteral("comfort")}});
        add("Psalms", 23, {2}, {.highlightColor = QStringLiteral("#03c93e"), .isBookmarked = true,
                                .note = QStringLiteral("pastures")});
        auto logic = make(c.kind);
        // Count the model's signals, to prove that the row leaves by a single removal and the
        // model is not reset for it.
        int removed = 0, resets = 0;
        QObject::connect(logic->model(), &QAbstractItemModel::rowsRemoved, [&] { ++removed; });
        QObject::connect(logic->model(), &QAbstractItemModel::modelReset, [&] { ++resets; });

        // The row is looked up because Psalms 23:2 was added later and stands above it. If the
        // reference were not listed, rowOf would give -1 and deleteRow would return false.
        ASSERT_TRUE(logic->deleteRow(rowOf(*logic, QStringLiteral("Psalms 23:1")))) << kindName(c.kind);
        EXPECT_EQ(shown(*logic), QStringList{"Psalms 23:2"}) << kindName(c.kind);
        EXPECT_EQ(removed, 1) << kindName(c.kind);
        EXPECT_EQ(resets, 0) << kindName(c.kind);

        const auto left = stored(QStringLiteral("Psalms"), 23, {1});
        ASSERT_TRUE(left.has_value()) << kindName(c.kind);
        EXPECT_EQ(left->hasBookmark(), c.bookmark) << kindName(c.kind);
        EXPECT_EQ(left->hasHighlight(), c.highlight) << kindName(c.kind);
        EXPECT_EQ(left->hasNote(), c.note) << kindName(c.kind);
        // Tags belong to the record and not to one kind, so they survive the deletion whichever
        // list it came from.
        EXPECT_EQ(left->tags(), QStringList{QStringLiteral("comfort")}) << kindName(c.kind);
        const auto untouched = stored(QStringLiteral("Psalms"), 23, {2});
        ASSERT_TRUE(untouched.has_value());
        EXPECT_TRUE(untouched->hasBookmark() && untouched->hasHighlight() && untouched->hasNote()) << kindName(c.kind);
    }
}

// One stored record covers three verses here. Deleting its note must reach each verse, yet the
// record has to stay whole for the sake of its bookmark.
TEST_F(AnnotationsTest, DeletingAGroupNoteClearsEveryVerseAndKeepsItsBookmark)
{
    add("Romans", 8, {3, 4, 5}, {.isBookmarked = true, .note = QStringLiteral("law"),
                                 .translationKey = QStringLiteral("KJV")});
    auto notes = make(Kind::Note);
    auto bookmarks = make(Kind::Bookmark);
    ASSERT_EQ(shown(*notes), QStringList{"Romans 8:3,4,5(3-5) (KJV)"});

    // Counts how often the notes list is worked out anew. Clearing three verses must be gathered
    // into one update, or the list would pass through half-deleted states.
    int derived = 0;
    QObject::connect(notes.get(), &AnnotationsLogic::rowsChanged, [&] { ++derived; });
    ASSERT_TRUE(notes->deleteRow(0));
    EXPECT_TRUE(notes->empty());
    EXPECT_EQ(derived, 1) << "three verse removals, one derivation";
    // The other open list is checked on the same store: the group still shows as one row and has
    // not been split into three.
    EXPECT_EQ(shown(*bookmarks), QStringList{"Romans 8:3,4,5(3-5) (KJV)"});
    for (int verse : {3, 4, 5})
        EXPECT_FALSE(actions.getActionForVerse(QStringLiteral("Romans"), 8, verse)->hasNote()) << verse;
    EXPECT_TRUE(stored(QStringLiteral("Romans"), 8, {3, 4, 5}).has_value()) << "the group keeps its bookmark";
    // Row numbers outside the list, here 0 on an empty list and -1 below, are refused with false.
    EXPECT_FALSE(notes->deleteRow(0)) << "no row left";
    EXPECT_FALSE(bookmarks->deleteRow(-1));
}

// Copied text consists of reference, verse and site with blank lines between them, and the note
// appears only when copying from the notes list.
TEST_F(AnnotationsTest, CopiedTextIsReferenceVerseNoteAndSite)
{
    // Carries a Strong's number, italic markers and a double hyphen. The copied form drops the
    // first two and turns the hyphens into one long dash, as the verse string below shows.
    const QString saved = QStringLiteral("For what the law{G3551} could not do, <FI>in<Fi> that it was weak--");
    add("Romans", 8, {3, 4, 5}, {.highlightColor = QStringLiteral("#ff0000"), .note = QStringLiteral("Grace"),
                                 .savedVerseText = saved, .translationKey = QStringLiteral("KJV")});
    // The empty note keeps this record off the notes list. With no saved text the verse part stays
    // blank, so the separators before and after it meet as four line breaks; the wording is not
    // fetched from the database.
    add("John", 11, {35}, {.highlightColor = QStringLiteral("#ff0000"), .note = QString()});
    const QString verse = QStringLiteral("For what the law could not do, in that it was weak—");
    const struct
    {
        const char *name;
        Kind kind;
        QString reference;
        QString expected;
    } cases[] = {
        {"note", Kind::Note, QStringLiteral("Romans 8:3,4,5(3-5) (KJV)"),
         QStringLiteral("Romans 8:3,4,5(3-5) (KJV)\n\n") + verse + QStringLiteral("\n\nNote: Grace\n\n") + kSite},
        {"highlight leaves the note out", Kind::Highlight, QStringLiteral("Romans 8:3,4,5(3-5) (KJV)"),
         QStringLiteral("Romans 8:3,4,5(3-5) (KJV)\n\n") + verse + QStringLiteral("\n\n") + kSite},
        {"no saved text", Kind::Highlight, QStringLiteral("John 11:35"),
         QStringLiteral("John 11:35\n\n\n\n") + kSite},
    };
    for (const auto &c : cases) {
        auto logic = make(c.kind);
        QStringList clipboard;
        // The logic only requests the clipboard write through this signal. The text must match the
        // return value and be sent once.
        QObject::connect(logic.get(), &AnnotationsLogic::clipboardRequested, [&](const QString &t) { clipboard << t; });
        const int row = rowOf(*logic, c.reference);
        ASSERT_GE(row, 0) << c.name;
        EXPECT_EQ(logic->copyText(row), c.expected) << c.name;
        EXPECT_EQ(clipboard, QStringList{c.expected}) << c.name;
    }
    auto logic = make(Kind::Note);
    // The notes list holds a single row, so row 5 does not exist and the result is an empty
    // string.
    EXPECT_EQ(logic->copyText(5), QString());
}

// Reads the row through the model's role names, the same way a view binds to it, so a renamed role
// shows up here.
TEST_F(AnnotationsTest, RowsCarryWhatTheCardsShow)
{
    add("Ruth", 1, {16, 17}, {.highlightColor = QStringLiteral("#03c93e"),
                              .tags = QStringList{QStringLiteral("loyalty"), QStringLiteral("family")},
                              .savedVerseText = QStringLiteral(" whither{H3212} thou <FI>goest<Fi>--I will go "),
                              .translationKey = QStringLiteral("KJV")});
    auto logic = make(Kind::Highlight);
    const AnnotationListModel *model = logic->model();
    ASSERT_EQ(model->rowCount(), 1);
    const QModelIndex at = model->index(0);
    const auto role = [&](const char *name) {
        // QHash::key searches by value and so turns a role name back into its number. For an
        // unknown name it returns 0, which is Qt::DisplayRole, so a misspelt name leads to the
        // wrong data and not to an error.
        return model->data(at, model->roleNames().key(name));
    };
    EXPECT_EQ(role("reference").toString(), QStringLiteral("Ruth 1:16,17(16-17) (KJV)"));
    EXPECT_EQ(role("kind").toString(), QStringLiteral("highlight"));
    EXPECT_EQ(role("highlightColor").toString(), QStringLiteral("#03c93e"));
    EXPECT_EQ(role("note").toString(), QString());
    EXPECT_EQ(role("tags").toStringList(), (QStringList{"loyalty", "family"}));
    // Card text is trimmed, loses the Strong's number and gets a long dash for the double hyphen,
    // but unlike copied text it keeps the italic markers, which richText turns into italics.
    EXPECT_EQ(role("verseText").toString(), QStringLiteral("whither thou <FI>goest<Fi>—I will go"));
    EXPECT_EQ(role("book").toString(), QStringLiteral("Ruth"));
    EXPECT_EQ(role("chapter").toInt(), 1);
    EXPECT_EQ(role("verses").toList(), (QVariantList{16, 17}));
    // The key must be the store's own, because editing, tagging and the tag picker find the record
    // by it.
    EXPECT_EQ(role("key").toString(), actions.actions().first().first);
}

// Checks which model signals follow a store change, a new order and a new query. A reset would
// make a view rebuild its rows, so the test ends by requiring that none happened.
TEST_F(AnnotationsTest, StoreChangesRedrawOnlyWhatChanged)
{
    add("Mark", 1, {1}, {.note = QStringLiteral("first")});
    add("Mark", 1, {2}, {.note = QStringLiteral("second")});
    auto logic = make(Kind::Note);
    int resets = 0, inserted = 0;
    QList<int> changedRows;
    QObject::connect(logic->model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(logic->model(), &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
    // Only the first row of each changed range is recorded, so the expected lists below hold one
    // start row per signal.
    QObject::connect(logic->model(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex &from, const QModelIndex &) { changedRows << from.row(); });

    // Stored under its own key, the record keeps its place in the store.
    actions.updateAction(VerseAction(QStringLiteral("Mark"), 1, {1}, {.note = QStringLiteral("edited")}));
    // Mark 1:1 is the older of the two notes and therefore stands in row 1. An edit must neither
    // move it to the top nor touch row 0.
    EXPECT_EQ(changedRows, QList<int>{1});
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(logic->model()->rows().at(1).note, QStringLiteral("edited"));

    actions.toggleVerseSelection(QStringLiteral("Mark"), 1, 1); // notifies, changes no record
    EXPECT_EQ(changedRows, QList<int>{1});
    EXPECT_EQ(resets, 0);

    actions.applyNoteToVerse(QStringLiteral("Mark"), 1, 3, QStringLiteral("third"));
    EXPECT_EQ(shown(*logic), (QStringList{"Mark 1:3 (KJV)", "Mark 1:2", "Mark 1:1"}));
    // At this step either signal is accepted for the new row. The checks at the end settle it: no
    // resets, so this was an insertion.
    EXPECT_EQ(resets + inserted, 1);

    // A new order or query changes the built rows in place and trims or
    // extends the end: the view never rebuilds its delegates for it.
    int removedFrom = -1, removedTo = -1;
    QObject::connect(logic->model(), &QAbstractItemModel::rowsRemoved, [&](const QModelIndex &, int from, int to) {
        removedFrom = from;
        removedTo = to;
    });
    // Forgets the earlier edit, so what follows belongs to the new sort order alone.
    changedRows.clear();
    logic->setSort(QStringLiteral("By reference"));
    EXPECT_EQ(shown(*logic), (QStringList{"Mark 1:1", "Mark 1:2", "Mark 1:3 (KJV)"}));
    // The order turns from 3, 2, 1 to 1, 2, 3. That arrives as one change signal starting at row
    // 0, with no rows removed or inserted.
    EXPECT_EQ(changedRows, QList<int>{0});
    logic->setQuery(QStringLiteral("third"));
    EXPECT_EQ(shown(*logic), QStringList{"Mark 1:3 (KJV)"});
    // Row 0 is rewritten to show the match and the two surplus rows 1 to 2 are cut from the end,
    // although the match itself stood in the last row before.
    EXPECT_EQ(std::pair(removedFrom, removedTo), std::pair(1, 2));
    logic->setQuery(QString());
    EXPECT_EQ(logic->model()->count(), 3);
    EXPECT_EQ(resets, 0);
    // One insertion for the third note and one for clearing the query, which brings two rows back
    // in a single signal.
    EXPECT_EQ(inserted, 2);
}

// The set of global tags is joined with tags from records of the list's own kind. "hope" occurs in
// both and is listed once, the tag of the pure bookmark is missing from the notes list, and
// sorting ignores case, putting "Faith" between "alpha" and "hope".
TEST_F(AnnotationsTest, AvailableTagsJoinGlobalAndRecordTagsSorted)
{
    actions.addGlobalTag(QStringLiteral("hope"));
    actions.addGlobalTag(QStringLiteral("Faith"));
    add("Mark", 1, {1}, {.note = QStringLiteral("n"), .tags = QStringList{QStringLiteral("alpha"), QStringLiteral("hope")}});
    add("Mark", 1, {2}, {.isBookmarked = true, .tags = QStringList{QStringLiteral("bookmark only")}});
    auto logic = make(Kind::Note);
    EXPECT_EQ(logic->availableTags(), (QStringList{"alpha", "Faith", "hope"}));
}

// Over the synchronous limit the work moves to a worker; however the
// keystrokes race, only the latest query's rows are ever shown.
TEST_F(AnnotationsTest, LargeStoreFiltersOffTheGuiThreadAndKeepsOnlyTheLatest)
{
    QList<VerseActionProvider::Entry> entries;
    for (int i = 0; i < AnnotationsLogic::kSynchronousLimit + 100; ++i) {
        // Twenty verses go into each chapter. The last record, shown first, is expected as Psalms
        // 30:20, which is i = 599: chapter 1 + 599 / 20 = 30 and verse 1 + 599 % 20 = 20. That
        // expectation therefore holds only while the limit is 500.
        const int chapter = 1 + i / 20, verse = 1 + i % 20;
        VerseAction a(QStringLiteral("Psalms"), chapter, {verse},
                      {.isBookmarked = true, .savedVerseText = QStringLiteral("verse %1").arg(i)});
        entries.append({QStringLiteral("Psalms|%1|%2").arg(chapter).arg(verse), a});
    }
    actions.importActions(entries);
    auto logic = make(Kind::Bookmark);
    // Construction alone starts the first derivation, so the list is busy before any query is set.
    ASSERT_TRUE(logic->busy());
    ASSERT_TRUE(waitUntil([&] { return !logic->busy(); }, 20000));
    EXPECT_EQ(logic->model()->count(), entries.size());
    EXPECT_EQ(shown(*logic).first(), QStringLiteral("Psalms 30:20"));

    QStringList hints;
    // Notes the hint at each row update. A result from an earlier keystroke would leave an extra
    // entry here, even if the final rows were right.
    QObject::connect(logic.get(), &AnnotationsLogic::rowsChanged, [&] { hints << logic->hint(); });
    for (const char *typed : {"v", "ve", "ver", "verse 1", "verse 12", "verse 123"})
        logic->setQuery(QString::fromLatin1(typed));
    EXPECT_TRUE(logic->busy());
    ASSERT_TRUE(waitUntil([&] { return !logic->busy(); }, 20000));
    // For i = 123 the chapter is 1 + 123 / 20 = 7 and the verse 1 + 123 % 20 = 4.
    EXPECT_EQ(shown(*logic), QStringList{"Psalms 7:4"}); // record 123; no verse number or chapter holds 123
    EXPECT_EQ(hints, QStringList{"Search 1 bookmark"}) << "an older keystroke's rows reached the list";
}

namespace {

QStringList choiceNames(const TagPickerLogic &picker)
{
    return picker.choices()->names();
}

} // namespace

// Follows one picker from opening to just before Add: the search, the offer to create a tag, the
// selection and the button label. The picker works on its own selection, and the record keeps its
// stored tags throughout.
TEST_F(AnnotationsTest, TagPickerSearchesOffersCreateAndLabelsTheButton)
{
    for (const char *tag : {"Faith", "Hope", "love", "Grace"})
        actions.addGlobalTag(QString::fromUtf8(tag));
    add("Mark", 1, {1}, {.note = QStringLiteral("n"), .tags = QStringList{QStringLiteral("love")}});
    auto notes = make(Kind::Note);
    ASSERT_EQ(notes->offeredTags(), (QStringList{"Faith", "Grace", "Hope", "love"}));
    // The unique_ptr takes over the picker that tagPicker returns. It is declared after the list
    // that made it and so is destroyed first.
    std::unique_ptr<TagPickerLogic> picker(notes->tagPicker(notes->rowData(0).value("key").toString()));
    EXPECT_EQ(picker->selected(), QStringList{"love"}) << "the selection starts as the record's tags";

    struct Case { const char *typed; QStringList rows; bool create; };
    // Creating is offered when the trimmed text is not blank and equals no tag, ignoring case. "A"
    // is found inside Faith and Grace but is itself no tag, so matches and the offer can appear
    // together.
    const Case cases[] = {
        {"", {"Faith", "Grace", "Hope", "love"}, false},
        {"faith", {"Faith"}, false},       // a tag differing only in case is not created again
        {"  A ", {"Faith", "Grace"}, true}, // trimmed before matching
        {"Peace", {}, true},
        {"   ", {"Faith", "Grace", "Hope", "love"}, false},
    };
    for (const Case &c : cases) {
        picker->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(choiceNames(*picker), c.rows) << c.typed;
        EXPECT_EQ(picker->createShown(), c.create) << c.typed;
    }

    picker->setText(QStringLiteral("  Peace "));
    EXPECT_EQ(picker->createTitle(), QStringLiteral("Create \"Peace\""));
    // Creating does three things at once: it adds the tag to the global set, selects it and
    // empties the field. The offered list is not refreshed, so the new tag does not turn up among
    // the choices.
    picker->create();
    EXPECT_EQ(picker->text(), QString()) << "the field empties";
    EXPECT_EQ(picker->selected(), (QStringList{"love", "Peace"}));
    EXPECT_TRUE(actions.globalTags().contains(QStringLiteral("Peace"))) << "created tags enter the set at once";
    EXPECT_FALSE(choiceNames(*picker).contains(QStringLiteral("Peace"))) << "the offered list stays as opened";
    picker->setText(QStringLiteral("Peace"));
    picker->create();
    EXPECT_EQ(picker->selected(), (QStringList{"love", "Peace"})) << "creating a selected tag adds nothing";

    // Deselects the record's own tag and the created one, leaving nothing selected, so the label
    // has to be empty.
    picker->toggle(QStringLiteral("love"));
    picker->toggle(QStringLiteral("Peace"));
    EXPECT_EQ(picker->addLabel(), QString()) << "no button while nothing is selected";
    picker->toggle(QStringLiteral("Hope"));
    EXPECT_EQ(picker->addLabel(), QStringLiteral("Add 1 Tag"));
    picker->toggle(QStringLiteral("Faith"));
    EXPECT_EQ(picker->addLabel(), QStringLiteral("Add 2 Tags"));
    EXPECT_EQ(stored(QStringLiteral("Mark"), 1, {1})->tags(), QStringList{"love"}) << "nothing stored before Add";
}

// Deselecting a tag in the picker does not take it off the record; only removeTag does that.
// Adding merges the returned tags into the stored ones.
TEST_F(AnnotationsTest, AddingTagsKeepsTheOldOnesAndDropsCaseRepeats)
{
    actions.addGlobalTag(QStringLiteral("Faith"));
    actions.addGlobalTag(QStringLiteral("Hope"));
    add("Mark", 1, {1}, {.highlightColor = QStringLiteral("#FFEB3B"), .tags = QStringList{QStringLiteral("Faith")},
                         .savedVerseText = QStringLiteral("The beginning")});
    auto highlights = make(Kind::Highlight);
    const QString key = highlights->rowData(0).value("key").toString();
    std::unique_ptr<TagPickerLogic> picker(highlights->tagPicker(key));
    // The selection starts with the record's tags, so this first toggle switches Faith off and the
    // next one switches Hope on.
    picker->toggle(QStringLiteral("Faith")); // deselecting never detaches
    picker->toggle(QStringLiteral("Hope"));
    picker->setText(QStringLiteral("faith "));
    EXPECT_FALSE(picker->createShown());
    // Only the selection is returned. The text left in the field, "faith ", is not taken along as
    // a tag.
    const QStringList returned = picker->commit();
    EXPECT_EQ(returned, QStringList{"Hope"});
    // Of the extra entries, " FAITH " trims to a repeat of the stored Faith and does not reach the
    // record, " New " is added as "New", and the empty string is dropped.
    highlights->addTags(key, {QStringLiteral("Faith")}, returned + QStringList{QStringLiteral(" FAITH "), QStringLiteral(" New "), QString()});

    const auto record = stored(QStringLiteral("Mark"), 1, {1});
    EXPECT_EQ(record->tags(), (QStringList{"Faith", "Hope", "New"}));
    EXPECT_TRUE(record->updatedAt().has_value());
    EXPECT_EQ(record->highlightColor(), QStringLiteral("#FFEB3B")) << "the rest of the record stays";
    // The global set is compared with case, unlike the record. FAITH therefore joins it as a tag
    // of its own although the record refused it.
    EXPECT_EQ(actions.globalTags(), (QStringList{"Faith", "Hope", "FAITH", "New"}))
        << "returned tags missing from the set join it exactly as trimmed";

    highlights->removeTag(key, QStringLiteral("Hope"));
    highlights->removeTag(key, QStringLiteral("Faith"));
    highlights->removeTag(key, QStringLiteral("New"));
    highlights->removeTag(key, QStringLiteral("absent"));
    // Tags are optional, and this comparison holds only for a list that is present and empty. A
    // record that never had tags has no value instead, as the next test checks.
    EXPECT_EQ(stored(QStringLiteral("Mark"), 1, {1})->tags(), QStringList{});
    EXPECT_EQ(highlights->model()->count(), 1) << "a record losing its last tag keeps its highlight";
}

// Whether a tag is in use is decided over the whole store and not over the list the picker was
// opened from.
TEST_F(AnnotationsTest, DeletingATagFromTheSetOnlyWhenNoRecordCarriesIt)
{
    for (const char *tag : {"used", "spare"})
        actions.addGlobalTag(QString::fromUtf8(tag));
    add("Mark", 1, {1}, {.note = QStringLiteral("a")});
    // Carried by a bookmark the notes list never shows: still in use.
    add("Luke", 2, {3}, {.isBookmarked = true, .tags = QStringList{QStringLiteral("used")}});
    auto notes = make(Kind::Note);
    std::unique_ptr<TagPickerLogic> picker(notes->tagPicker(notes->rowData(0).value("key").toString()));
    EXPECT_TRUE(picker->isInUse(QStringLiteral("used")));
    EXPECT_FALSE(picker->isInUse(QStringLiteral("Used"))) << "exact comparison";
    EXPECT_FALSE(picker->isInUse(QStringLiteral("spare")));
    // Selected first, to show that removing a tag from the global set also takes it out of the
    // picker's selection.
    picker->toggle(QStringLiteral("spare"));
    picker->removeFromGlobal(QStringLiteral("spare"));
    EXPECT_EQ(picker->selected(), QStringList{});
    EXPECT_EQ(actions.globalTags(), QStringList{"used"});
    EXPECT_FALSE(stored(QStringLiteral("Mark"), 1, {1})->tags().has_value()) << "the record is untouched";
}

// Saving a note on a group writes it to each verse separately. A blank text is refused and leaves
// the note as it was, so editing cannot be used to delete.
TEST_F(AnnotationsTest, EditingAGroupNoteWritesEveryVerseAndBlankChangesNothing)
{
    add("Romans", 8, {3, 4, 5}, {.note = QStringLiteral("old"), .translationKey = QStringLiteral("KJV")});
    auto notes = make(Kind::Note);
    const QString key = notes->rowData(0).value("key").toString();
    EXPECT_EQ(notes->rowData(0).value("firstVerse").toInt(), 3);
    EXPECT_FALSE(notes->editNote(key, QStringLiteral("   ")));
    EXPECT_EQ(shown(*notes), QStringList{"Romans 8:3,4,5(3-5) (KJV)"});

    int derived = 0;
    QObject::connect(notes.get(), &AnnotationsLogic::rowsChanged, [&] { ++derived; });
    // The note is trimmed before it is stored, and the three writes are gathered into one update
    // of the list.
    EXPECT_TRUE(notes->editNote(key, QStringLiteral(" new ")));
    EXPECT_EQ(derived, 1);
    for (int verse : {3, 4, 5})
        EXPECT_EQ(actions.getActionForVerse(QStringLiteral("Romans"), 8, verse)->note(), QStringLiteral("new")) << verse;
    // The group carried nothing but its note, so no group row remains beside the three new ones.
    // In the deletion test the group stays, because there it still holds a bookmark.
    EXPECT_EQ(notes->model()->count(), 3) << "the group note became three single-verse notes";
    // A key that no record has is answered with false.
    EXPECT_FALSE(notes->editNote(QStringLiteral("gone"), QStringLiteral("x")));
}

// Valid colours come back in lower case. Text that cannot be read as a number falls back to
// #ffeb3b, while an empty string has a default of its own, #4caf50.
TEST(AnnotationColourTest, StoredTextReadsAsAnOpaqueArgbNumber)
{
    struct Case { const char *text; const char *expected; };
    const Case cases[] = {
        {"#FFEB3B", "#ffeb3b"}, {"#4caf50", "#4caf50"}, {"#zz", "#ffeb3b"}, {"red", "#ffeb3b"},
        {"", "#4caf50"}, {"#", "#000000ff"}, // "0xff" alone: blue with no alpha, as the number says
    };
    for (const Case &c : cases)
        EXPECT_EQ(AnnotationListModel::highlightColour(QString::fromLatin1(c.text)), QString::fromLatin1(c.expected)) << c.text;
}

// Only the italic markers become markup, whatever their case, and one left open is closed at the
// end of the text. Other angle brackets and ampersands are escaped, so a stored "<b>" shows as
// typed and does not turn the text bold.
TEST(AnnotationTextTest, SavedTextBecomesEscapedItalicRuns)
{
    struct Case { const char *saved; const char *rich; };
    const Case cases[] = {
        {"In the beginning", "In the beginning"},
        {"God <fi>was</fi> good", "God <i>was</i> good"},
        {"a <FI>b</Fi> c <fi>d", "a <i>b</i> c <i>d</i>"},
        {"<img src=x> & <b>bold</b>", "&lt;img src=x&gt; &amp; &lt;b&gt;bold&lt;/b&gt;"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AnnotationListModel::richText(QString::fromUtf8(c.saved)), QString::fromUtf8(c.rich)) << c.saved;
}
