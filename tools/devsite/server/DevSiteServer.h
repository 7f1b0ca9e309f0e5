#pragma once

#include "HttpConnection.h"

#include <QObject>
#include <QTcpServer>

#include "tessarine/util/Result.h"

namespace tessarine::devsite {

// Accepts connections on 127.0.0.1 and hands each to an HttpConnection that
// answers with `handler`.
class DevSiteServer : public QObject
{
    Q_OBJECT
public:
    // Nothing listens until listen(); `handler` answers every request.
    DevSiteServer(HttpConnection::Handler handler, bool logRequests, QObject *parent = nullptr);

    // Listens on 127.0.0.1:port (0 picks a free port). Returns the error text
    // of the socket layer on failure.
    Status listen(quint16 port);

    // The port listened on; 0 before listen() succeeded.
    quint16 port() const;

private:
    QTcpServer m_server;
    HttpConnection::Handler m_handler;
    bool m_logRequests = false;
};

} // namespace tessarine::devsite
