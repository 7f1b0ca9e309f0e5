// The Bible text and Strong's lexicons generated at build time from the
// SWORD modules, and the converter's parsers on the inputs that broke them.

#include "OsisVerseConverter.h"
#include "TeiEntryParser.h"
#include "TestSupport.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>

using tessarine::swordconv::DictionarySource;
using tessarine::swordconv::OsisVerseConverter;
using tessarine::swordconv::TeiEntryParser;

namespace {

// Reads one generated JSON file from the bible folder of the build's assets. A file that can't be
// opened and a file that doesn't parse both come back as a null document, so the fixture can load
// everything without failing. The tests find the problem later through isObject() or isArray().
QJsonDocument readJson(const QString &relativePath)
{
    QFile file(tessarine::testing::buildAssetsDir() + QStringLiteral("/bible/") + relativePath);
    // An absent file is no error here. The null document yields an empty object and an empty
    // array, so the loops in the fixture simply run zero times.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error;
    QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    return error.error == QJsonParseError::NoError ? doc : QJsonDocument();
}

// Running total for one Strong's tag. The defaults matter: looking up a code the text doesn't use
// gives count 0 and an empty reference, which is what the occurrence test then expects of that
// lexicon entry.
struct Tally
{
    int count = 0;
    // Where the tag is met first in file order, with the book abbreviated as in the lexicons, for
    // example "Gen 1:1".
    QString first;
};

// Translates the long book names of the Bible file into the short ones that the lexicons use in
// "1st Occ". The two lists are paired by position, so both must hold the same books in the same
// order: index 21 pairs "Song of Solomon" with "Sng", and index 42 pairs "John" with "Jhn". A name
// that isn't in the table looks up as an empty string.
const QHash<QString, QString> &bookAbbreviations()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid and the lookup for each tag doesn't rebuild the table.
    static const QHash<QString, QString> table = [] {
        const QStringList names = {
            "Genesis", "Exodus", "Leviticus", "Numbers", "Deuteronomy", "Joshua", "Judges", "Ruth",
            "I Samuel", "II Samuel", "I Kings", "II Kings", "I Chronicles", "II Chronicles", "Ezra",
            "Nehemiah", "Esther", "Job", "Psalms", "Proverbs", "Ecclesiastes", "Song of Solomon",
            "Isaiah", "Jeremiah", "Lamentations", "Ezekiel", "Daniel", "Hosea", "Joel", "Amos",
            "Obadiah", "Jonah", "Micah", "Nahum", "Habakkuk", "Zephaniah", "Haggai", "Zechariah",
            "Malachi", "Matthew", "Mark", "Luke", "John", "Acts", "Romans", "I Corinthians",
            "II Corinthians", "Galatians", "Ephesians", "Philippians", "Colossians",
            "I Thessalonians", "II Thessalonians", "I Timothy", "II Timothy", "Titus", "Philemon",
            "Hebrews", "James", "I Peter", "II Peter", "I John", "II John", "III John", "Jude",
            "Revelation of John"};
        const QStringList abbreviations = {
            "Gen", "Exo", "Lev", "Num", "Deu", "Jos", "Jdg", "Rth", "1Sa", "2Sa", "1Ki", "2Ki", "1Ch",
            "2Ch", "Ezr", "Neh", "Est", "Job", "Psa", "Pro", "Ecc", "Sng", "Isa", "Jer", "Lam", "Eze",
            "Dan", "Hos", "Joe", "Amo", "Oba", "Jon", "Mic", "Nah", "Hab", "Zep", "Hag", "Zec", "Mal",
            "Mat", "Mar", "Luk", "Jhn", "Act", "Rom", "1Co", "2Co", "Gal", "Eph", "Phl", "Col", "1Th",
            "2Th", "1Ti", "2Ti", "Tit", "Phm", "Heb", "Jas", "1Pe", "2Pe", "1Jo", "2Jo", "3Jo", "Jde",
            "Rev"};
        QHash<QString, QString> t;
        // Only the length of the first list bounds the loop. An abbreviation list that was shorter
        // would be indexed past its end, and an entry added to just one list in the middle would
        // shift the pairs after it.
        for (qsizetype i = 0; i < names.size(); ++i)
            t.insert(names[i], abbreviations[i]);
        return t;
    }();
    return table;
}

