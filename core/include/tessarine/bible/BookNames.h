#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tessarine {

// Canonical book order: every translation's book names map to an index from
// 0 (Genesis) to 65 (Revelation) in the 66-book Protestant canon, so books
// are never compared across translations by name.
class BookNames
{
public:
    static constexpr int kBookCount = 66;

    // The canonical index of a book name, matched exactly and case-sensitively
    // after trimming ("I Samuel" and "1 Samuel" are both 8); absent when the
    // name is not known.
    static std::optional<int> canonicalIndex(const QString &bookName);

    // Every name the table knows, with its index, in table order.
    static const QList<std::pair<QString, int>> &allNames();
};

} // namespace tessarine
