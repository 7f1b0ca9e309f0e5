#pragma once

#include <QObject>
#include <QString>

namespace tessarine {

class BibleDatabase;

// The primary translation as observable state for every screen: the reader
// reads its key, the settings tile shows it, the translation screens set it.
// The database keeps the key across runs; this object mirrors it.
class TranslationController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString activeTranslation READ activeTranslation NOTIFY activeTranslationChanged)

public:
    // database must outlive the controller (not owned).
    explicit TranslationController(BibleDatabase *database, QObject *parent = nullptr);

    // "" until init().
    QString activeTranslation() const { return m_active; }

    // Takes the stored key (a small settings read, no query).
    Q_INVOKABLE void init();
    // Stores key as the active translation, then announces it. The stored
    // key is readable through the database before this returns, so a reload
    // that follows reads the new key.
    Q_INVOKABLE void setActiveTranslation(const QString &key);

signals:
    void activeTranslationChanged();

private:
    BibleDatabase *const m_database;
    QString m_active;
};

} // namespace tessarine
