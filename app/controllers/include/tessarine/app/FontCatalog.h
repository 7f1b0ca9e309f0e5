#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tessarine {

// The reading font families the user can choose from, in the order the font
// settings sheet shows them, and the files the build ships for each under
// <assets>/fonts. Only names: loading the files (QFontDatabase) is the GUI's
// job. The name a file registers can differ from the catalogue name ("Gentium
// Plus" for "GentiumPlus", "Mulish ExtraLight" for a cut of Mulish), so the
// loader should map each catalogue name to what QFontDatabase reports for its
// files rather than assume they match.
class FontCatalog
{
public:
    struct Entry
    {
        // The name stored as the preference and shown in the list.
        QString family;
        // The free family the files hold; differs in kind from family when
        // substitute is true.
        QString bundledFamily;
        // True when the named family is not freely licensed and a look-alike
        // is shipped in its place.
        bool substitute = false;
        // File names under <assets>/fonts, regular first.
        QStringList files;
    };

    // The folder holding the font files of an assets folder.
    static QString fontsDir(const QString &assetsDir);

    // Every family, in display order; never empty, built once.
    static const QList<Entry> &entries();

    // The family names of entries(), in order.
    static QStringList families();

    // Position of family in families() (exact, case-sensitive match); -1 when
    // it is not in the list.
    static int indexOf(const QString &family);

    // The entry of family, or nullptr when it is not in the list. The pointer
    // stays valid for the whole process.
    static const Entry *find(const QString &family);
};

} // namespace tessarine
