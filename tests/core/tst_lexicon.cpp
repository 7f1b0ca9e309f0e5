/*
 * Checks how Lexicon turns a Hebrew and a Greek JSON file into one lookup table, and what it does
 * with odd records, broken files, repeated loads and concurrent callers. The table is process-wide
 * state behind static calls, so the fixture resets it before and after each test. A typical test
 * writes both files into a temporary folder, calls load on that folder, then compares find,
 * allEntries and the captured log lines with expected values. The last tests load through
 * loadFresh, using generated files of realistic size and then the built assets, and the latter
 * test is skipped when those are absent.
 */
#include "tessarine/lexicon/Lexicon.h"

#include "tessarine/util/Log.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using tessarine::Lexicon;
using tessarine::LexiconEntry;

// Twelve elements, of which five carry both a letter and a number: H1, A2, H3, H7 and H1 again.
// The repeat replaces the first H1, so four entries remain, and the tests' totals of 4 and 7
// depend on that. The raw string leaves \n as a JSON escape for the parser to decode.
const char kHebrew[] = R"json([
  {"Lgg": "H", "#": "1", "Word": "אָב", "Gloss": "father\nforefather", "Occ": 1215,
   "1st Occ": "Gen 2:24", "Root": "", "Pic Root": "tent + house", "Part of Speech": "n-m",
   "cl.Heb.eqt.": "heb1"},
  {"Lgg": "A", "#": "2", "Word": "אַב", "Gloss": "father (Aramaic)"},
  {"Lgg": "H", "#": "3", "Word": "first", "Gloss": "freshness", "Word": "אֵב"},
  {"Lgg": "H", "Word": "no number"},
  {"Lgg": "H", "#": "  ", "Word": "blank number"},
  {"Lgg": "H", "#": null, "Word": "null number"},
  {"Lgg": "", "#": "9", "Word": "no letter"},
  {"#": "10", "Word": "letter absent"},
  42,
  "not an object",
  {"Lgg": " h ", "#": " 7 ", "Word": null},
  {"Lgg": "H", "#": "1", "Word": "אָב replaced", "Gloss": "father (second)"}
])json";

// Three usable records whose values vary in JSON type: a numeric "#", a fractional count, an array
// and a boolean. With the four Hebrew entries they make the total of 7 that several tests expect,
// so adding a record here means updating those counts.
const char kGreek[] = R"json([
  {"Lgg": "G", "#": 25, "Word": "ἀγαπάω", "Gloss": "to love", "Occ": 143, "cl.Heb.eqt.": "heb25"},
  {"Lgg": "g", "#": "26", "Word": "ἀγάπη", "cl.Gk.eqt.": "gk26", "cl.Heb.eqt.": "heb26", "Occ": 2.5},
  {"Lgg": "G", "#": "27", "Gloss": "beloved", "Root": ["G25"], "Part of Speech": true}
])json";

// Captures log lines for the lifetime of a test.
class LogCapture
{
public:
    // The callback may run on several threads at once, as in OverlappingLoadsBuildOneTable, so it
    // appends under the mutex.
    LogCapture()
    {
        tessarine::setLogSink([this](const QString &line) {
            std::lock_guard lock(m_mutex);
            m_lines.append(line);
        });
    }
    // The callback holds this, so it has to be unset before the mutex and the list are destroyed.
    ~LogCapture() { tessarine::setLogSink(nullptr); }

    // Returns a copy made under the lock, so the caller can inspect it while other threads go on
    // logging.
    QStringList lines() const
    {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }

private:
    // Mutable so that the const lines() can lock it.
    mutable std::mutex m_mutex;
    QStringList m_lines;
};

class LexiconTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The table outlives a single test, and load does nothing once it is filled, so entries
        // left by an earlier test would hide the files written by this one.
        Lexicon::resetForTesting();
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("bible/lexicons")));
    }

    void TearDown() override { Lexicon::resetForTesting(); }

    // Truncating lets a test call this again to replace a file between two loads. A failed
    // assertion here returns from this helper only; the calling test is marked as failed but
    // carries on.
    void write(const QString &name, const QByteArray &content)
    {
        QFile file(m_dir.path() + QStringLiteral("/bible/lexicons/") + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(content), content.size());
    }

    void writeBoth(const QByteArray &hebrew, const QByteArray &greek)
    {
        write(QStringLiteral("Hebrew_Lexicon.json"), hebrew);
        write(QStringLiteral("Greek_Lexicon.json"), greek);
    }

    QString dir() const { return m_dir.path(); }

    QTemporaryDir m_dir;
    // GoogleTest builds a new fixture object for each test, so the log starts empty and exact line
    // counts refer to the current test alone.
    LogCapture m_log;
};

QStringList strongsOf(const QList<LexiconEntry> &entries)
{
    QStringList out;
    for (const LexiconEntry &e : entries)
        out.append(e.strongs);
    return out;
}

