#pragma once

#include "tessarine/app/SecondaryTranslationLogic.h"
#include "tessarine/app/TranslationManagementLogic.h"

#include <QQmlEngine>

namespace tessarine {

// The translation screens' controllers as QML types a screen creates for
// itself, wired to the application's services.
class QmlTranslationManagementLogic : public TranslationManagementLogic
{
    Q_OBJECT
    QML_NAMED_ELEMENT(TranslationManagementLogic)

public:
    explicit QmlTranslationManagementLogic(QObject *parent = nullptr);
};

class QmlSecondaryTranslationLogic : public SecondaryTranslationLogic
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SecondaryTranslationLogic)

public:
    explicit QmlSecondaryTranslationLogic(QObject *parent = nullptr);
};

} // namespace tessarine
