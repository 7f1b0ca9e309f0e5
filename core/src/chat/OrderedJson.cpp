#include "tessarine/chat/OrderedJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <optional>
#include <string_view>
#include <vector>

namespace tessarine {
namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The end of the string starting at the quote at i, just past its closing
// quote; npos when it is not closed.
size_t stringEnd(std::string_view text, size_t i)
{
    for (++i; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i + 1;
    }
    return std::string_view::npos;
}

// The end of the value starting at i; npos when it is cut short.
size_t valueEnd(std::string_view text, size_t i)
{
    if (text[i] == '"')
        return stringEnd(text, i);
    if (text[i] != '{' && text[i] != '[') {
        while (i < text.size() && !isSpace(text[i]) && text[i] != ',' && text[i] != '}' && text[i] != ']')
            ++i;
        return i;
    }
    int depth = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            i = stringEnd(text, i);
            if (i == std::string_view::npos)
                return i;
            continue;
        }
        if (c == '{' || c == '[')
            ++depth;
        else if ((c == '}' || c == ']') && --depth == 0)
            return i + 1;
        ++i;
    }
    return std::string_view::npos;
}

struct MemberText
{
    std::string_view key; // with its quotes
    std::string_view value;
};

// The members of the top-level object of text, as written, found by
// following its structure only: a few milliseconds for a document of
// megabytes, where a parser that builds it takes tens. Callers pass text
// already known to be JSON; nullopt when its structure is not an object.
std::optional<std::vector<MemberText>> topLevelMembers(std::string_view text)
{
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < text.size() && isSpace(text[i]))
            ++i;
    };
    if (text.substr(0, 3) == "\xEF\xBB\xBF") // a byte-order mark, which Qt's reader allows
        i = 3;
    skipSpace();
    if (i >= text.size() || text[i] != '{')
        return std::nullopt;
    ++i;
    std::vector<MemberText> members;
    skipSpace();
    if (i < text.size() && text[i] == '}')
        return members;
    while (i < text.size()) {
        skipSpace();
        if (i >= text.size() || text[i] != '"')
            return std::nullopt;
        const size_t keyEnd = stringEnd(text, i);
        if (keyEnd == std::string_view::npos)
            return std::nullopt;
        const std::string_view key = text.substr(i, keyEnd - i);
        i = keyEnd;
        skipSpace();
        if (i >= text.size() || text[i] != ':')
            return std::nullopt;
        ++i;
        skipSpace();
        if (i >= text.size())
            return std::nullopt;
        const size_t end = valueEnd(text, i);
        if (end == std::string_view::npos || end == i)
            return std::nullopt;
        members.push_back({key, text.substr(i, end - i)});
        i = end;
        skipSpace();
        if (i < text.size() && text[i] == '}')
            return members;
        if (i >= text.size() || text[i] != ',')
            return std::nullopt;
        ++i;
    }
    return std::nullopt;
}

// A key's text (with its quotes) as a string.
QString decodedKey(std::string_view key)
{
    const std::string_view inner = key.substr(1, key.size() - 2);
    if (inner.find('\\') == std::string_view::npos)
        return QString::fromUtf8(inner.data(), qsizetype(inner.size()));
    const QByteArray wrapped = '[' + QByteArray(key.data(), qsizetype(key.size())) + ']';
    return QJsonDocument::fromJson(wrapped).array().first().toString();
}

// value without the whitespace between its tokens.
QByteArray compact(std::string_view value)
{
    QByteArray out;
    out.reserve(qsizetype(value.size()));
    for (size_t i = 0; i < value.size();) {
        if (value[i] == '"') {
            const size_t end = stringEnd(value, i);
            out.append(value.data() + i, qsizetype(end - i));
            i = end;
        } else {
            if (!isSpace(value[i]))
                out += value[i];
            ++i;
        }
    }
    return out;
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
    const auto members = topLevelMembers(std::string_view(text.constData(), size_t(text.size())));
    if (!members)
        return {};
    QStringList keys;
    QSet<QString> seen;
    for (const MemberText &member : *members) {
        const QString key = decodedKey(member.key);
        if (!seen.contains(key)) {
            seen.insert(key);
            keys.append(key);
        }
    }
    return keys;
}

QHash<QString, QByteArray> OrderedJson::nestedMemberTexts(const QByteArray &text)
{
    const auto members = topLevelMembers(std::string_view(text.constData(), size_t(text.size())));
    if (!members)
        return {};
    QHash<QString, QByteArray> texts;
    for (const MemberText &member : *members) {
        // A repeated key's last member is the one Qt's reader keeps, so it
        // decides here too, even when it is a scalar with no text to keep.
        const QString key = decodedKey(member.key);
        if (member.value.front() == '{' || member.value.front() == '[')
            texts.insert(key, compact(member.value));
        else
            texts.remove(key);
    }
    return texts;
}

} // namespace tessarine
