#include "tessarine/chat/OrderedJson.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tessarine {

QByteArray OrderedJson::value(const QJsonValue &value)
{
    // QJsonDocument only writes arrays and objects; a one-element array gives
    // the element's text with Qt's escaping, between the brackets.
    const QJsonValue stored = value.isUndefined() ? QJsonValue(QJsonValue::Null) : value;
    const QByteArray wrapped = QJsonDocument(QJsonArray{stored}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

QByteArray OrderedJson::object(std::initializer_list<Member> members)
{
    QByteArray out("{");
    bool first = true;
    for (const Member &member : members) {
        if (!first)
            out += ',';
        first = false;
        out += value(QJsonValue(QString::fromLatin1(member.first)));
        out += ':';
        out += member.second;
    }
    out += '}';
    return out;
}

QByteArray OrderedJson::array(const QByteArrayList &elements)
{
    return '[' + elements.join(',') + ']';
}

} // namespace tessarine
