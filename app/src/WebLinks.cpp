/*
 * Builds website addresses and opens links in the system browser, putting both through the same
 * AppSettings::isFetchableUrl check before an address is returned or opened.
 */
#include "WebLinks.h"

#include "tessarine/util/AppSettings.h"
#include "tessarine/util/Log.h"

#include <QDesktopServices>
#include <QUrl>

namespace tessarine {

WebLinks::WebLinks(QObject *parent) : QObject(parent) {}

QString WebLinks::pageUrl(const QString &path) const
{
    // Joined without a separator, so path has to bring its own leading slash.
    const QString address = AppSettings::siteBaseUrl() + path;
    return AppSettings::isFetchableUrl(address) ? address : QString();
}

bool WebLinks::isOpenable(const QString &address) const
{
    return AppSettings::isFetchableUrl(address);
}

bool WebLinks::openExternally(const QString &address) const
{
    if (!isOpenable(address)) {
        logLine(QStringLiteral("⚠️ Not opening a non-web address: ") + address);
        return false;
    }
    return QDesktopServices::openUrl(QUrl(address.trimmed()));
}

} // namespace tessarine
