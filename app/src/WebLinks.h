#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace tessarine {

// Addresses of the product website's pages and the one way out to the
// system browser. Only http and https addresses ever leave the application.
class WebLinks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit WebLinks(QObject *parent = nullptr);

    // The website address of path ("/terms"); "" when the configured
    // website is not an http or https address.
    Q_INVOKABLE QString pageUrl(const QString &path) const;
    // Whether address may be opened at all: http or https with a host.
    Q_INVOKABLE bool isOpenable(const QString &address) const;
    // Hands address to the system browser; false, opening nothing, when it
    // is not openable or the system refuses.
    Q_INVOKABLE bool openExternally(const QString &address) const;
};

} // namespace tessarine
