#pragma once

#include <QString>
#include <QTemporaryDir>

namespace tessarine::testing {

// The generated assets of this build (kjv_strongs.json, lexicons/).
QString buildAssetsDir();

// Spins the Qt event loop until pred() holds or timeoutMs passes; returns pred().
bool waitUntil(const std::function<bool()> &pred, int timeoutMs = 5000);

} // namespace tessarine::testing