// Loads the Bible and both lexicons once for all tests of the suite and derives two indexes from
// the Bible text: the text by reference, and the tag totals. The tests treat this shared data as
// read only, so they can run in any order or alone.
class ShippedAssetsTest : public ::testing::Test
{
protected:
    // GoogleTest calls this once, before the first test of the suite. It makes no assertions: the
    // tests check the documents and totals themselves.
    static void SetUpTestSuite()
    {
        s_bible = std::make_unique<QJsonDocument>(readJson(QStringLiteral("kjv_strongs.json")));
        s_hebrew = std::make_unique<QJsonDocument>(readJson(QStringLiteral("lexicons/Hebrew_Lexicon.json")));
        s_greek = std::make_unique<QJsonDocument>(readJson(QStringLiteral("lexicons/Greek_Lexicon.json")));
        s_text = std::make_unique<QHash<QString, QString>>();
        s_tags = std::make_unique<QHash<QString, Tally>>();
        // Captures the code without its braces, so "God{H430}" is counted under "H430". Leading
        // zeros are accepted here on purpose of counting: "{H0430}" would be filed as "H0430",
        // which matches no lexicon number and so shows up as unresolved.
        static const QRegularExpression tag(QStringLiteral("\\{([HG][0-9]+)\\}"));
        // Walks the verses in file order, which is what makes the first use recorded below the
        // earliest one in the text.
        for (const QJsonValue &value : s_bible->object().value(QStringLiteral("verses")).toArray()) {
            const QJsonObject verse = value.toObject();
            const QString book = verse.value(QStringLiteral("book_name")).toString();
            const QString chapterVerse = QStringLiteral("%1:%2")
                                             .arg(verse.value(QStringLiteral("chapter")).toInt())
                                             .arg(verse.value(QStringLiteral("verse")).toInt());
            const QString text = verse.value(QStringLiteral("text")).toString();
            // The key is the full reference, such as "John 3:16". A repeated reference would
            // replace the earlier text and leave the hash smaller than the verse list, which the
            // count at the end of the markup test would show.
            s_text->insert(book + u' ' + chapterVerse, text);
            for (auto it = tag.globalMatch(text); it.hasNext();) {
                // The subscript creates a zeroed tally the first time a code is seen. The
                // reference is used only until the next lookup, because a later insertion may move
                // the entries of the hash.
                Tally &tally = (*s_tags)[it.next().captured(1)];
                // The old count is tested before it goes up, so the reference is stored just once,
                // at the first use. For H430 that is the first verse of Genesis, giving "Gen 1:1";
                // later uses only raise the count.
                if (tally.count++ == 0)
                    tally.first = bookAbbreviations().value(book) + u' ' + chapterVerse;
            }
        }
    }

    // Frees the documents and indexes when the last test of the suite is done instead of at
    // program exit. If the suite is run again in the same process, the setup builds them anew.
    static void TearDownTestSuite()
    {
        s_bible.reset();
        s_hebrew.reset();
        s_greek.reset();
        s_text.reset();
        s_tags.reset();
    }

    static QJsonArray verses() { return s_bible->object().value(QStringLiteral("verses")).toArray(); }
    // An unknown reference gives an empty string, so a missing verse fails the comparison in the
    // calling test instead of stopping the run.
    static QString verse(const QString &reference) { return s_text->value(reference); }

    // Searches from the start for the entry whose "#" member equals the number as text, so callers
    // pass "430", without a letter or leading zeros. When nothing matches, the empty object makes
    // each member read as an empty string and the caller's expectations fail with a readable
    // message. The scan is linear, which is fine for a few lookups but not for one per tag.
    static QJsonObject lexiconEntry(const QJsonDocument &lexicon, const QString &number)
    {
        for (const QJsonValue &value : lexicon.array()) {
            if (value.toObject().value(QStringLiteral("#")).toString() == number)
                return value.toObject();
        }
        return {};
    }

    // These own the data for the whole suite. Tests that keep raw pointers to the lexicons only
    // borrow them, which works because the teardown runs after the last test.
    static inline std::unique_ptr<QJsonDocument> s_bible;
    static inline std::unique_ptr<QJsonDocument> s_hebrew;
    static inline std::unique_ptr<QJsonDocument> s_greek;
    static inline std::unique_ptr<QHash<QString, QString>> s_text;     // "John 3:16" -> text
    static inline std::unique_ptr<QHash<QString, Tally>> s_tags;      // "H430" -> uses in the text
};

