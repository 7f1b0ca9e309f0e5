#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <optional>

namespace tessarine::testing {

// The generated assets of this build (kjv_strongs.json, lexicons/).
QString buildAssetsDir();

// Spins the Qt event loop until pred() holds or timeoutMs passes; returns pred().
bool waitUntil(const std::function<bool()> &pred, int timeoutMs = 5000);

// Seals a hand-made backup payload (DataExportModel JSON) into a backup file
// at path, under password or the default key; false when it cannot.
bool writeSealedBackup(const QString &path, const QByteArray &payload,
                       const std::optional<QString> &password = std::nullopt);

} // namespace tessarine::testing
