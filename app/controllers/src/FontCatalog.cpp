/*
 * Holds the fixed table of selectable font families with the files that supply each one, and
 * answers lookups by family name. The table is built on first use, and every query goes through
 * entries(), so positions from indexOf, the order of families and the pointers from find all refer
 * to the same list.
 */
#include "tessarine/app/FontCatalog.h"

namespace tessarine {

namespace {

// The order here is the order families() reports and indexOf() counts in, so inserting a row
// shifts the index of those after it. The flag is true just for the three families that ship as a
// look-alike. Files are listed regular first, then italic where there is one, then bold.
QList<FontCatalog::Entry> buildEntries()
{
    // Keep the file names in step with cmake/Fonts.cmake, which copies them.
    // Families whose own fonts are proprietary ship a free look-alike:
    // BlackFuture (a squared techno display face) as Orbitron, Madsense as the
    // rounded Comfortaa, ProductSans as its open successor Google Sans.
    return {
        {"Aclonica", "Aclonica", false, {"aclonica-latin-400-normal.woff2"}},
        {"Actor", "Actor", false, {"actor-latin-400-normal.woff2"}},
        {"BlackFuture", "Orbitron", true,
         {"orbitron-latin-400-normal.woff2", "orbitron-latin-700-normal.woff2"}},
        {"GentiumPlus", "Gentium Plus", false,
         {"GentiumPlus-Regular.ttf", "GentiumPlus-Italic.ttf", "GentiumPlus-Bold.ttf"}},
        {"GoogleSansCode", "Google Sans Code", false,
         {"google-sans-code-latin-400-normal.woff2", "google-sans-code-latin-400-italic.woff2",
          "google-sans-code-latin-700-normal.woff2"}},
        {"Madsense", "Comfortaa", true,
         {"comfortaa-latin-400-normal.woff2", "comfortaa-latin-700-normal.woff2"}},
        {"Mulish", "Mulish", false,
         {"mulish-latin-400-normal.woff2", "mulish-latin-400-italic.woff2",
          "mulish-latin-700-normal.woff2"}},
        {"Nunito", "Nunito", false,
         {"nunito-latin-400-normal.woff2", "nunito-latin-400-italic.woff2",
          "nunito-latin-700-normal.woff2"}},
        {"OpenDyslexic", "OpenDyslexic", false,
         {"OpenDyslexic-Regular.otf", "OpenDyslexic-Italic.otf", "OpenDyslexic-Bold.otf"}},
        {"Outfit", "Outfit", false,
         {"outfit-latin-400-normal.woff2", "outfit-latin-700-normal.woff2"}},
        {"PlusJakartaSans", "Plus Jakarta Sans", false,
         {"plus-jakarta-sans-latin-400-normal.woff2", "plus-jakarta-sans-latin-400-italic.woff2",
          "plus-jakarta-sans-latin-700-normal.woff2"}},
        {"Poppins", "Poppins", false,
         {"poppins-latin-400-normal.woff2", "poppins-latin-400-italic.woff2",
          "poppins-latin-700-normal.woff2"}},
        {"ProductSans", "Google Sans", true,
         {"google-sans-latin-400-normal.woff2", "google-sans-latin-400-italic.woff2",
          "google-sans-latin-700-normal.woff2"}},
        {"Roboto", "Roboto", false,
         {"Roboto-Regular.ttf", "Roboto-Italic.ttf", "Roboto-Bold.ttf"}},
        {"SansitaSwashed", "Sansita Swashed", false,
         {"sansita-swashed-latin-400-normal.woff2", "sansita-swashed-latin-700-normal.woff2"}},
    };
}

} // namespace

QString FontCatalog::fontsDir(const QString &assetsDir)
{
    // The separator is added here, so "assets" becomes "assets/fonts".
    return assetsDir + QStringLiteral("/fonts");
}

const QList<FontCatalog::Entry> &FontCatalog::entries()
{
    // A function-local static is initialised once, even with concurrent first calls, and lives
    // until the program exits. That is what lets callers keep the returned reference.
    static const QList<Entry> kEntries = buildEntries();
    return kEntries;
}

QStringList FontCatalog::families()
{
    QStringList names;
    names.reserve(entries().size());
    for (const Entry &entry : entries())
        names.append(entry.family);
    return names;
}

int FontCatalog::indexOf(const QString &family)
{
    const QList<Entry> &all = entries();
    for (qsizetype i = 0; i < all.size(); ++i) {
        // The comparison is exact and case-sensitive: "Nunito" gives 7, while "nunito" gives -1.
        if (all[i].family == family)
            return int(i);
    }
    return -1;
}

const FontCatalog::Entry *FontCatalog::find(const QString &family)
{
    const int index = indexOf(family);
    // The pointer leads into the static list, so the caller must not delete it; an unknown family
    // gives null.
    return index < 0 ? nullptr : &entries()[index];
}

} // namespace tessarine