// Proves completeness by combining two kinds of check. The order check refuses repeats and steps
// backwards but would accept a gap, such as 1:5 followed by 1:7; the totals for verses, chapters
// and books are what reveal a gap.
TEST_F(ShippedAssetsTest, BibleHasEveryBookChapterAndVerseInCanonicalOrder)
{
    // Stops here when the file couldn't be read, so that the message names the cause instead of a
    // verse count of zero.
    ASSERT_TRUE(s_bible->isObject()) << "kjv_strongs.json missing or not valid JSON";
    EXPECT_EQ(s_bible->object().value(QStringLiteral("name")).toString(), QStringLiteral("King James Version"));

    const QJsonArray all = verses();
    ASSERT_EQ(all.size(), 31102);
    QStringList books;
    QSet<QString> chapters;
    QString previousBook;
    int previousChapter = 0;
    int previousVerse = 0;
    for (const QJsonValue &value : all) {
        const QJsonObject v = value.toObject();
        const QString book = v.value(QStringLiteral("book_name")).toString();
        const int chapter = v.value(QStringLiteral("chapter")).toInt();
        const int number = v.value(QStringLiteral("verse")).toInt();
        // A change of name starts a new book and resets the counters, so chapter 1 verse 1 counts
        // as a step forward again. A book split into two separate runs would be listed twice and
        // push the number of books above 66.
        if (book != previousBook) {
            books << book;
            previousChapter = 0;
            previousVerse = 0;
        }
        // Chapter and verse must rise strictly as a pair. From 1:31, a step to 2:1 passes because
        // the chapter grew, while a second 1:31 or a 1:30 fails. A verse lacking both numbers
        // reads as 0:0 and fails too.
        ASSERT_TRUE(chapter > previousChapter || (chapter == previousChapter && number > previousVerse))
            << qPrintable(book) << ' ' << chapter << ':' << number << " out of order";
        // The book name is part of the key, so chapter 1 of each book counts separately, while the
        // many verses of one chapter add a single entry.
        chapters.insert(book + u' ' + QString::number(chapter));
        previousBook = book;
        previousChapter = chapter;
        previousVerse = number;
    }
    // Must stop the test on failure, since the checks below index into the list by fixed position.
    ASSERT_EQ(books.size(), 66);
    EXPECT_EQ(chapters.size(), 1189);
    // Samples the start, two places in the middle and the end of the list. With 66 books, position
    // 63 onwards is the last three, so a swap near the end is seen as well as one at the front.
    EXPECT_EQ(books.mid(0, 4), QStringList({"Genesis", "Exodus", "Leviticus", "Numbers"}));
    EXPECT_EQ(books.mid(8, 2), QStringList({"I Samuel", "II Samuel"}));
    EXPECT_EQ(books[21], QStringLiteral("Song of Solomon"));
    EXPECT_EQ(books.mid(63), QStringList({"III John", "Jude", "Revelation of John"}));
    // The last verse is compared in full, which shows that the text isn't cut off and that a tag
    // goes before the punctuation that follows its word.
    EXPECT_EQ(verses().last().toObject().value(QStringLiteral("text")).toString(),
              QStringLiteral("The grace{G5485} of our{G2257} Lord{G2962} Jesus{G2424} Christ{G5547} <FI>be<Fi> "
                             "with{G3326} you{G5216} all{G3956}. Amen{G281}."));
}

// Expected texts were read off mod2imp's raw OSIS for these verses.
TEST_F(ShippedAssetsTest, KnownVersesReadExactly)
{
    // Each case covers a different difficulty in the source: tags, added words, notes, headings
    // and stray markup. The strings are UTF-8 and hold characters such as the pilcrow, so they are
    // decoded explicitly before the comparison.
    const struct
    {
        const char *reference;
        const char *text;
    } cases[] = {
        {"Genesis 1:1", "In the beginning{H7225} God{H430} created{H1254} the heaven{H8064} and{H853} the earth{H776}."},
        {"John 3:16",
         "¶ For{G1063} God{G2316} so{G3779} loved{G25} the world{G2889}, that{G5620} he gave{G1325} his{G846} "
         "only begotten{G3439} Son{G5207}, that{G2443} whosoever{G3956} believeth{G4100} in{G1519} him{G846} "
         "should{G622} not{G3361} perish{G622}, but{G235} have{G2192} everlasting{G166} life{G2222}."},
        // The acrostic heading "נ NUN." and the note "lamp: or, candle" go.
        {"Psalms 119:105",
         "Thy word{H1697} <FI>is<Fi> a lamp{H5216} unto my feet{H7272}, and a light{H216} unto my path{H5410}."},
        // "\nd " stands in the module where <divineName> should open.
        {"Exodus 6:3",
         "And I appeared{H7200} unto Abraham{H85}, unto Isaac{H3327}, and unto Jacob{H3290}, by <FI>the name "
         "of<Fi> God{H410} Almighty{H7706}, but by my name{H8034} JEHOVAH{H3068} was I not known{H3045} to them."},
        // The module's only em dash.
        {"Exodus 32:32",
         "Yet now, if thou wilt forgive{H5375} their sin{H2403}--; and if not, blot{H4229} me, I pray thee, out "
         "of thy book{H5612} which thou hast written{H3789}."},
        // A tagged word inside an addition: the italic span closes before the tag.
        {"Exodus 15:13",
         "Thou in thy mercy{H2617} hast led forth{H5148} the people{H5971} <FI>which<Fi>{H2098} thou hast "
         "redeemed{H1350}: thou hast guided{H5095} <FI>them<Fi> in thy strength{H5797} unto thy holy{H6944} "
         "habitation{H5116}."},
        // The subscription "It was written to Titus…" is a heading, not Scripture.
        {"Titus 3:15",
         "All that are{G3956} with{G3326} me{G1700} salute{G782} thee{G4571}. Greet{G782} them that love{G5368} "
         "us{G2248} in{G1722} the faith{G4102}. Grace{G5485} <FI>be<Fi> with{G3326} you{G5216} all{G3956}. "
         "Amen{G281}."},
    };
    // A mismatch doesn't end the loop, so one run reports every verse that reads differently.
    for (const auto &c : cases)
        EXPECT_EQ(verse(QString::fromUtf8(c.reference)), QString::fromUtf8(c.text)) << c.reference;
}

