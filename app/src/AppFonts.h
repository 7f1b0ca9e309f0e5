#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace tessarine {

// Loads the reading fonts FontCatalog names into the application's font
// database. Reading the files is disk work for a worker; registering them
// must happen on the GUI thread.
class AppFonts
{
public:
    struct FontFile
    {
        QString family; // the catalogue name, as FontProvider stores it
        QByteArray data;
    };

    // The bytes of every catalogued file under <assetsDir>/fonts; a missing
    // or unreadable file is logged and left out. Safe on any thread.
    static QList<FontFile> readFiles(const QString &assetsDir);

    // Registers the files and maps each catalogue name to the family its
    // files report, so QML can ask for "GentiumPlus" and get "Gentium Plus".
    // A file Qt rejects is logged. GUI thread only.
    static void registerFiles(const QList<FontFile> &files);
};

} // namespace tessarine
