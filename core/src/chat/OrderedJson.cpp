#include "tessarine/chat/OrderedJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <simdjson.h>

namespace tessarine {
namespace {

// The top-level object of text, parsed by a parser that keeps the written
// order (Qt's does not); false when text is not one JSON object.
bool parseObject(simdjson::dom::parser &parser, const QByteArray &text, simdjson::dom::object &object)
{
    const simdjson::padded_string padded(text.constData(), size_t(text.size()));
    simdjson::dom::element root;
    return parser.parse(padded).get(root) == simdjson::SUCCESS && root.get_object().get(object) == simdjson::SUCCESS;
}

QString fromView(std::string_view view)
{
    return QString::fromUtf8(view.data(), qsizetype(view.size()));
}

} // namespace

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

QStringList OrderedJson::objectKeys(const QByteArray &text)
{
    simdjson::dom::parser parser;
    simdjson::dom::object object;
    if (!parseObject(parser, text, object))
        return {};
    QStringList keys;
    QSet<QString> seen;
    for (const auto field : object) {
        const QString key = fromView(field.key);
        if (!seen.contains(key)) {
            seen.insert(key);
            keys.append(key);
        }
    }
    return keys;
}

QHash<QString, QByteArray> OrderedJson::nestedMemberTexts(const QByteArray &text)
{
    simdjson::dom::parser parser;
    simdjson::dom::object object;
    if (!parseObject(parser, text, object))
        return {};
    QHash<QString, QByteArray> texts;
    for (const auto field : object) {
        // A repeated key's last member is the one Qt's reader keeps, so it
        // decides here too, even when it is a scalar with no text to keep.
        const QString key = fromView(field.key);
        if (field.value.is_object() || field.value.is_array())
            texts.insert(key, QByteArray::fromStdString(simdjson::minify(field.value)));
        else
            texts.remove(key);
    }
    return texts;
}

} // namespace tessarine