// A superscription belongs to the text of verse 1 and is joined in front of it, with its own tags
// and italics kept. Only the openings are compared, because the join is the point here and not the
// rest of the verse. The converter test below has the same rule in small: a title marked canonical
// stays, a plain title is dropped.
TEST_F(ShippedAssetsTest, PsalmSuperscriptionsOpenVerseOne)
{
    EXPECT_TRUE(verse(QStringLiteral("Psalms 3:1"))
                    .startsWith(QStringLiteral("A Psalm{H4210} of David{H1732}, when he fled{H1272} from{H6440} "
                                               "Absalom{H53} his son{H1121}. LORD{H3068}, how are they")))
        << qPrintable(verse(QStringLiteral("Psalms 3:1")));
    EXPECT_TRUE(verse(QStringLiteral("Psalms 11:1"))
                    .startsWith(QStringLiteral("To the chief Musician{H5329}, <FI>A Psalm<Fi> of David{H1732}. In the")));
    // Psalm 1 has no superscription; Psalm 119's letter headings are not one.
    EXPECT_TRUE(verse(QStringLiteral("Psalms 1:1")).startsWith(QStringLiteral("Blessed{H835}")));
    EXPECT_TRUE(verse(QStringLiteral("Psalms 119:9")).startsWith(QStringLiteral("Wherewithal shall")));
}

// Checks each verse by subtraction: first the permitted markup is taken out, then no character
// that could belong to markup may be left. This catches kinds of leftovers that nobody has listed.
TEST_F(ShippedAssetsTest, NoVerseKeepsMarkup)
{
    // The number may not begin with zero, so "{H0430}" is not removed and its braces are caught
    // below. The two italic markers differ only in the case of one letter, and the match is case
    // sensitive.
    static const QRegularExpression allowed(QStringLiteral("\\{[HG][1-9][0-9]*\\}|<FI>|<Fi>"));
    static const QRegularExpression markers(QStringLiteral("<FI>|<Fi>"));
    int checked = 0;
    for (auto it = s_text->cbegin(); it != s_text->cend(); ++it) {
        const QString &text = it.value();
        // The hash has no useful order, so a failure needs the reference attached to show which
        // verse it concerns.
        SCOPED_TRACE(qPrintable(it.key()));
        ASSERT_FALSE(text.isEmpty());
        // simplified() trims both ends and turns each run of white space into one space. Text that
        // equals its simplified form therefore has no line breaks, tabs, double spaces or blank
        // edges.
        ASSERT_EQ(text, text.simplified()) << "white space not collapsed: " << qPrintable(text);
        QString rest = text;
        rest.remove(allowed);
        // The long dash is on the list because the converter writes it as "--". An ampersand is
        // refused even on its own, which is stricter than findLeftoverMarkup, where "A & B"
        // passes.
        for (const QChar c : QStringLiteral("<>{}\\&\u2014"))
            ASSERT_FALSE(rest.contains(c)) << "'" << qPrintable(QString(c)) << "' left in: " << qPrintable(text);
        // Italic markers alternate, opening first and closing last.
        bool open = false;
        for (auto m = markers.globalMatch(text); m.hasNext();) {
            const bool opens = m.next().captured() == u"<FI>";
            // A marker must differ from the current state. In "<FI>a <FI>b" the second marker
            // opens while a span is already open and fails; a text that starts with "<Fi>" fails
            // because nothing is open yet.
            ASSERT_NE(opens, open) << qPrintable(text);
            open = opens;
        }
        ASSERT_FALSE(open) << qPrintable(text);
        ++checked;
    }
    // Keeps the test from passing on an empty hash. Since the hash is keyed by reference, the full
    // number also shows that no two verses share one.
    EXPECT_EQ(checked, 31102);
}

