/*
 * Turns the backup payload into JSON text and back. toJson writes the fields in a fixed order;
 * fromJson parses with simdjson, checks the shape field by field and returns an error at the first
 * one that does not fit. Verse actions stay a list of key and record pairs and chat sessions stay
 * raw JSON text, because Qt's objects would sort their keys. Chats, progress and verse records are
 * checked here only for being objects; DataExportService checks their contents before it restores
 * them.
 */
#include "tessarine/backup/DataExportModel.h"

#include "tessarine/annotations/VerseAction.h"
#include "tessarine/chat/OrderedJson.h"

#include <QJsonDocument>

#include <simdjson.h>

#include <climits>
#include <cmath>

namespace tessarine {
namespace {

using R = Result<DataExportModel>;

// A parsed value as Qt JSON; objects inside come out with sorted keys,
// which is fine for everything but verseActions' own order.
QJsonValue toQt(simdjson::dom::element el)
{
    const std::string text = simdjson::minify(el);
    // Qt's parser takes only a list or an object at the top, so the value is wrapped in a list and
    // taken out again: 7 becomes [7], then item 0.
    const QByteArray wrapped = "[" + QByteArray::fromStdString(text) + "]";
    return QJsonDocument::fromJson(wrapped).array().at(0);
}

QString exportDateText(const QDateTime &date)
{
    // Local time without a zone designator, with milliseconds.
    return date.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

} // namespace

QByteArray DataExportModel::toJson() const
{
    QByteArrayList actions;
    actions.reserve(verseActions.size());
    // Joined by hand to keep the list's own order; an empty list gives {}.
    for (const auto &[key, json] : verseActions)
        actions.append(OrderedJson::value(key) + ':' + VerseAction::orderedJsonText(json));
    const QByteArray verseActionsJson = '{' + actions.join(',') + '}';
    // chatSessions is spliced in as it stands, so it must already be a valid JSON array.
    return OrderedJson::object({
        {"exportDate", OrderedJson::value(exportDateText(exportDate))},
        {"appVersion", OrderedJson::value(appVersion)},
        {"verseActions", verseActionsJson},
        {"chatSessions", chatSessions.isEmpty() ? QByteArray("[]") : chatSessions},
        {"readingProgress", OrderedJson::value(readingProgress)},
        {"unlockedBadges", OrderedJson::value(QJsonArray::fromStringList(unlockedBadges))},
        {"streak", OrderedJson::value(streak)},
        {"lastOpenedDate", lastOpenedDate ? OrderedJson::value(*lastOpenedDate) : QByteArray("null")},
    });
}

Result<DataExportModel> DataExportModel::fromJson(const QByteArray &json)
{
    // Elements and string views point into the parser's memory, so it must outlive them, and what
    // the model keeps is copied out.
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    // simdjson may read past the end of its input, which the padded copy allows for.
    const simdjson::padded_string padded(json.constData(), size_t(json.size()));
    if (auto err = parser.parse(padded).get(root); err)
        return R::error(QStringLiteral("the payload is not JSON: ") + QString::fromUtf8(simdjson::error_message(err)));
    simdjson::dom::object top;
    if (root.get_object().get(top))
        return R::error(QStringLiteral("the payload is not a JSON object"));
    // Indexing an absent key gives an error that the type getter passes on, so an absent field and
    // a wrongly typed one end in the same branch.
    auto missing = [](const char *key, const char *type) {
        return R::error(QStringLiteral("\"%1\" is missing or not %2").arg(QLatin1String(key), QLatin1String(type)));
    };

    DataExportModel model;
    std::string_view text;
    if (top["exportDate"].get_string().get(text))
        return missing("exportDate", "text");
    // The text toJson writes has no zone, so it is read back as local time.
    model.exportDate = QDateTime::fromString(QString::fromUtf8(text.data(), qsizetype(text.size())), Qt::ISODateWithMs);
    if (!model.exportDate.isValid())
        return R::error(QStringLiteral("\"exportDate\" is not an ISO 8601 date-time"));
    if (top["appVersion"].get_string().get(text))
        return missing("appVersion", "text");
    model.appVersion = QString::fromUtf8(text.data(), qsizetype(text.size()));

    simdjson::dom::object actions;
    if (top["verseActions"].get_object().get(actions))
        return missing("verseActions", "an object");
    // Walks the document's order; a repeated key is appended again and does not replace the first.
    for (auto [key, value] : actions) {
        simdjson::dom::object record;
        if (value.get_object().get(record))
            return R::error(QStringLiteral("verse action \"%1\" is not an object")
                                .arg(QString::fromUtf8(key.data(), qsizetype(key.size()))));
        model.verseActions.append({QString::fromUtf8(key.data(), qsizetype(key.size())), toQt(value).toObject()});
    }

    simdjson::dom::element chats;
    if (top["chatSessions"].get(chats) || !chats.is_array())
        return missing("chatSessions", "a list");
    for (simdjson::dom::element el : chats.get_array()) {
        if (!el.is_object())
            return R::error(QStringLiteral("a conversation is not an object"));
    }
    model.chatSessions = QByteArray::fromStdString(simdjson::minify(chats));

    simdjson::dom::element progress;
    if (top["readingProgress"].get(progress) || !progress.is_object())
        return missing("readingProgress", "an object");
    model.readingProgress = toQt(progress).toObject();

    simdjson::dom::array badges;
    if (top["unlockedBadges"].get_array().get(badges))
        return missing("unlockedBadges", "a list");
    for (simdjson::dom::element el : badges) {
        if (el.get_string().get(text))
            return R::error(QStringLiteral("\"unlockedBadges\" holds a value that is not text"));
        model.unlockedBadges.append(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }

    simdjson::dom::element streak;
    // Absent and null both leave the model's default.
    if (top["streak"].get(streak) == simdjson::SUCCESS && !streak.is_null()) {
        double number = 0;
        // 7 and 7.0 pass, 7.5 fails the trunc test and 3000000000 the range test. The range must
        // hold before the cast, since converting a double that does not fit an int is undefined.
        if (streak.get_double().get(number) || std::trunc(number) != number || number < INT_MIN || number > INT_MAX)
            return R::error(QStringLiteral("\"streak\" is not an integer"));
        model.streak = int(number);
    }

    simdjson::dom::element lastOpened;
    // Optional like the streak; an empty text is still kept as a value, distinct from absent or
    // null.
    if (top["lastOpenedDate"].get(lastOpened) == simdjson::SUCCESS && !lastOpened.is_null()) {
        if (lastOpened.get_string().get(text))
            return R::error(QStringLiteral("\"lastOpenedDate\" is not text"));
        model.lastOpenedDate = QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    return model;
}

} // namespace tessarine
