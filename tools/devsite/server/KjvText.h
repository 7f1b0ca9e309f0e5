#pragma once

#include "tessarine/util/Result.h"

#include <QList>
#include <QMap>
#include <QString>

#include <array>

namespace tessarine::devsite {

// The shipped King James text with its Strong's tags (bible/kjv_strongs.json
// of the assets folder), indexed by canonical book, chapter and verse.
class KjvText
{
public:
    // Reads and indexes assetsDir/bible/kjv_strongs.json; an error naming the
    // file when it is missing or not the expected document.
    static Result<KjvText> load(const QString &assetsDir);

    // The tagged text of a verse; empty when there is no such verse.
    QString verse(int bookIndex, int chapter, int verse) const;

    // The verses of a chapter by number; empty when there is no such chapter.
    QMap<int, QString> chapter(int bookIndex, int chapter) const;

private:
    std::array<QMap<int, QMap<int, QString>>, 66> m_books;
};

} // namespace tessarine::devsite
