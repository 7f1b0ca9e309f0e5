#pragma once

#include "HttpRequest.h"
#include "HttpResponse.h"

#include <QObject>
#include <QPointer>
#include <QTcpSocket>

#include <functional>

namespace tessarine::devsite {

// One client connection speaking HTTP/1.1: requests are answered one at a
// time in order (pipelined ones wait in the buffer), the connection stays
// open unless the client or the response asks otherwise, and a delayed
// response holds back the ones behind it. Deletes itself when the socket
// closes.
class HttpConnection : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<HttpResponse(const HttpRequest &)>;

    static constexpr qsizetype kMaxHeaderBytes = 64 * 1024;
    static constexpr qsizetype kMaxBodyBytes = 8 * 1024 * 1024;
    static constexpr qsizetype kChunkBytes = 16 * 1024;

    // Takes ownership of `socket`; `handler` answers every complete request.
    HttpConnection(QTcpSocket *socket, Handler handler, bool logRequests, QObject *parent = nullptr);

private:
    enum class Parse { NeedMore, Ready, Malformed };

    void processBuffer();
    Parse takeRequest(HttpRequest &request, int &errorStatus, QString &errorText);
    void deliver(const HttpRequest &request, const HttpResponse &response);
    void rejectAndClose(int status, const QString &message);
    QByteArray headBlock(const HttpResponse &response, const HttpRequest &request, bool closing) const;

    // Writes body in pieces intervalMs apart, then closes.
    void trickle(QByteArray body, int intervalMs);

    QPointer<QTcpSocket> m_socket;
    Handler m_handler;
    bool m_logRequests = false;
    QByteArray m_buffer;
    bool m_busy = false;      // a response is pending (delayed)
    bool m_closing = false;   // no further requests are read
    bool m_continueSent = false;
};

} // namespace tessarine::devsite
