#pragma once

#include <QString>
#include <QStringView>

namespace tessarine::swordconv {

// The 66 books of the KJV module in canonical order, under the names the
// module uses, with the short forms the lexicon's "1st Occ" column shows.
class KjvBookTable
{
public:
    static constexpr int kBookCount = 66;

    // Module name of book `index` (0 = Genesis); empty when out of range.
    static QString name(int index);

    // Short form ("Gen", "1Sa", "Rev") of book `index`; empty when out of range.
    static QString abbreviation(int index);

    // Index of a module book name, or -1 for a name not in the table.
    static int indexOf(QStringView moduleName);
};

} // namespace tessarine::swordconv
