/*
 * Serves HTTP/1.0 and 1.1 over one socket, one request at a time. Arriving bytes collect in a
 * buffer; processBuffer() takes complete requests from it, calls the handler and passes the
 * response to deliver(), which writes it and decides whether the connection stays open. The busy
 * flag holds back further requests during a delayed response, and the closing flag stops them for
 * good. Besides normal answers it can produce delayed, truncated, mislabelled and slowly dripped
 * ones, as the response's fields ask.
 */
#include "HttpConnection.h"

#include "tessarine/util/Log.h"

#include <QTimer>
#include <QUrl>

namespace tessarine::devsite {
namespace {

// Codes not listed get a placeholder phrase, so the status line stays well formed whatever the
// handler returns.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Content Too Large";
    case 415: return "Unsupported Media Type";
    case 422: return "Unprocessable Content";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Status";
    }
}

// Tests for an HTTP token, the form required of methods and header names. Spaces are not in the
// set, so "Host :" is refused as a header name.
bool isToken(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                        || QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

HttpConnection::HttpConnection(QTcpSocket *socket, Handler handler, bool logRequests, QObject *parent)
    : QObject(parent), m_socket(socket), m_handler(std::move(handler)), m_logRequests(logRequests)
{
    // Ties the socket's life to this object, which deletes itself once the socket disconnects.
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, [this] {
        m_buffer += m_socket->readAll();
        processBuffer();
    });
    connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    // Data may have arrived before the signal was connected.
    if (socket->bytesAvailable() > 0)
        QTimer::singleShot(0, this, [this] {
            if (m_socket)
                m_buffer += m_socket->readAll();
            processBuffer();
        });
}

void HttpConnection::processBuffer()
{
    // Loops because a client may send several requests without waiting. Stopping while busy keeps
    // the answers in the order of the requests.
    while (!m_busy && !m_closing && m_socket && m_socket->state() == QAbstractSocket::ConnectedState) {
        HttpRequest request;
        // The default for malformed input; takeRequest() changes it where another status fits
        // better.
        int errorStatus = 400;
        QString errorText;
        const Parse parse = takeRequest(request, errorStatus, errorText);
        if (parse == Parse::NeedMore)
            return;
        if (parse == Parse::Malformed) {
            rejectAndClose(errorStatus, errorText);
            return;
        }
        request.localAuthority = QStringLiteral("127.0.0.1:%1").arg(m_socket->localPort());
        const HttpResponse response = m_handler(request);
        if (response.delayMs > 0) {
            // Data arriving during the delay is still buffered, but processBuffer() returns at
            // once until the flag is cleared.
            m_busy = true;
            // The connection is the timer's context: a client that hangs up
            // meanwhile deletes it and the timer with it.
            QTimer::singleShot(response.delayMs, this, [this, request, response] {
                m_busy = false;
                deliver(request, response);
                // Picks up requests buffered during the delay, for which no further readyRead may
                // come.
                processBuffer();
            });
            return;
        }
        deliver(request, response);
    }
}

