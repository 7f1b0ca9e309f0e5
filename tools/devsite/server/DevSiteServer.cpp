/*
 * Turns each pending loopback connection into an HttpConnection that is a child of the server and
 * shares its handler and logging choice.
 */
#include "DevSiteServer.h"

#include <QHostAddress>

namespace tessarine::devsite {

DevSiteServer::DevSiteServer(HttpConnection::Handler handler, bool logRequests, QObject *parent)
    : QObject(parent), m_handler(std::move(handler)), m_logRequests(logRequests)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One newConnection signal may cover several waiting sockets, so the queue is drained
        // until it returns null.
        while (QTcpSocket *socket = m_server.nextPendingConnection())
            new HttpConnection(socket, m_handler, m_logRequests, this);
    });
}

Status DevSiteServer::listen(quint16 port)
{
    // Loopback only: the site plays the product's services for this machine.
    if (!m_server.listen(QHostAddress::LocalHost, port))
        return Status::error(m_server.errorString());
    return Status::ok();
}

quint16 DevSiteServer::port() const
{
    return m_server.isListening() ? m_server.serverPort() : 0;
}

} // namespace tessarine::devsite
