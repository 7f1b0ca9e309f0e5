/*
 * Caches the active translation key held by the database and signals when it is set.
 */
#include "tessarine/app/TranslationController.h"

#include "tessarine/bible/BibleDatabase.h"

namespace tessarine {

TranslationController::TranslationController(BibleDatabase *database, QObject *parent)
    : QObject(parent)
    , m_database(database)
{
}

void TranslationController::init()
{
    const QString key = m_database->getActiveTranslationKey();
    // An unchanged key stays silent, so calling init again does not disturb listeners.
    if (key == m_active)
        return;
    m_active = key;
    emit activeTranslationChanged();
}

void TranslationController::setActiveTranslation(const QString &key)
{
    // The database is updated before the signal, so listeners that query it see the new key.
    m_database->setActiveTranslationKey(key);
    m_active = key;
    emit activeTranslationChanged();
}

} // namespace tessarine
