#pragma once

#include <QProcess>
#include <QString>
#include <QUrl>

#include <memory>

namespace tessarine::testing {

// The local development site (tools/devsite), started on 127.0.0.1 on a free
// port for the lifetime of this object and stopped when it is destroyed.
//
// Every path can be prefixed with switches:
//   /fault/500/...        answer status 500
//   /fault/cut/...        announce the full Content-Length, send half, close
//   /fault/badutf8/...    a body with invalid UTF-8
//   /fault/notjson/...    a body that is not JSON
//   /fault/slow/...       wait 2 s before answering
//   /fault/hugelength/... announce a Content-Length of 10^12, send the body, close
//   /fault/oversize/...   pad the body with blanks past 64 MiB, sent chunked
//   /fault/trickle/...    send the body in 40 pieces 75 ms apart
//   /variant/<name>/...   catalogue variants: no-kjv, bad-entry,
//                         cut-download (adds "WEBCUT", whose file is cut),
//                         slow-downloads (every file trickles); update
//                         manifest variants: newer, newer-no-download,
//                         bad-version, newer-markup
class DevSite
{
public:
    DevSite();
    ~DevSite();
    DevSite(const DevSite &) = delete;
    DevSite &operator=(const DevSite &) = delete;

    // Whether the site started and answers.
    bool isRunning() const;
    // "http://127.0.0.1:<port>", no trailing slash.
    QString baseUrl() const;
    // baseUrl() + path (path starts with "/").
    QString url(const QString &path) const;

private:
    std::unique_ptr<QProcess> m_process;
    QString m_baseUrl;
};

} // namespace tessarine::testing
