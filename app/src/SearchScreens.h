#pragma once

#include "tessarine/app/SearchLogic.h"

#include <QQmlEngine>

namespace tessarine {

// The search screen's controller as a QML type the screen creates for
// itself, over the application's database, primary translation and badges.
class QmlSearchLogic : public SearchLogic
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SearchLogic)

public:
    explicit QmlSearchLogic(QObject *parent = nullptr);
};

} // namespace tessarine
