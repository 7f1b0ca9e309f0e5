#pragma once

#include "tessarine/util/Result.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace tessarine {

// Tolerant readers for the keys of stored conversation and message objects:
// a missing or null key reads as the reader's default, a value of another
// JSON type is an error whose text names the key.
class StoredFields
{
public:
    // Milliseconds either side of the epoch a stored time may lie (about
    // 273,790 years); beyond it a date-time would not round-trip.
    static constexpr double kMaxEpochMs = 8.64e15;

    // A string; missing or null read as empty text.
    static Result<QString> text(const QJsonObject &map, const char *key);

    // A number truncated towards zero; missing or null read as absent. An
    // error for another type or a value outside [minimum, maximum].
    static Result<std::optional<qint64>> integer(const QJsonObject &map, const char *key, double minimum,
                                                 double maximum);

    // An int-sized integer as integer() reads it.
    static Result<std::optional<int>> smallInteger(const QJsonObject &map, const char *key);

    // Milliseconds since the epoch as a local date-time; missing or null read
    // as the epoch.
    static Result<QDateTime> dateTime(const QJsonObject &map, const char *key);
};

} // namespace tessarine
