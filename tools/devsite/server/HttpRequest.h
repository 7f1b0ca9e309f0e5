#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace tessarine::devsite {

// One parsed HTTP/1.x request.
struct HttpRequest
{
    QByteArray method;                                 // "GET", as sent
    QString path;                                      // percent-decoded, without query
    QByteArray query;                                  // raw, without "?"
    int minorVersion = 1;                              // HTTP/1.<minorVersion>
    QList<std::pair<QByteArray, QByteArray>> headers;  // names as sent, values trimmed
    QByteArray body;
    QString localAuthority;                            // "127.0.0.1:<port>" of the listening socket

    // The value of the first header called `name` (case-insensitive); null when absent.
    QByteArray header(QByteArrayView name) const
    {
        for (const auto &[key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return QByteArray();
    }

    // Whether the client asked to keep the connection open after this request:
    // HTTP/1.1 unless "Connection: close", HTTP/1.0 only with "keep-alive".
    bool wantsKeepAlive() const
    {
        const QByteArray connection = header("Connection").toLower();
        if (minorVersion >= 1)
            return !connection.contains("close");
        return connection.contains("keep-alive");
    }
};

} // namespace tessarine::devsite
