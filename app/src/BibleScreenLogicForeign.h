#pragma once

#include "AppContext.h"

#include "tessarine/app/BibleScreenLogic.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace tessarine {

// Exposes the process's BibleScreenLogic to QML as the singleton BibleScreenLogic; the
// object stays owned by AppContext.
struct BibleScreenLogicForeign
{
    Q_GADGET
    QML_FOREIGN(tessarine::BibleScreenLogic)
    QML_NAMED_ELEMENT(BibleScreenLogic)
    QML_SINGLETON

public:
    // The instance AppContext built; null (a QML error) when there is none.
    static BibleScreenLogic *create(QQmlEngine *, QJSEngine *)
    {
        AppContext *context = AppContext::current();
        BibleScreenLogic *instance = context ? context->bibleLogic() : nullptr;
        if (instance)
            QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
        return instance;
    }
};

} // namespace tessarine
