#pragma once

#include <QByteArray>
#include <QList>

#include <utility>

namespace tessarine::devsite {

// A response as the site decides it, plus how the connection delivers it:
// the fault switches change the delivery, not only the content.
struct HttpResponse
{
    enum class Framing { ContentLength, Chunked };

    int status = 200;
    QByteArray contentType;  // empty: no Content-Type header
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> extraHeaders;

    Framing framing = Framing::ContentLength;
    bool cutShort = false;  // announce the full Content-Length, send half, close
    qint64 announcedLength = -1;  // >= 0: the Content-Length announced instead; the body follows, then close
    int delayMs = 0;        // wait this long before sending anything
    int trickleMs = 0;      // > 0: send the body in 40 pieces this far apart, then close
    bool closeAfter = false;

    // A response of `status` with a UTF-8 JSON body.
    static HttpResponse json(int status, QByteArray body)
    {
        HttpResponse r;
        r.status = status;
        r.contentType = "application/json; charset=utf-8";
        r.body = std::move(body);
        return r;
    }

    // A response of `status` with a UTF-8 HTML body.
    static HttpResponse html(int status, QByteArray body)
    {
        HttpResponse r;
        r.status = status;
        r.contentType = "text/html; charset=utf-8";
        r.body = std::move(body);
        return r;
    }

    // {"error": message} with the given status.
    static HttpResponse jsonError(int status, const QString &message);
};

} // namespace tessarine::devsite