// Parses from the start of the buffer on each call and removes a request only once its body is
// complete. A partial request is thus read again, into a fresh HttpRequest, when more data
// arrives.
HttpConnection::Parse HttpConnection::takeRequest(HttpRequest &request, int &errorStatus, QString &errorText)
{
    qsizetype headEnd = m_buffer.indexOf("\r\n\r\n");
    qsizetype separator = 4;
    const qsizetype bareEnd = m_buffer.indexOf("\n\n");
    // Bare line feeds are accepted as well as CRLF, and whichever blank line comes first ends the
    // head. Otherwise a CRLF pair inside a body could be mistaken for it.
    if (bareEnd >= 0 && (headEnd < 0 || bareEnd < headEnd)) {
        headEnd = bareEnd;
        separator = 2;
    }
    if (headEnd < 0) {
        // Bounds the buffer for a client that never finishes its head. The second check below
        // covers an overlong head that arrives complete.
        if (m_buffer.size() > kMaxHeaderBytes) {
            errorStatus = 431;
            errorText = QStringLiteral("request head longer than %1 bytes").arg(kMaxHeaderBytes);
            return Parse::Malformed;
        }
        return Parse::NeedMore;
    }
    if (headEnd > kMaxHeaderBytes) {
        errorStatus = 431;
        errorText = QStringLiteral("request head longer than %1 bytes").arg(kMaxHeaderBytes);
        return Parse::Malformed;
    }

    QList<QByteArray> lines = m_buffer.first(headEnd).split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    // A few empty lines before a request are allowed (RFC 9112, 2.2).
    while (!lines.isEmpty() && lines.constFirst().isEmpty())
        lines.removeFirst();
    if (lines.isEmpty()) {
        m_buffer.remove(0, headEnd + separator);
        return Parse::NeedMore;
    }

    const QList<QByteArray> parts = lines.constFirst().split(' ');
    // The split is on single spaces, so a doubled space makes a fourth part and the line is
    // refused.
    if (parts.size() != 3 || !isToken(parts[0]) || parts[1].isEmpty()) {
        errorText = QStringLiteral("malformed request line");
        return Parse::Malformed;
    }
    const QByteArray &version = parts[2];
    if (version == "HTTP/1.1") {
        request.minorVersion = 1;
    } else if (version == "HTTP/1.0") {
        request.minorVersion = 0;
    } else {
        // "HTTP/2.0" gets 505, while something that is not an HTTP version at all gets 400.
        errorStatus = version.startsWith("HTTP/") ? 505 : 400;
        errorText = QStringLiteral("unsupported protocol version");
        return Parse::Malformed;
    }
    request.method = parts[0];

    QByteArray target = parts[1];
    // A target in absolute form is cut down to its path and query. With no slash after the host,
    // it becomes "/".
    if (target.startsWith("http://") || target.startsWith("https://")) {
        const qsizetype slash = target.indexOf('/', target.indexOf("//") + 2);
        target = slash < 0 ? QByteArray("/") : target.mid(slash);
    }
    if (!target.startsWith('/')) {
        errorText = QStringLiteral("request target must be a path");
        return Parse::Malformed;
    }
    // The query is split off before decoding, so an encoded "%3F" stays part of the path. The
    // query itself is kept undecoded.
    const qsizetype question = target.indexOf('?');
    if (question >= 0) {
        request.query = target.mid(question + 1);
        target.truncate(question);
    }
    request.path = QUrl::fromPercentEncoding(target);

    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        const qsizetype colon = line.indexOf(':');
        // Refuses a line without a colon or with an empty name, and also a folded continuation
        // line, whose leading space is not a token character.
        if (colon <= 0 || !isToken(line.first(colon))) {
            errorText = QStringLiteral("malformed header line");
            return Parse::Malformed;
        }
        request.headers.append({line.first(colon), line.mid(colon + 1).trimmed()});
    }

    // Body length is taken from Content-Length alone, so a chunked body would otherwise be read as
    // the next request.
    if (!request.header("Transfer-Encoding").isEmpty()) {
        errorStatus = 501;
        errorText = QStringLiteral("request bodies must be sent with Content-Length");
        return Parse::Malformed;
    }
    qsizetype bodyLength = 0;
    bool lengthSeen = false;
    for (const auto &[key, value] : request.headers) {
        if (key.compare("Content-Length", Qt::CaseInsensitive) != 0)
            continue;
        bool ok = false;
        const qlonglong length = value.toLongLong(&ok);
        // A repeated header is tolerated if the values agree: 5 and 5 pass, 5 and 6 are refused.
        if (!ok || length < 0 || (lengthSeen && length != bodyLength)) {
            errorText = QStringLiteral("invalid Content-Length");
            return Parse::Malformed;
        }
        // Checked before the body is waited for, so an oversized one is refused on its announced
        // length.
        if (length > kMaxBodyBytes) {
            errorStatus = 413;
            errorText = QStringLiteral("request body longer than %1 bytes").arg(kMaxBodyBytes);
            return Parse::Malformed;
        }
        bodyLength = qsizetype(length);
        lengthSeen = true;
    }

    const qsizetype bodyStart = headEnd + separator;
    if (m_buffer.size() < bodyStart + bodyLength) {
        // Such a client holds its body back until it sees this interim reply. The flag is needed
        // because the head is parsed again with each arrival; it is reset when the request
        // completes.
        if (!m_continueSent && request.minorVersion >= 1
            && request.header("Expect").compare("100-continue", Qt::CaseInsensitive) == 0) {
            m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
            m_continueSent = true;
        }
        return Parse::NeedMore;
    }
    request.body = m_buffer.mid(bodyStart, bodyLength);
    m_buffer.remove(0, bodyStart + bodyLength);
    m_continueSent = false;
    return Parse::Ready;
}

