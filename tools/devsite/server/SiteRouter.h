#pragma once

#include "AiBackend.h"
#include "HttpRequest.h"
#include "HttpResponse.h"
#include "TranslationCatalogue.h"

#include <QSet>
#include <QString>

namespace tessarine::devsite {

// Maps a request to the site's answer. Any path may be prefixed, in any
// order and number, with fault switches ("/fault/<name>/…": 500, cut,
// badutf8, notjson, slow, hugelength, oversize) and variant switches ("/variant/<name>/…"); a
// variant only changes the documents it is about, so a client whose base
// address carries one works normally everywhere else.
class SiteRouter
{
public:
    static constexpr int kSlowDelayMs = 2000;
    // The hugelength fault announces this Content-Length (about 1 TB) and
    // sends the real body; oversize pads the body past 64 MiB, the most the
    // application accepts for any download.
    static constexpr qint64 kHugeLength = 1000000000000;
    static constexpr qsizetype kOversizeBytes = 64 * 1024 * 1024 + 1;

    // The switches in front of a path and the path they lead to.
    struct Switches
    {
        QSet<QString> faults;
        QSet<QString> variants;
        QString path;
        QString unknown;  // the first switch that is not known; empty when all are
    };

    // assetsDir feeds the AI backend; appVersion is the running
    // application's version, which the update manifest is built around.
    SiteRouter(TranslationCatalogue catalogue, QString assetsDir, QString appVersion);

    // The response to a complete request, faults applied.
    HttpResponse respond(const HttpRequest &request);

    // Splits "/fault/slow/variant/newer/windows_version.json" into its switches
    // and "/windows_version.json".
    static Switches parseSwitches(const QString &path);

private:
    HttpResponse route(const HttpRequest &request, const Switches &switches);
    static void applyFaults(HttpResponse &response, const QSet<QString> &faults);
    static QString origin(const HttpRequest &request);

    TranslationCatalogue m_catalogue;
    AiBackend m_ai;
    QString m_appVersion;
};

} // namespace tessarine::devsite
