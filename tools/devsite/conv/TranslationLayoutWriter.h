#pragma once

#include "PublishedVerse.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace tessarine::devsiteconv {

// Writes a translation in one of the JSON layouts the application's installer
// accepts, compact, UTF-8, with keys in a fixed order (hand-written, because
// the keyed-maps layout relies on member order for book order).
class TranslationLayoutWriter
{
public:
    enum class Layout {
        FlatVerses,    // {"name","verses":[{"book_name","chapter","verse","text"}]}
        NestedBooks,   // {"name","books":[{"name","chapters":[{"chapter","verses":[{"verse","text"}]}]}]}
        KeyedMaps,     // {"<book>":{"<chapter>":{"<verse>":"<text>"}}}
        XmlConverted,  // {"BIBLE":{"@attributes":{…},"BIBLEBOOK":[{"@attributes":{"bnumber","bname"},"CHAPTER":…}]}}
    };

    // How book names are written: as the SWORD module names them ("I Samuel",
    // "Revelation of John") or with Arabic numerals ("1 Samuel", "Revelation").
    // Both are spellings the application's book table knows.
    enum class BookNaming { Module, Arabic };

    // The file for `verses` (which must be in canonical order). `name` is the
    // translation's display name; the keyed-maps layout has no place for it.
    static QByteArray write(Layout layout, const QString &name, const QList<PublishedVerse> &verses,
                            BookNaming naming);

    // The layout's word in the site manifest: "verses", "books", "keyed", "xml".
    static QString layoutName(Layout layout);

    // Book `index` (0 = Genesis) under `naming`; empty when out of range.
    static QString bookName(int index, BookNaming naming);
};

} // namespace tessarine::devsiteconv