QByteArray HttpConnection::headBlock(const HttpResponse &response, const HttpRequest &request, bool closing) const
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    head += "Server: tessarine-devsite\r\n";
    head += "Cache-Control: no-store\r\n";
    if (!response.contentType.isEmpty())
        head += "Content-Type: " + response.contentType + "\r\n";
    for (const auto &[name, value] : response.extraHeaders)
        head += name + ": " + value + "\r\n";
    // Must agree with the same test in deliver(), or the headers would announce a framing the body
    // does not use.
    const bool chunked = response.framing == HttpResponse::Framing::Chunked && !response.cutShort;
    if (chunked && request.minorVersion >= 1)
        head += "Transfer-Encoding: chunked\r\n";
    else if (!chunked)
        head += "Content-Length: "
                + QByteArray::number(response.announcedLength >= 0 ? response.announcedLength : response.body.size())
                + "\r\n";
    // (An HTTP/1.0 client gets a chunked resource delimited by the close.)
    if (closing && !response.cutShort)
        head += "Connection: close\r\n";
    else if (!closing && request.minorVersion == 0)
        head += "Connection: keep-alive\r\n";
    head += "\r\n";
    return head;
}

void HttpConnection::deliver(const HttpRequest &request, const HttpResponse &response)
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    const bool chunked = response.framing == HttpResponse::Framing::Chunked && !response.cutShort;
    // Besides an explicit wish to close, this covers bodies whose end the client cannot find by
    // the headers, such as a false length or a chunked resource sent to HTTP/1.0.
    const bool closing = response.closeAfter || response.cutShort || response.announcedLength >= 0
                         || response.trickleMs > 0
                         || !request.wantsKeepAlive()
                         || (chunked && request.minorVersion == 0);
    const bool head = request.method == "HEAD";

    m_socket->write(headBlock(response, request, closing));
    qsizetype sent = 0;
    // From here the timer in trickle() writes the body and closes the connection, so nothing below
    // applies.
    if (!head && response.trickleMs > 0 && !response.cutShort && !chunked) {
        trickle(response.body, response.trickleMs);
        return;
    }
    if (!head) {
        if (response.cutShort) {
            // Integer division: a body of 101 bytes sends 50, and the close then comes before the
            // announced length is reached.
            sent = response.body.size() / 2;
            m_socket->write(response.body.first(sent));
        } else if (chunked && request.minorVersion >= 1) {
            // Each piece is preceded by its size in hexadecimal, so 16 bytes are announced as
            // "10". An empty body skips the loop and sends just the terminating zero chunk.
            for (qsizetype pos = 0; pos < response.body.size(); pos += kChunkBytes) {
                const QByteArrayView piece = QByteArrayView(response.body).sliced(pos, qMin(kChunkBytes, response.body.size() - pos));
                m_socket->write(QByteArray::number(piece.size(), 16) + "\r\n");
                m_socket->write(piece.toByteArray());
                m_socket->write("\r\n");
            }
            m_socket->write("0\r\n\r\n");
            sent = response.body.size();
        } else {
            m_socket->write(response.body);
            sent = response.body.size();
        }
    }
    if (m_logRequests) {
        logLine(QStringLiteral("📥 %1 %2 -> %3 (%4 of %5 bytes%6%7)")
                    .arg(QString::fromLatin1(request.method), request.path)
                    .arg(response.status)
                    .arg(sent)
                    .arg(response.body.size())
                    .arg(chunked ? QStringLiteral(", chunked") : QString(),
                         response.cutShort ? QStringLiteral(", cut short") : QString()));
    }
    if (closing) {
        m_closing = true;
        m_socket->disconnectFromHost();  // after the buffered bytes are written
    }
}

void HttpConnection::rejectAndClose(int status, const QString &message)
{
    HttpRequest request;
    request.method = "?";
    request.path = message;
    HttpResponse response = HttpResponse::jsonError(status, message);
    response.closeAfter = true;
    deliver(request, response);
}

void HttpConnection::trickle(QByteArray body, int intervalMs)
{
    constexpr int kPieces = 40;
    // Rounds up so that at most 40 pieces are needed: 100 bytes give pieces of 3, sent in 34
    // ticks. The minimum of 1 keeps the position advancing.
    const qsizetype piece = std::max<qsizetype>(1, (body.size() + kPieces - 1) / kPieces);
    auto *timer = new QTimer(this);
    timer->setInterval(intervalMs);
    // The lambda owns its copy of the body and the position, since the response is gone by the
    // time the timer fires. The first piece goes out after one full interval.
    connect(timer, &QTimer::timeout, this, [this, timer, body, piece, pos = qsizetype(0)]() mutable {
        if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState) {
            timer->deleteLater();
            return;
        }
        m_socket->write(body.mid(pos, piece));
        pos += piece;
        if (pos >= body.size()) {
            timer->deleteLater();
            m_closing = true;
            m_socket->disconnectFromHost();
        }
    });
    timer->start();
}

} // namespace tessarine::devsite
