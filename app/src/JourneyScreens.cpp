/*
 * Binds the journey and badge types to AppContext's shared objects; the context must exist before
 * QML creates either.
 */
#include "JourneyScreens.h"

#include "AppContext.h"

namespace tessarine {

QmlJourneyLogic::QmlJourneyLogic(QObject *parent)
    : JourneyLogic(AppContext::current()->progress(), parent)
{
}

QmlBadgeListModel::QmlBadgeListModel(QObject *parent)
    : BadgeListModel(AppContext::current()->achievements(), parent)
{
}

} // namespace tessarine
