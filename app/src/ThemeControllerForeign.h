#pragma once

#include "AppContext.h"

#include "tessarine/app/ThemeController.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace tessarine {

// Exposes the process's ThemeController to QML as the singleton ThemeController; the
// object stays owned by AppContext.
struct ThemeControllerForeign
{
    Q_GADGET
    QML_FOREIGN(tessarine::ThemeController)
    QML_NAMED_ELEMENT(ThemeController)
    QML_SINGLETON

public:
    // The instance AppContext built; null (a QML error) when there is none.
    static ThemeController *create(QQmlEngine *, QJSEngine *)
    {
        AppContext *context = AppContext::current();
        ThemeController *instance = context ? context->theme() : nullptr;
        if (instance)
            QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
        return instance;
    }
};

} // namespace tessarine
