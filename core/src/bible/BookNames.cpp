/*
 * Maps English spellings of Bible book names to a fixed index from 0 to 65. The rows are split
 * once into a flat list of spelling and index pairs, and a hash built from that list answers the
 * lookups. Both are made on first use and then kept for the life of the program, so the references
 * handed out stay valid.
 */
#include "tessarine/bible/BookNames.h"

#include <QHash>

namespace tessarine {
namespace {

struct Row
{
    int index;
    const char *names;  // ';'-separated spellings
};

// The spellings are split at ';' without trimming, so a blank beside a separator would end up in
// the key, which a trimmed lookup could never equal.
constexpr Row kRows[] = {
    {0, "Genesis"}, {1, "Exodus"}, {2, "Leviticus"}, {3, "Numbers"}, {4, "Deuteronomy"},
    {5, "Joshua"}, {6, "Judges"}, {7, "Ruth"}, {8, "1 Samuel;I Samuel"}, {9, "2 Samuel;II Samuel"},
    {10, "1 Kings;I Kings"}, {11, "2 Kings;II Kings"}, {12, "1 Chronicles;I Chronicles"},
    {13, "2 Chronicles;II Chronicles"}, {14, "Ezra"}, {15, "Nehemiah"}, {16, "Esther"},
    {17, "Job"}, {18, "Psalms;Psalm"}, {19, "Proverbs"}, {20, "Ecclesiastes"},
    {21, "Song of Solomon;Song Of Solomon;Songs of Solomon;Songs Of Solomon;Songs of Songs;"
         "Songs Of Songs;Song of Songs;Song Of Songs"},
    {22, "Isaiah"}, {23, "Jeremiah"}, {24, "Lamentations"}, {25, "Ezekiel"}, {26, "Daniel"},
    {27, "Hosea"}, {28, "Joel"}, {29, "Amos"}, {30, "Obadiah"}, {31, "Jonah"}, {32, "Micah"},
    {33, "Nahum"}, {34, "Habakkuk"}, {35, "Zephaniah"}, {36, "Haggai"}, {37, "Zechariah"},
    {38, "Malachi"}, {39, "Matthew"}, {40, "Mark"}, {41, "Luke"}, {42, "John"}, {43, "Acts"},
    {44, "Romans"}, {45, "1 Corinthians;I Corinthians"}, {46, "2 Corinthians;II Corinthians"},
    {47, "Galatians"}, {48, "Ephesians"}, {49, "Philippians"}, {50, "Colossians"},
    {51, "1 Thessalonians;I Thessalonians"}, {52, "2 Thessalonians;II Thessalonians"},
    {53, "1 Timothy;I Timothy"}, {54, "2 Timothy;II Timothy"}, {55, "Titus"}, {56, "Philemon"},
    {57, "Hebrews"}, {58, "James"}, {59, "1 Peter;I Peter"}, {60, "2 Peter;II Peter"},
    {61, "1 John;I John"}, {62, "2 John;II John"}, {63, "3 John;III John"}, {64, "Jude"},
    {65, "Revelation;Revelations;Revelation of John;Revelation Of John"},
};

const QHash<QString, int> &nameTable()
{
    static const QHash<QString, int> table = [] {
        QHash<QString, int> t;
        // insert() replaces an equal key, so a spelling listed in two rows would resolve to the
        // later one.
        for (const auto &[name, index] : BookNames::allNames())
            t.insert(name, index);
        return t;
    }();
    return table;
}

} // namespace

const QList<std::pair<QString, int>> &BookNames::allNames()
{
    static const QList<std::pair<QString, int>> names = [] {
        QList<std::pair<QString, int>> list;
        for (const Row &row : kRows) {
            for (const QString &name : QString::fromLatin1(row.names).split(u';'))
                list.append({name, row.index});
        }
        return list;
    }();
    return names;
}

// The match is exact and case-sensitive once outer blanks are gone: " Psalm " gives 18, while
// "psalm" gives nothing.
std::optional<int> BookNames::canonicalIndex(const QString &bookName)
{
    const auto &table = nameTable();
    const auto it = table.constFind(bookName.trimmed());
    if (it == table.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace tessarine
