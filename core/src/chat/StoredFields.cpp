/*
 * Reads typed fields from a JSON object whose contents may not have the expected types. A missing
 * or null key counts as a success with an empty or default value, while a wrong type or an
 * out-of-range number is an error naming the key. Both smallInteger and dateTime build on integer
 * and differ in the range they allow and in what they make of an absent value.
 */
#include "tessarine/chat/StoredFields.h"

#include <cmath>
#include <limits>

namespace tessarine {
namespace {

// Words the type for error messages, so each text carries its article.
QString typeName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    default:
        return QStringLiteral("null");
    }
}

} // namespace

Result<QString> StoredFields::text(const QJsonObject &map, const char *key)
{
    const QJsonValue value = map.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return QString();
    if (!value.isString())
        return Result<QString>::error(QStringLiteral("\"%1\" is %2, not a string").arg(QLatin1String(key), typeName(value)));
    return value.toString();
}

// The limits are inclusive and apply after the fraction is cut off. An absent value is an empty
// optional inside a successful result.
Result<std::optional<qint64>> StoredFields::integer(const QJsonObject &map, const char *key, double minimum,
                                                    double maximum)
{
    using R = Result<std::optional<qint64>>;
    const QJsonValue value = map.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return std::optional<qint64>();
    if (!value.isDouble())
        return R::error(QStringLiteral("\"%1\" is %2, not a number").arg(QLatin1String(key), typeName(value)));
    // Whole numbers up to 2^63 arrive as qint64 and would lose digits as a
    // double; only fractions need truncating.
    const qint64 whole = value.toInteger(std::numeric_limits<qint64>::min());
    const double number = whole != std::numeric_limits<qint64>::min() ? static_cast<double>(whole)
                                                                        : std::trunc(value.toDouble());
    // Written as a negated test so that NaN, which fails every comparison, is refused too. It must
    // come before the cast below, which is undefined for a double beyond qint64.
    if (!(number >= minimum && number <= maximum))
        return R::error(QStringLiteral("\"%1\" is out of range: %2").arg(QLatin1String(key)).arg(value.toDouble()));
    // Returns the integer itself, as its double may be rounded: 9007199254740993 would become
    // 9007199254740992.
    if (whole != std::numeric_limits<qint64>::min())
        return std::optional<qint64>(whole);
    return std::optional<qint64>(static_cast<qint64>(number));
}

Result<std::optional<int>> StoredFields::smallInteger(const QJsonObject &map, const char *key)
{
    const auto read = integer(map, key, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!read)
        return Result<std::optional<int>>::error(read.message());
    if (!read->has_value())
        return std::optional<int>();
    // The outer value is the result and the inner one the optional. The range check makes the
    // narrowing lossless.
    return std::optional<int>(static_cast<int>(**read));
}

// An absent time reads as 0, the epoch, so callers cannot tell it from a stored 0.
Result<QDateTime> StoredFields::dateTime(const QJsonObject &map, const char *key)
{
    const auto read = integer(map, key, -kMaxEpochMs, kMaxEpochMs);
    if (!read)
        return Result<QDateTime>::error(read.message());
    return QDateTime::fromMSecsSinceEpoch(read->value_or(0));
}

} // namespace tessarine
