/*
 * Writes JSON string literals and keys straight onto the end of a caller's string; commas and
 * braces are left to the caller.
 */
#include "JsonText.h"

namespace tessarine::swordconv {

void JsonText::appendString(QString &out, QStringView value)
{
    out += u'"';
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'"':
            out += QLatin1String("\\\"");
            break;
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
}

void JsonText::appendKey(QString &out, QStringView key)
{
    appendString(out, key);
    out += u':';
}

} // namespace tessarine::swordconv
