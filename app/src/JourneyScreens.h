#pragma once

#include "tessarine/app/JourneyLogic.h"

#include <QObject>
#include <QQmlEngine>

namespace tessarine {

// The journey screen's controller, over the application's progress.
class QmlJourneyLogic : public JourneyLogic
{
    Q_OBJECT
    QML_NAMED_ELEMENT(JourneyLogic)

public:
    explicit QmlJourneyLogic(QObject *parent = nullptr);
};

// The badges of the application's achievements, for the badges screen.
class QmlBadgeListModel : public BadgeListModel
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BadgeListModel)

public:
    explicit QmlBadgeListModel(QObject *parent = nullptr);
};

struct BookProgressModelForeign
{
    Q_GADGET
    QML_FOREIGN(tessarine::BookProgressModel)
    QML_NAMED_ELEMENT(BookProgressModel)
    QML_UNCREATABLE("owned by the journey screen")
};

struct ReadingDaysModelForeign
{
    Q_GADGET
    QML_FOREIGN(tessarine::ReadingDaysModel)
    QML_NAMED_ELEMENT(ReadingDaysModel)
    QML_UNCREATABLE("owned by the journey screen")
};

} // namespace tessarine
