#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace tessarine {

// One Strong's entry as the lexicon sheet and dictionary read it.
struct LexiconEntry
{
    QString strongs;      // "G25", "H430", "A1"
    QString word;
    QString gloss;
    QString occurrences;
    QString firstOcc;
    QString root;
    QString picRoot;
    QString partOfSpeech;
    QString equivalent;
    QString language;     // "Greek", "Hebrew" or "Aramaic"

    // The keys strongs, word, gloss, occurrences, firstOcc, root, picRoot,
    // partOfSpeech, equivalent, language.
    QVariantMap toVariantMap() const;
};

// The Strong's lexicon of Hebrew, Aramaic and Greek entries, loaded once per
// process from bible/lexicons/{Hebrew,Greek}_Lexicon.json under the assets
// folder. All operations are thread-safe; load() does file work and belongs
// off the GUI thread.
class Lexicon
{
public:
    // Fills the table once; later calls return at once. On failure the error
    // is logged, the loaded flag stays unset and the next call tries again.
    // Returns whether the table is loaded.
    static bool load();
    static bool load(const QString &assetsDir);

    static bool isLoaded();

    // The entry for a code such as "G25", " g25 " or "H430" (trimmed,
    // case-insensitive); a Hebrew code also finds an Aramaic entry of the
    // same number. Absent before load() has completed.
    static std::optional<LexiconEntry> find(const QString &code);

    // All entries: Hebrew file first, then Greek, each in file order.
    static QList<LexiconEntry> allEntries();

    // Forgets everything; for tests.
    static void resetForTesting();
};

} // namespace tessarine