TEST_F(LexiconTest, NothingIsFoundBeforeLoad)
{
    // The files are present and valid, so the empty results below come from load not having been
    // called, not from missing data.
    writeBoth(kHebrew, kGreek);
    EXPECT_FALSE(Lexicon::isLoaded());
    EXPECT_FALSE(Lexicon::find(QStringLiteral("G25")).has_value());
    EXPECT_FALSE(Lexicon::find(QStringLiteral("H1")).has_value());
    EXPECT_TRUE(Lexicon::allEntries().isEmpty());
}

TEST_F(LexiconTest, EntriesKeepFirstInsertionOrderHebrewFirst)
{
    writeBoth(kHebrew, kGreek);
    ASSERT_TRUE(Lexicon::load(dir()));
    EXPECT_TRUE(Lexicon::isLoaded());

    const QList<LexiconEntry> entries = Lexicon::allEntries();
    // H1 appears twice: it stays in its first place with the later content.
    EXPECT_EQ(strongsOf(entries), (QStringList{"H1", "A2", "H3", "H7", "G25", "G26", "G27"}));
    EXPECT_EQ(entries.at(0).word, QStringLiteral("אָב replaced"));
    EXPECT_EQ(entries.at(0).gloss, QStringLiteral("father (second)"));
    // Replacement is the whole entry, not a merge of fields.
    EXPECT_EQ(entries.at(0).occurrences, QString());
    // Comparing the whole list also proves that nothing else was logged, for instance about the
    // skipped records. The count is of distinct entries, 7, not of the 8 usable records.
    EXPECT_EQ(m_log.lines(), QStringList{QStringLiteral("✅ Lexicons loaded: 7 entries")});
}

TEST_F(LexiconTest, FieldsAreTakenAsText)
{
    writeBoth(kHebrew, kGreek);
    ASSERT_TRUE(Lexicon::load(dir()));

    const auto g25 = Lexicon::find(QStringLiteral("G25"));
    ASSERT_TRUE(g25.has_value());
    EXPECT_EQ(g25->strongs, QStringLiteral("G25")); // numeric "#"
    EXPECT_EQ(g25->word, QStringLiteral("ἀγαπάω"));
    EXPECT_EQ(g25->occurrences, QStringLiteral("143"));
    EXPECT_EQ(g25->equivalent, QStringLiteral("heb25")); // no Greek equivalent given
    EXPECT_EQ(g25->language, QStringLiteral("Greek"));
    EXPECT_EQ(g25->firstOcc, QString());

    const auto g26 = Lexicon::find(QStringLiteral("g26"));
    ASSERT_TRUE(g26.has_value());
    EXPECT_EQ(g26->strongs, QStringLiteral("G26")); // letter upper-cased
    // This record has both equivalents, and the Greek one wins although the record also holds
    // "heb26".
    EXPECT_EQ(g26->equivalent, QStringLiteral("gk26"));
    EXPECT_EQ(g26->occurrences, QStringLiteral("2.5"));

    const auto g27 = Lexicon::find(QStringLiteral("G27"));
    ASSERT_TRUE(g27.has_value());
    EXPECT_EQ(g27->word, QString()); // missing "Word"
    // A value that is not a scalar is kept as compact JSON text rather than dropped.
    EXPECT_EQ(g27->root, QStringLiteral("[\"G25\"]"));
    EXPECT_EQ(g27->partOfSpeech, QStringLiteral("true"));

    const auto h7 = Lexicon::find(QStringLiteral("h7"));
    ASSERT_TRUE(h7.has_value());
    EXPECT_EQ(h7->strongs, QStringLiteral("H7")); // letter and number trimmed
    EXPECT_EQ(h7->word, QString());               // null counts as absent

    const auto h1 = Lexicon::find(QStringLiteral("H1"));
    ASSERT_TRUE(h1.has_value());
    const QVariantMap map = h1->toVariantMap();
    // QVariantMap keeps its keys sorted, so the expected names must be listed alphabetically, not
    // in field order.
    EXPECT_EQ(map.keys(), (QStringList{"equivalent", "firstOcc", "gloss", "language", "occurrences",
                                       "partOfSpeech", "picRoot", "root", "strongs", "word"}));
    EXPECT_EQ(map.value(QStringLiteral("strongs")).toString(), QStringLiteral("H1"));
    EXPECT_EQ(map.value(QStringLiteral("language")).toString(), QStringLiteral("Hebrew"));
    EXPECT_EQ(Lexicon::find(QStringLiteral("A2"))->language, QStringLiteral("Aramaic"));
    EXPECT_EQ(Lexicon::find(QStringLiteral("H3"))->word, QStringLiteral("אֵב")); // a repeated key's last value
}