// Checks the form of each lexicon entry while collecting its code, then looks up every tag of the
// text among those codes. The rule runs one way: an entry that the text doesn't use is fine, a tag
// without an entry is not.
TEST_F(ShippedAssetsTest, LexiconsAreOrderedAndEveryTagResolves)
{
    ASSERT_TRUE(s_hebrew->isArray());
    ASSERT_TRUE(s_greek->isArray());
    QSet<QString> known;
    const struct
    {
        const QJsonDocument *lexicon;
        QString letter;
        // The languages an entry may state. The Hebrew lexicon also holds the Aramaic words,
        // marked "A", but their codes still begin with H.
        QSet<QString> languages;
    } lexicons[] = {
        {s_hebrew.get(), QStringLiteral("H"), {QStringLiteral("H"), QStringLiteral("A")}},
        {s_greek.get(), QStringLiteral("G"), {QStringLiteral("G")}},
    };
    for (const auto &l : lexicons) {
        // Starts again for each lexicon, because Hebrew and Greek are numbered independently.
        int previous = 0;
        QSet<QString> seenLanguages;
        for (const QJsonValue &value : l.lexicon->array()) {
            const QJsonObject e = value.toObject();
            const QString number = e.value(QStringLiteral("#")).toString();
            SCOPED_TRACE(qPrintable(l.letter + number));
            ASSERT_TRUE(QRegularExpression(QStringLiteral("^[1-9][0-9]*$")).match(number).hasMatch());
            // Strictly rising numbers rule out duplicates as well as disorder. They are compared
            // as integers, since as text "10" would come before "9". Gaps in the numbering are
            // allowed.
            ASSERT_GT(number.toInt(), previous);
            previous = number.toInt();
            const QString language = e.value(QStringLiteral("Lgg")).toString();
            ASSERT_TRUE(l.languages.contains(language)) << qPrintable(language);
            seenLanguages.insert(language);
            ASSERT_FALSE(e.value(QStringLiteral("Word")).toString().isEmpty());
            // Qt reports any JSON number as a double, so this refuses a missing count and one
            // written as a string.
            ASSERT_TRUE(e.value(QStringLiteral("Occ")).isDouble());
            // The root may be empty but has to be present as a string.
            ASSERT_TRUE(e.value(QStringLiteral("Root")).isString());
            const QString gloss = e.value(QStringLiteral("Gloss")).toString();
            // The first line of the gloss is the short gloss, so it needs real words even when the
            // lines below it are filled.
            ASSERT_FALSE(gloss.section(u'\n', 0, 0).trimmed().isEmpty());
            // Gloss cleaners drop brace groups, so braces would eat words.
            ASSERT_FALSE(gloss.contains(u'{') || gloss.contains(u'}') || gloss.contains(u'<')) << qPrintable(gloss);
            // The part of speech is optional. When it isn't known the member is left out, so an
            // empty string counts as a mistake.
            if (e.contains(QStringLiteral("Part of Speech"))) {
                ASSERT_FALSE(e.value(QStringLiteral("Part of Speech")).toString().isEmpty());
            }
            // The letter keeps the two numberings apart: H25 and G25 are different words.
            known.insert(l.letter + number);
        }
        // The check inside the loop refuses unexpected languages; this one demands that each
        // expected language occurs. A Hebrew lexicon with no entry marked "A" would fail here.
        EXPECT_EQ(seenLanguages, l.languages) << qPrintable(l.letter);
    }
    QStringList unresolved;
    // Unresolved codes are gathered first and reported together, so a single run shows the whole
    // list.
    for (auto it = s_tags->cbegin(); it != s_tags->cend(); ++it) {
        if (!known.contains(it.key()))
            unresolved << it.key();
    }
    EXPECT_TRUE(unresolved.isEmpty()) << qPrintable(unresolved.join(u' '));
    // Without a lower bound, a Bible text that had lost its tags would pass the lookup above with
    // nothing to look up.
    EXPECT_GT(s_tags->size(), 8000);
}

// Counts the tags afresh and compares the result with what each entry claims, so the text and the
// lexicons can't drift apart unnoticed when one of them changes.
TEST_F(ShippedAssetsTest, OccurrencesMatchTheTagsInTheText)
{
    for (const QJsonDocument *lexicon : {s_hebrew.get(), s_greek.get()}) {
        const QString letter = lexicon == s_greek.get() ? QStringLiteral("G") : QStringLiteral("H");
        for (const QJsonValue &value : lexicon->array()) {
            const QJsonObject e = value.toObject();
            const QString code = letter + e.value(QStringLiteral("#")).toString();
            // value() leaves the hash unchanged and returns the zeroed tally for an unused code,
            // so such an entry must state 0 occurrences and have no first reference.
            const Tally tally = s_tags->value(code);
            // A missing or non-integer count becomes -1, which no tally can equal, so it isn't
            // mistaken for a true zero.
            ASSERT_EQ(e.value(QStringLiteral("Occ")).toInt(-1), tally.count) << qPrintable(code);
            ASSERT_EQ(e.value(QStringLiteral("1st Occ")).toString(), tally.first) << qPrintable(code);
        }
    }
    // A fixed number from outside the comparison. The loop shows only that text and lexicons
    // agree, which would also hold if both were empty.
    EXPECT_EQ(s_tags->value(QStringLiteral("H430")).count, 2605);
}

