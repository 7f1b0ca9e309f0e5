#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tessarine::devsite {

// The website's small HTML pages: the ones the settings screen opens
// ("/terms", "/privacy", "/contact", "/about", "/donate"), the download page
// the update manifest points at, the daily devotional with a second page to
// move back and forward between, and an index at "/". Links are relative, so
// pages reached under a fault or variant prefix keep it.
class SitePages
{
public:
    // The page at `path`; absent when there is none.
    static std::optional<QByteArray> page(const QString &path);

    // The 404 page naming the path.
    static QByteArray notFound(const QString &path);

    // A page that is not JSON, for the notjson fault.
    static QByteArray notJson();
};

} // namespace tessarine::devsite