TEST_F(LexiconTest, FindNormalisesAndFallsBackFromHebrewToAramaic)
{
    writeBoth(kHebrew, kGreek);
    ASSERT_TRUE(Lexicon::load(dir()));

    struct Case { QString code; QString expected; }; // "" = absent
    // A code needs both a letter and a number: "h" and "9" find nothing. "h10" is absent because
    // the record numbered 10 has no letter and was skipped. "H3" shows that an existing Hebrew
    // entry is returned directly, while "H2" has none and falls back to A2.
    const Case cases[] = {
        {"G25", "G25"}, {"g25", "G25"}, {"  g25 \t", "G25"},
        {"H2", "A2"}, {"h2", "A2"},        // only an Aramaic entry has number 2
        {"A3", ""},                        // the reverse does not hold
        {"H3", "H3"}, {"a2", "A2"},
        {"G1", ""}, {"", ""}, {"h", ""}, {"9", ""}, {"10", ""}, {"h10", ""},
    };
    for (const Case &c : cases) {
        const auto entry = Lexicon::find(c.code);
        // A missing entry becomes a null QString, which compares equal to the empty expected text.
        EXPECT_EQ(entry ? entry->strongs : QString(), c.expected) << c.code.toStdString();
    }
}

TEST_F(LexiconTest, DocumentThatIsNotAnArrayCountsAsEmpty)
{
    writeBoth(kHebrew, R"({"Lgg": "G", "#": "25"})");
    // Valid JSON of the wrong shape is not a load failure: the object adds no entries, and the
    // four Hebrew ones are still kept.
    ASSERT_TRUE(Lexicon::load(dir()));
    EXPECT_EQ(Lexicon::allEntries().size(), 4);
    EXPECT_FALSE(Lexicon::find(QStringLiteral("G25")).has_value());
}

TEST_F(LexiconTest, FailedLoadIsLoggedAndRetried)
{
    // The Hebrew text is cut off inside its first object, so it cannot be parsed, while the Greek
    // file is good. Loading is all or nothing across the two files.
    writeBoth("[{\"Lgg\": \"H\", \"#\": \"1\"", kGreek);
    EXPECT_FALSE(Lexicon::load(dir()));
    EXPECT_FALSE(Lexicon::isLoaded());
    EXPECT_FALSE(Lexicon::find(QStringLiteral("G25")).has_value()); // Greek decoded fine but nothing added
    ASSERT_EQ(m_log.lines().size(), 1);
    EXPECT_TRUE(m_log.lines().at(0).startsWith(QStringLiteral("❌ Failed to load lexicons: ")))
        << m_log.lines().at(0).toStdString();
    EXPECT_TRUE(m_log.lines().at(0).contains(QStringLiteral("Hebrew_Lexicon.json")));

    // A failure must not be remembered as a finished load: once the files are repaired, the next
    // call reads them again without a reset.
    writeBoth(kHebrew, kGreek);
    EXPECT_TRUE(Lexicon::load(dir()));
    EXPECT_TRUE(Lexicon::isLoaded());
    EXPECT_TRUE(Lexicon::find(QStringLiteral("G25")).has_value());
    EXPECT_EQ(m_log.lines().last(), QStringLiteral("✅ Lexicons loaded: 7 entries"));
}

TEST_F(LexiconTest, MissingFileFails)
{
    // Only the Greek file is missing, so the empty table below shows that the readable Hebrew
    // entries are not published on their own.
    write(QStringLiteral("Hebrew_Lexicon.json"), kHebrew);
    EXPECT_FALSE(Lexicon::load(dir()));
    EXPECT_FALSE(Lexicon::isLoaded());
    EXPECT_TRUE(Lexicon::allEntries().isEmpty());
    ASSERT_EQ(m_log.lines().size(), 1);
    EXPECT_TRUE(m_log.lines().at(0).contains(QStringLiteral("Greek_Lexicon.json")));
}

TEST_F(LexiconTest, LoadIsIdempotent)
{
    writeBoth(kHebrew, kGreek);
    ASSERT_TRUE(Lexicon::load(dir()));
    // The files now hold no entries, yet the next calls succeed and the 7 entries stay, even for a
    // folder that does not exist. Once loaded, load returns true without reading anything, hence
    // the single log line.
    writeBoth("[]", "[]");
    EXPECT_TRUE(Lexicon::load(dir()));
    EXPECT_TRUE(Lexicon::load(QStringLiteral("/nonexistent")));
    EXPECT_EQ(Lexicon::allEntries().size(), 7);
    EXPECT_EQ(m_log.lines().size(), 1);

    Lexicon::resetForTesting();
    EXPECT_FALSE(Lexicon::find(QStringLiteral("G25")).has_value());
    // After the reset the files are read again. Two empty arrays still count as a successful load,
    // with an empty table.
    ASSERT_TRUE(Lexicon::load(dir()));
    EXPECT_TRUE(Lexicon::allEntries().isEmpty());
}

TEST_F(LexiconTest, LoadWithoutFolderUsesAssetsFolder)
{
    writeBoth(kHebrew, kGreek);
    const QByteArray previous = qgetenv("TESSARINE_ASSETS_DIR");
    qputenv("TESSARINE_ASSETS_DIR", QFile::encodeName(dir()));
    // The result is kept in a variable so that the second qputenv runs before ASSERT_TRUE, which
    // would leave the test at once on failure.
    const bool loaded = Lexicon::load();
    qputenv("TESSARINE_ASSETS_DIR", previous);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(Lexicon::find(QStringLiteral("H3")).has_value());
}

TEST_F(LexiconTest, OverlappingLoadsBuildOneTable)
{
    writeBoth(kHebrew, kGreek);
    // The threads only count problems, and the main thread checks the total after joining them.
    // The counter is atomic because all four may increment it.
    std::atomic<int> failures = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&] {
            if (!Lexicon::load(dir()))
                ++failures;
            for (int n = 0; n < 200; ++n) {
                const auto entry = Lexicon::find(QStringLiteral("g25"));
                // Only an entry with the wrong number counts as a failure here; the lookups run
                // while other threads may still be inside load.
                if (entry && entry->strongs != QStringLiteral("G25"))
                    ++failures;
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(Lexicon::allEntries().size(), 7);
    // Exactly one success line shows that the four calls built the table once between them.
    EXPECT_EQ(m_log.lines(), QStringList{QStringLiteral("✅ Lexicons loaded: 7 entries")});
}

// ---------------------------------------------------------------------------

// Its speed is measured by bench_reading, not here.
bool loadFresh(const QString &assetsDir)
{
    // Without the reset, load would return true at once for a table that is already filled, and
    // the given folder would never be read.
    Lexicon::resetForTesting();
    return Lexicon::load(assetsDir);
}

// Builds a JSON array with entries numbered 1 to count. The comma goes before each entry but the
// first, because JSON allows no trailing comma; a count of 0 gives "[]".
QByteArray syntheticLexicon(const char *letter, int count)
{
    QByteArray json = "[";
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            json += ",\n";
        // The first arg fills %1 with the letter and the second fills all four %2 places with the
        // number. For "G" and 3 that gives "#":"3", "Word":"ἀγαπάω3", [note 3] and "Occ":3.
        json += QStringLiteral(R"({"Lgg":"%1","#":"%2","Word":"ἀγαπάω%2","Gloss":"to love, to be full of )"
                               R"(good-will and exhibit the same\nwith {H157} and [note %2] more text here",)"
                               R"("Occ":%2,"1st Occ":"Mat 5:43","Root":"from G25 and H157 via the older )"
                               R"(form of the word","Pic Root":"","Part of Speech":"Verb","cl.Gk.eqt.":"φιλέω"})")
                    .arg(QLatin1String(letter))
                    .arg(i)
                    .toUtf8();
    }
    json += "]";
    return json;
}