// Reads a few entries in full to see how the parsed pieces are laid out for display, which the
// checks of form above can't judge.
TEST_F(ShippedAssetsTest, WellKnownEntriesReadSensibly)
{
    const QJsonObject elohim = lexiconEntry(*s_hebrew, QStringLiteral("430"));
    EXPECT_EQ(elohim.value(QStringLiteral("Lgg")).toString(), QStringLiteral("H"));
    EXPECT_EQ(elohim.value(QStringLiteral("Word")).toString(), QStringLiteral("אלהים"));
    EXPECT_EQ(elohim.value(QStringLiteral("Root")).toString(), QStringLiteral("Plural of H433"));
    EXPECT_EQ(elohim.value(QStringLiteral("1st Occ")).toString(), QStringLiteral("Gen 1:1"));
    // The gloss is made of lines in a fixed order: the short gloss, the definition, the
    // transliteration with its pronunciation, and the renderings after "KJV:". The derivation
    // "Plural of H433" isn't repeated here, because it has its own member.
    EXPECT_EQ(elohim.value(QStringLiteral("Gloss")).toString(),
              QStringLiteral("gods\n"
                             "gods in the ordinary sense; but specifically used (in the plural thus, especially "
                             "with the article) of the supreme God; occasionally applied by way of deference to "
                             "magistrates; and sometimes as a superlative\n"
                             "'ĕlôhîym (pronounced el-o-heem')\n"
                             "KJV: angels, X exceeding, God (gods) (-dess, -ly), X (very) great, judges, X mighty."));
    // "Plural of H433" doesn't say what kind of word this is, so the member is absent rather than
    // guessed.
    EXPECT_FALSE(elohim.contains(QStringLiteral("Part of Speech")));

    const QJsonObject agapao = lexiconEntry(*s_greek, QStringLiteral("25"));
    EXPECT_EQ(agapao.value(QStringLiteral("Lgg")).toString(), QStringLiteral("G"));
    EXPECT_EQ(agapao.value(QStringLiteral("Word")).toString(), QStringLiteral("ἀγαπάω"));
    EXPECT_EQ(agapao.value(QStringLiteral("Gloss")).toString().section(u'\n', 0, 0), QStringLiteral("to love"));
    EXPECT_TRUE(agapao.value(QStringLiteral("Gloss")).toString().endsWith(QStringLiteral("\nKJV: (be-)love(-ed). Compare G5368.")));
    EXPECT_EQ(agapao.value(QStringLiteral("Root")).toString(), QStringLiteral("perhaps from ἄγαν (ágan) (much) [or compare H5689]"));
    EXPECT_EQ(agapao.value(QStringLiteral("1st Occ")).toString(), QStringLiteral("Mat 5:43"));

    // Aramaic: the Hebrew dictionary's "(Chaldee)" entries, tagged in Daniel and Ezra.
    const QJsonObject av = lexiconEntry(*s_hebrew, QStringLiteral("2"));
    EXPECT_EQ(av.value(QStringLiteral("Lgg")).toString(), QStringLiteral("A"));
    EXPECT_EQ(av.value(QStringLiteral("Root")).toString(), QStringLiteral("(Chaldee); corresponding to H1"));
    // The neighbouring entry in the same file is Hebrew, which shows that the language is decided
    // for each entry and not for the whole lexicon.
    EXPECT_EQ(lexiconEntry(*s_hebrew, QStringLiteral("1")).value(QStringLiteral("Lgg")).toString(), QStringLiteral("H"));

    // Stated parts of speech only.
    EXPECT_EQ(lexiconEntry(*s_greek, QStringLiteral("1161")).value(QStringLiteral("Part of Speech")).toString(),
              QStringLiteral("Particle"));
}

// ---- the converter's parsers on small inputs ----

TEST(OsisVerseConverterTest, ConvertsInlineMarkup)
{
    const struct
    {
        const char *osis;
        const char *expected;
    } cases[] = {
        {R"(<w lemma="strong:H0853 strong:H0430">them</w>.)", "them{H853}{H430}."},
        {R"(<w lemma="lemma.TR:logos strong:G3056">word</w>)", "word{G3056}"},
        {R"(<transChange type="added">the <w lemma="strong:G5207">Son</w> of man</transChange> came)",
         "<FI>the Son<Fi>{G5207} <FI>of man<Fi> came"},
        {R"(thou <transChange type="added"> art </transChange> holy)", "thou <FI>art<Fi> holy"},
        {R"(light.<note placement="foot"><reference type="annotateRef">1.4 </reference>Heb. <seg type="x-nested"><divineName>LORD</divineName></seg></note> And)",
         "light. And"},
        {R"(<title canonical="true" type="psalm">A <w lemma="strong:H4210">Psalm</w>.</title> <lg sID="a"/><l level="1" sID="b"/>Give)",
         "A Psalm{H4210}. Give"},
        {R"(<title><foreign>ב BETH.</foreign></title> Wherewithal)", "Wherewithal"},
        {R"(the \nd <w lemma="strong:H3068">LORD</w></divineName> said, the LORD\+nd* is)", "the LORD{H3068} said, the LORD is"},
        {R"(<w lemma="strong:H2403">sin</w>—; and)", "sin{H2403}--; and"},
        {R"(A &amp; B &#x2014; C&lt;)", "A & B -- C<"},
        {R"(  <div sID="p1" type="x-p"/>¶ And<milestone type="x"/>God  )", "¶ And God"},
        {R"(<q marker="" who="Jesus"><divineName>LORD</divineName></q> it is</q> done)", "LORD it is done"},
    };
    for (const auto &c : cases) {
        const auto result = OsisVerseConverter::convert(QString::fromUtf8(c.osis));
        // The value may be read only after success is known, so a failed conversion ends the test
        // with its message and the input that caused it.
        ASSERT_TRUE(result.isOk()) << c.osis << ": " << qPrintable(result.message());
        EXPECT_EQ(result.value(), QString::fromUtf8(c.expected)) << c.osis;
    }
    // A lemma that claims to be a Strong's number but isn't one fails the whole verse instead of
    // losing its tag quietly. The three inputs have a letter among the digits, an unknown language
    // letter, and a number that is zero once its padding is gone.
    for (const char *bad : {R"(<w lemma="strong:H12x">a</w>)", R"(<w lemma="strong:X12">a</w>)",
                            R"(<w lemma="strong:G0000">a</w>)"})
        EXPECT_FALSE(OsisVerseConverter::convert(QString::fromUtf8(bad)).isOk()) << bad;
}

