#pragma once

#include "AppContext.h"

#include <QJSEngine>

namespace tessarine {

// The instance of T that AppContext holds, handed to QML with C++ ownership
// so the engine never deletes it; null (a QML error) when no context exists.
template <typename T, T *(AppContext::*Getter)() const>
T *contextSingleton()
{
    AppContext *context = AppContext::current();
    T *instance = context ? (context->*Getter)() : nullptr;
    if (instance)
        QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}

} // namespace tessarine
