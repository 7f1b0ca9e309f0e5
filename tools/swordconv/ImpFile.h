#pragma once

#include "tessarine/util/Result.h"

#include <QList>
#include <QString>

namespace tessarine::swordconv {

// The entries of a SWORD import/export file as mod2imp writes it: each entry
// is a "$$$key" line followed by its raw markup, which may span lines.
class ImpFile
{
public:
    struct Entry
    {
        QString key;
        QString body;
    };

    // All entries in file order; an error when the file cannot be read or
    // holds no entry at all (mod2imp printed nothing useful).
    static Result<QList<Entry>> read(const QString &path);

    // Entries of text already in memory; lines before the first key are
    // ignored.
    static QList<Entry> parse(QStringView text);
};

} // namespace tessarine::swordconv