// An empty result means that nothing was found; any other text reports a leftover.
TEST(OsisVerseConverterTest, FindsLeftoverMarkup)
{
    for (const char *clean : {"In the beginning{H7225} God{H430}.", "<FI>was<Fi> upon", "A & B", "¶ And"})
        EXPECT_EQ(OsisVerseConverter::findLeftoverMarkup(QString::fromUtf8(clean)), QString()) << clean;
    // Markup that is permitted elsewhere also counts when it is malformed: italics that are
    // nested, unclosed or never opened, a number with a leading zero, and braces without a
    // partner.
    for (const char *dirty : {"a <b>word</b>", "a > b", "the \\nd LORD", "A &amp; B", "<FI>open", "close<Fi>",
                              "<FI>a <FI>b<Fi><Fi>", "word{H0430}", "word{TR}", "word{H430", "word}"})
        EXPECT_NE(OsisVerseConverter::findLeftoverMarkup(QString::fromUtf8(dirty)), QString()) << dirty;
}

TEST(TeiEntryParserTest, ReadsHebrewEntriesAndRestoresCommas)
{
    // StrongsHebrew 430, 7690 and 8421 as mod2imp prints them.
    const auto elohim = TeiEntryParser::parse(430, QString::fromUtf8(R"tei(<entryFree n="430"> 		<orth>אלהים</orth><lb/> 		<orth rend="bold" type="trans">'ĕlôhîym</orth> 		<pron rend="italic">el-o-heem'</pron><lb/> 		<def>Plural of <ref target="StrongsHebrew:433">H433</ref>; <hi rend="italic">gods</hi> in the ordinary sense; but specifically used (in the plural {thus} especially with the article) of the supreme <hi rend="italic">God</hi>; occasionally applied by way of deference to <hi rend="italic">magistrates</hi>; and sometimes as a <hi rend="bold">superlative:</hi> - {angels} X {exceeding} God (gods) ({-dess} {-ly}) X (very) {great} {judges} X mighty.</def> 	</entryFree>)tei"),
                                              DictionarySource::Hebrew);
    // In this source a braced word stands for a word followed by a comma, so "{angels} X
    // {exceeding} God" reads "angels, X exceeding, God". Before a closing bracket the comma moves
    // outside: "({-dess} {-ly}) X" becomes "(-dess, -ly), X".
    ASSERT_TRUE(elohim.isOk());
    // Hebrew is the result when the entry has no "(Chaldee)" mark; the next two entries have one
    // and come out as "A".
    EXPECT_EQ(elohim->language, QStringLiteral("H"));
    EXPECT_EQ(elohim->word, QStringLiteral("אלהים"));
    EXPECT_EQ(elohim->root, QStringLiteral("Plural of H433"));
    EXPECT_EQ(elohim->shortGloss, QStringLiteral("gods"));
    EXPECT_EQ(elohim->renderings, QStringLiteral("angels, X exceeding, God (gods) (-dess, -ly), X (very) great, judges, X mighty."));

    const auto large = TeiEntryParser::parse(7690, QString::fromUtf8(R"tei(<entryFree n="7690"> 		<orth>שׂגּיא</orth><lb/> 		<orth rend="bold" type="trans">ώaggîy'</orth> 		<pron rend="italic">sag-ghee'</pron><lb/> 		<def>H3 (Chaldee); corresponding to <ref target="StrongsHebrew:7689">H7689</ref>; <hi rend="italic">large</hi> (in {size} quantity or {number} also adverbially): - {exceeding} great ({-ly}) {many} {much} {sore} very.</def> 	</entryFree>)tei"),
                                             DictionarySource::Hebrew);
    ASSERT_TRUE(large.isOk());
    EXPECT_EQ(large->language, QStringLiteral("A"));
    // The stray "H3" in front of "(Chaldee)" is dropped, while the mark itself stays in the root.
    EXPECT_EQ(large->root, QStringLiteral("(Chaldee); corresponding to H7689"));
    // The commas come back inside a bracket too: "{size} quantity or {number} also" becomes "size,
    // quantity or number, also". The colon that led to the renderings is gone from the end.
    EXPECT_EQ(large->definition, QStringLiteral("large (in size, quantity or number, also adverbially)"));

    const auto comeBack = TeiEntryParser::parse(8421, QString::fromUtf8(R"tei(<entryFree n="8421"> 		<orth>תּוּב</orth><lb/> 		<orth rend="bold" type="trans">tûb</orth> 		<pron rend="italic">toob</pron><lb/> 		<def>{(Chaldee}) corresponding to <ref target="StrongsHebrew:7725">H7725</ref>; to <hi rend="italic">come back</hi>; specifically (transitively and elliptically) to <hi rend="bold">reply:</hi> - {answer} {restore} return (an answer).</def> 	</entryFree>)tei"),
                                                DictionarySource::Hebrew);
    ASSERT_TRUE(comeBack.isOk());
    // Here a brace cuts through the bracket, as "{(Chaldee})", and the mark must still be
    // recognised.
    EXPECT_EQ(comeBack->language, QStringLiteral("A"));
    // The short gloss ends at the semicolon, before "specifically", and keeps the "to" that stands
    // outside the italics.
    EXPECT_EQ(comeBack->shortGloss, QStringLiteral("to come back"));
    EXPECT_EQ(comeBack->renderings, QStringLiteral("answer, restore, return (an answer)."));
}

