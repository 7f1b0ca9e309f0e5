#pragma once

#include <QString>

// Fixed settings compiled into the application. Each address can be
// overridden from the environment so tests and local use can point the
// application at the development site (tools/devsite).
namespace tessarine::AppSettings {

// The application's version, such as "0.1.0".
QString appVersion();

// Product website base address, no trailing slash ($TESSARINE_SITE_URL).
QString siteBaseUrl();

// Base address of the AI endpoints manifest ($TESSARINE_AI_ENDPOINTS_URL).
QString aiEndpointsBaseUrl();

// AI backend used when the manifest names none ($TESSARINE_AI_BACKEND_URL).
QString aiBackendUrl();

// The daily devotional page ($TESSARINE_DEVOTIONAL_URL); siteBaseUrl() +
// "/devotional" when that is unset.
QString devotionalUrl();

// The phrase whose SHA-256 digest encrypts backups made without a password:
// 31 ASCII characters ($TESSARINE_BACKUP_KEY_PHRASE).
QString backupKeyPhrase();

// Whether a downloaded or linked address may be fetched or opened: only
// http and https with a host.
bool isFetchableUrl(const QString &address);

} // namespace tessarine::AppSettings
