#pragma once

#include "AppContext.h"

#include "tessarine/app/FontProvider.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace tessarine {

// Exposes the process's FontProvider to QML as the singleton FontProvider; the
// object stays owned by AppContext.
struct FontProviderForeign
{
    Q_GADGET
    QML_FOREIGN(tessarine::FontProvider)
    QML_NAMED_ELEMENT(FontProvider)
    QML_SINGLETON

public:
    // The instance AppContext built; null (a QML error) when there is none.
    static FontProvider *create(QQmlEngine *, QJSEngine *)
    {
        AppContext *context = AppContext::current();
        FontProvider *instance = context ? context->fontProvider() : nullptr;
        if (instance)
            QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
        return instance;
    }
};

} // namespace tessarine
