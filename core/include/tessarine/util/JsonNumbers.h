#pragma once

#include <QJsonValue>

#include <optional>

namespace tessarine::JsonNumbers {

// JSON has only doubles: a stored integer comes back as one. A finite whole
// number inside int's range is that int; anything else (text, a fraction,
// an out-of-range number) is absent.
std::optional<int> wholeNumber(const QJsonValue &value);

} // namespace tessarine::JsonNumbers
