/*
 * Supplies the version, the service addresses and the backup phrase. All but the version can be
 * overridden by environment variables, which are read anew on each call. Addresses lose their
 * trailing slashes, so callers can append a path that starts with one.
 */
#include "tessarine/util/AppSettings.h"

#include <QUrl>

namespace tessarine::AppSettings {
namespace {

QString fromEnv(const char *name, const char *fallback)
{
    const QString value = qEnvironmentVariable(name).trimmed();
    QString result = value.isEmpty() ? QString::fromLatin1(fallback) : value;
    while (result.endsWith(u'/'))
        result.chop(1);
    return result;
}

} // namespace

QString appVersion()
{
    return QStringLiteral(TESSARINE_VERSION);
}

QString siteBaseUrl()
{
    return fromEnv("TESSARINE_SITE_URL", "https://tessarine.app");
}

QString aiEndpointsBaseUrl()
{
    return fromEnv("TESSARINE_AI_ENDPOINTS_URL", "https://tessarine.app");
}

QString aiBackendUrl()
{
    return fromEnv("TESSARINE_AI_BACKEND_URL", "https://ai.tessarine.app");
}

QString devotionalUrl()
{
    // The devotional is a page of the website, so pointing the application at
    // another site (such as the development one) moves the devotional with it.
    const QString value = qEnvironmentVariable("TESSARINE_DEVOTIONAL_URL").trimmed();
    if (value.isEmpty())
        return siteBaseUrl() + QStringLiteral("/devotional");
    // The value is not blank here, so the fallback plays no part; the call strips the trailing
    // slashes.
    return fromEnv("TESSARINE_DEVOTIONAL_URL", "");
}

QString backupKeyPhrase()
{
    // Not trimmed, unlike the addresses: blanks in a phrase are part of it.
    const QString value = qEnvironmentVariable("TESSARINE_BACKUP_KEY_PHRASE");
    return value.isEmpty() ? QStringLiteral("Tessarine-backup-key-2026-v1.0!") : value;
}

bool isFetchableUrl(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !url.host().isEmpty();
}

} // namespace tessarine::AppSettings
