#pragma once

#include "AppContext.h"

#include "tessarine/app/FontSizeProvider.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace tessarine {

// Exposes the process's FontSizeProvider to QML as the singleton FontSizeProvider; the
// object stays owned by AppContext.
struct FontSizeProviderForeign
{
    Q_GADGET
    QML_FOREIGN(tessarine::FontSizeProvider)
    QML_NAMED_ELEMENT(FontSizeProvider)
    QML_SINGLETON

public:
    // The instance AppContext built; null (a QML error) when there is none.
    static FontSizeProvider *create(QQmlEngine *, QJSEngine *)
    {
        AppContext *context = AppContext::current();
        FontSizeProvider *instance = context ? context->fontSizeProvider() : nullptr;
        if (instance)
            QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
        return instance;
    }
};

} // namespace tessarine
