#pragma once

#include <QString>
#include <QStringView>

namespace tessarine::swordconv {

// Compact JSON output written by hand, so that key order and bytes are the
// same on every run (QJsonObject would sort the keys).
class JsonText
{
public:
    // Appends `value` as a JSON string literal: quotes, backslashes and
    // control characters escaped, everything else (non-ASCII too) verbatim.
    static void appendString(QString &out, QStringView value);

    // Appends `"key":` with the key escaped like a string.
    static void appendKey(QString &out, QStringView key);
};

} // namespace tessarine::swordconv
