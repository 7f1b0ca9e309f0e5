#pragma once

#include <QString>

namespace tessarine::VersionText {

// Compares the first three dot-separated parts (major, minor, patch) of two
// version texts: negative when a is older, 0 when equal, positive when newer.
// A missing part, or one that is not a decimal integer, counts as 0; parts
// after the third are ignored.
int compareMajorMinorPatch(const QString &a, const QString &b);

} // namespace tessarine::VersionText
