#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QJsonValue>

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
};

} // namespace tessarine
