#pragma once

#include <QObject>
#include <QQmlEngine>

namespace tessarine {

// Whether the computer is online, as the system's network backend reports
// it. Without a backend (or before it has said anything) the computer
// counts as online: a banner that cannot know should not cry wolf.
class NetworkStatus : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool online READ online NOTIFY onlineChanged)

public:
    explicit NetworkStatus(QObject *parent = nullptr);

    bool online() const { return m_online; }

signals:
    void onlineChanged();

private:
    void update();

    bool m_online = true;
};

} // namespace tessarine