TEST(TeiEntryParserTest, ReadsGreekEntries)
{
    const auto aaron = TeiEntryParser::parse(2, QString::fromUtf8(R"tei(<entryFree n="00002">     <orth>Ἀαρών</orth> <orth type="writing">*)AARW/N</orth>   <orth rend="bold" type="trans">Aarṓn</orth>    <pron rend="italic">ah-ar-ohn'</pron><lb/> <lb/> <def><orig>of Hebrew origin (<ref target="StrongsGreek:0175">H0175</ref>);</orig><lb/> Aaron, the brother of Moses:--Aaron. </def> </entryFree>)tei"),
                                             DictionarySource::Greek);
    // Greek entries carry a second spelling in Beta Code beside the Greek word. Neither the word
    // nor the transliteration may pick it up.
    ASSERT_TRUE(aaron.isOk());
    EXPECT_EQ(aaron->word, QStringLiteral("Ἀαρών"));
    EXPECT_EQ(aaron->transliteration, QStringLiteral("Aarṓn"));
    EXPECT_EQ(aaron->root, QStringLiteral("of Hebrew origin (H175)")); // the text names the dictionary, not the target
    // The ":--" separates the definition from the renderings, so the text before it loses the mark
    // and the "Aaron." after it goes to the renderings.
    EXPECT_EQ(aaron->definition, QStringLiteral("Aaron, the brother of Moses"));
    EXPECT_EQ(aaron->renderings, QStringLiteral("Aaron."));

    // No <orig>: the derivation runs to the first top-level ';' and the
    // quoted Greek form keeps its transliteration but not its Beta Code.
    const auto sweat = TeiEntryParser::parse(2402, QString::fromUtf8(R"tei(<entryFree n="02402">     <orth>ἱδρώς</orth> <orth type="writing">I(DRW/S</orth>   <orth rend="bold" type="trans">hidrṓs</orth>    <pron rend="italic">hid-roce'</pron><lb/> <lb/> a strengthened form of a primary  <orth>ἴδος</orth> <orth type="writing">I)/DOS</orth>   <orth rend="bold" type="trans">ídos</orth> (sweat): perspiration<lb/> <def>:--sweat. </def> </entryFree>)tei"),
                                             DictionarySource::Greek);
    ASSERT_TRUE(sweat.isOk());
    // In this entry the root ends at the colon after "(sweat)", and the word behind that colon
    // becomes the short gloss, although it stands outside the <def> element.
    EXPECT_EQ(sweat->root, QStringLiteral("a strengthened form of a primary ἴδος (ídos) (sweat)"));
    EXPECT_EQ(sweat->shortGloss, QStringLiteral("perspiration"));

    const auto unused = TeiEntryParser::parse(2717, QStringLiteral(R"tei(<entryFree n="02717">   <def>Not Used </def> </entryFree>)tei"),
                                              DictionarySource::Greek);
    // A number that was left unassigned is a valid result with a flag, not a parse error, even
    // though the entry has no word at all.
    ASSERT_TRUE(unused.isOk());
    EXPECT_TRUE(unused->unused);
}

// The wording of the derivation decides, and mostly how it begins. "a primary verb" describes the
// word itself, whereas "from a primary verb" describes its source and gives an empty result.
TEST(TeiEntryParserTest, NamesOnlyStatedPartsOfSpeech)
{
    const struct
    {
        const char *root;
        const char *expected;
    } cases[] = {
        {"a primary verb", "Verb"},
        {"apparently a primary verb (but probably akin to G142)", "Verb"},
        {"a prolonged form of a primary verb (compare G977)", "Verb"},
        {"adverb from G1417", "Adverb"},
        {"A primitive particle", "Particle"},
        {"the definite article", "Article"},
        {"(Chaldee); a primitive pronoun", "Pronoun"},
        {"from a primary verb", ""},        // names the root's kind, not the word's
        {"A primitive root", ""},
        {"Plural of H433", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TeiEntryParser::partOfSpeechFrom(QString::fromUtf8(c.root)), QString::fromUtf8(c.expected)) << c.root;

    // Three ways to cut a definition down: a bracketed remark is dropped, "properly," at the start
    // and the "i.e." explanation at the end are dropped, and a leading "compare G34" clause is
    // passed over so that the next clause, "a messenger", is used.
    EXPECT_EQ(TeiEntryParser::shortGlossFrom(u"to love (in a social or moral sense)"), QStringLiteral("to love"));
    EXPECT_EQ(TeiEntryParser::shortGlossFrom(u"properly, to wander away, i.e. lose oneself"), QStringLiteral("to wander away"));
    EXPECT_EQ(TeiEntryParser::shortGlossFrom(u"compare G34; a messenger; especially an angel"), QStringLiteral("a messenger"));
}

} // namespace
