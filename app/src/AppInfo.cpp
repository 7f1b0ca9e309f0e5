/*
 * Passes each question from QML on to the assets path, the system clipboard, the settings or the
 * environment, and keeps no state of its own.
 */
#include "AppInfo.h"

#include "tessarine/util/AppPaths.h"
#include "tessarine/util/AppSettings.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tessarine {

AppInfo::AppInfo(QObject *parent)
    : QObject(parent)
{
}

QUrl AppInfo::assetUrl(const QString &path) const
{
    return QUrl::fromLocalFile(AppPaths::assetsDir() + QLatin1Char('/') + path);
}

void AppInfo::copyText(const QString &text) const
{
    QGuiApplication::clipboard()->setText(text);
}

QString AppInfo::clipboardText() const
{
    return QGuiApplication::clipboard()->text();
}

QString AppInfo::websiteUrl() const
{
    return AppSettings::siteBaseUrl();
}

QString AppInfo::appVersion() const
{
    return AppSettings::appVersion();
}

QString AppInfo::devotionalUrl() const
{
    return AppSettings::devotionalUrl();
}

QString AppInfo::devAction() const
{
    return qEnvironmentVariable("TESSARINE_DEV_ACTION");
}

} // namespace tessarine
