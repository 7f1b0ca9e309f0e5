#pragma once

#include <QList>
#include <QString>

namespace tessarine {

// Loads the reading fonts FontCatalog names into the application's font
// database. Finding and reading the files is disk work for a worker;
// registering them must happen on the GUI thread.
class AppFonts
{
public:
    struct FontFile
    {
        QString family; // the catalogue name, as FontProvider stores it
        QString path;
    };

    // Every catalogued file under <assetsDir>/fonts, read through once so
    // that registering it later finds it in the page cache; a missing or
    // unreadable file is logged and left out. Safe on any thread.
    static QList<FontFile> readFiles(const QString &assetsDir);

    // Registers the files by path, so the font engine maps them and keeps
    // only the pages it uses, and maps each catalogue name to the family
    // its files report, so QML can ask for "GentiumPlus" and get "Gentium
    // Plus". A file Qt rejects is logged. GUI thread only.
    static void registerFiles(const QList<FontFile> &files);
};

} // namespace tessarine