TEST_F(LexiconTest, LoadsLexiconSizedAssets)
{
    // About the shape and size of the shipped assets: ~9,000 Hebrew and
    // ~5,600 Greek entries, a few MB each.
    writeBoth(syntheticLexicon("H", 9000), syntheticLexicon("G", 5600));
    ASSERT_TRUE(loadFresh(dir()));
    // 9000 + 5600: the numbers do not repeat within a letter, so no entry replaces another.
    EXPECT_EQ(Lexicon::allEntries().size(), 14600);
}

TEST_F(LexiconTest, LoadsTheShippedAssets)
{
    const QString assets = tessarine::testing::buildAssetsDir();
    // Both files are needed, since load fails if either is missing. Skipping keeps a build without
    // generated assets from being reported as a failure.
    if (!QFile::exists(assets + QStringLiteral("/bible/lexicons/Hebrew_Lexicon.json"))
        || !QFile::exists(assets + QStringLiteral("/bible/lexicons/Greek_Lexicon.json")))
        GTEST_SKIP() << "generated lexicon assets not built yet under " << assets.toStdString();
    ASSERT_TRUE(loadFresh(assets)) << "the shipped lexicons failed to load";
    RecordProperty("entries", int(Lexicon::allEntries().size()));
    // A loose lower bound, so the assets can change without breaking the test; the exact count
    // goes into the test report through RecordProperty.
    EXPECT_GT(Lexicon::allEntries().size(), 1000);
    const auto agapao = Lexicon::find(QStringLiteral(" g25 "));
    ASSERT_TRUE(agapao.has_value());
    EXPECT_EQ(agapao->strongs, QStringLiteral("G25"));
    EXPECT_EQ(agapao->language, QStringLiteral("Greek"));
    EXPECT_FALSE(agapao->word.isEmpty());
}

} // namespace
