#pragma once

#include "tessarine/util/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace tessarine {

// The payload of a backup file: everything the reader has produced.
struct DataExportModel
{
    QDateTime exportDate;  // local time
    QString appVersion;
    // Record key to the JSON of its verse action, in the store's order.
    QList<std::pair<QString, QJsonObject>> verseActions;
    // The conversations as the JSON text of one array, each object's keys
    // in the order the conversation store wrote them; empty reads as "[]".
    QByteArray chatSessions;
    QJsonObject readingProgress;  // book index (decimal text) to ascending chapters
    QStringList unlockedBadges;
    int streak = 1;
    std::optional<QString> lastOpenedDate;

    // Compact JSON with the keys exportDate, appVersion, verseActions,
    // chatSessions, readingProgress, unlockedBadges, streak, lastOpenedDate
    // in that order; verseActions keeps its entries' order.
    QByteArray toJson() const;

    // Reads toJson()'s form. A required key that is missing or of another
    // type, an exportDate that is not ISO 8601, a streak that is not an
    // integer, are errors. verseActions keeps the file's order.
    static Result<DataExportModel> fromJson(const QByteArray &json);
};

} // namespace tessarine
