/*
 * Turns the system's reachability reports into one online flag and emits onlineChanged only when
 * that flag flips.
 */
#include "NetworkStatus.h"

#include <QNetworkInformation>

namespace tessarine {

NetworkStatus::NetworkStatus(QObject *parent) : QObject(parent)
{
    if (!QNetworkInformation::loadDefaultBackend() && !QNetworkInformation::load(QNetworkInformation::Feature::Reachability))
        return;
    QNetworkInformation *info = QNetworkInformation::instance();
    if (!info || !info->supports(QNetworkInformation::Feature::Reachability))
        return;
    connect(info, &QNetworkInformation::reachabilityChanged, this, &NetworkStatus::update);
    // The signal reports later changes only, so the state at start-up is read here.
    update();
}

void NetworkStatus::update()
{
    const auto reachability = QNetworkInformation::instance()->reachability();
    // Unknown, Local and Site also count as online, so going from Site to Online emits nothing.
    const bool online = reachability != QNetworkInformation::Reachability::Disconnected;
    if (online == m_online)
        return;
    m_online = online;
    emit onlineChanged();
}

} // namespace tessarine
