#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

namespace tessarine {

// Compact JSON text whose object keys keep the order they are given in.
// QJsonObject sorts its keys, but the stored conversations and the AI request
// body promise a fixed key order to whoever reads them, so both are written
// through these helpers instead.
class OrderedJson
{
public:
    // One member: an ASCII key and the JSON text of its value (from value(),
    // object() or array()).
    using Member = std::pair<const char *, QByteArray>;

    // The compact JSON text of a scalar, array or object value (QJsonObject
    // keys inside it are sorted). Undefined is written as null.
    static QByteArray value(const QJsonValue &value);

    // "{" members in the given order "}"; keys are written escaped.
    static QByteArray object(std::initializer_list<Member> members);

    // "[" elements in order "]"; each element must already be JSON text.
    static QByteArray array(const QByteArrayList &elements);

    // Both of these read JSON text already known to be valid (a box's, or a
    // document Qt's reader accepted): they follow its structure without
    // checking every value again. Empty when the text is not an object.

    // The keys of the JSON object in text, in the order written (a repeated
    // key once, at its first place).
    static QStringList objectKeys(const QByteArray &text);

    // For the JSON object in text: the text of each member whose value is an
    // object or an array, as written less the whitespace between tokens, so
    // every key inside keeps its order; of a repeated key only the last
    // member counts.
    static QHash<QString, QByteArray> nestedMemberTexts(const QByteArray &text);
};

} // namespace tessarine
