#pragma once

#include <QString>

namespace tessarine::AppPaths {

// Folder for "tessarine.db" and the key-value box documents:
// $TESSARINE_DATA_DIR when set, else the platform's application-data folder
// ($XDG_DATA_HOME/tessarine on Linux). Created when missing.
QString dataDir();

// Folder holding bible/kjv_strongs.json and bible/lexicons/:
// $TESSARINE_ASSETS_DIR when set, else ../assets or ../share/tessarine/assets
// next to the running executable. Empty when none exists.
QString assetsDir();

} // namespace tessarine::AppPaths
