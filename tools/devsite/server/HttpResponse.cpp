/*
 * Serializes through QJsonDocument, so quotes, backslashes and control characters in the message
 * are escaped and the body stays parseable.
 */
#include "HttpResponse.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace tessarine::devsite {

HttpResponse HttpResponse::jsonError(int status, const QString &message)
{
    return json(status, QJsonDocument(QJsonObject{{QStringLiteral("error"), message}}).toJson(QJsonDocument::Compact));
}

} // namespace tessarine::devsite
