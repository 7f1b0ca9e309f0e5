/*
 * Reads a JSON number as an int only when nothing is lost: 3.0 gives 3, while 3.5, 3000000000 and
 * the text "3" give no value.
 */
#include "tessarine/util/JsonNumbers.h"

#include <cmath>
#include <limits>

namespace tessarine::JsonNumbers {

std::optional<int> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    // The range is tested before the cast, because converting an out-of-range double to int is
    // undefined.
    if (!std::isfinite(d) || d != std::trunc(d) || d < std::numeric_limits<int>::min()
        || d > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(d);
}

} // namespace tessarine::JsonNumbers
