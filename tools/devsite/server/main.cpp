// tessarine-devsite: the local development site. Plays the product's web
// services on 127.0.0.1 (translation catalogue and files, update manifest,
// website pages, devotional, AI endpoints manifest and a development AI
// backend) for tests and local use.
//
// Built on QTcpServer rather than Qt HTTP Server: the fault switches need a
// body cut short after the full Content-Length was announced, chunked
// transfer of a whole file without Content-Length, and control over when the
// connection closes, none of which that module's responder exposes.
//
//   tessarine-devsite --port N [--data DIR] [--assets DIR] [--quiet]
//
// The first line on stdout is "Listening on http://127.0.0.1:PORT".

#include "DevSiteServer.h"
#include "SiteRouter.h"
#include "TranslationCatalogue.h"

#include "tessarine/util/AppPaths.h"
#include "tessarine/util/AppSettings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>

using namespace tessarine;
using namespace tessarine::devsite;

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "tessarine-devsite: error: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tessarine's local development site on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on; 0 picks a free one."),
                                        QStringLiteral("port"));
    const QCommandLineOption dataOption(QStringLiteral("data"),
                                        QStringLiteral("Folder holding catalogue.json and translations/ "
                                                       "(default: ../devsite next to this program)."),
                                        QStringLiteral("dir"));
    const QCommandLineOption assetsOption(QStringLiteral("assets"),
                                          QStringLiteral("Assets folder with bible/kjv_strongs.json and the lexicons "
                                                         "(default: as the application finds it)."),
                                          QStringLiteral("dir"));
    const QCommandLineOption quietOption(QStringLiteral("quiet"), QStringLiteral("Do not log each request to stderr."));
    parser.addOptions({portOption, dataOption, assetsOption, quietOption});
    parser.process(app);

    if (!parser.isSet(portOption))
        return fail(QStringLiteral("--port is required"));
    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535)
        return fail(QStringLiteral("--port must be a number from 0 to 65535"));

    const QString dataDir = parser.isSet(dataOption)
                                ? parser.value(dataOption)
                                : QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../devsite"));
    const QString assetsDir = parser.isSet(assetsOption) ? parser.value(assetsOption) : AppPaths::assetsDir();

    Result<TranslationCatalogue> catalogue = TranslationCatalogue::load(dataDir);
    if (!catalogue)
        return fail(catalogue.message());

    SiteRouter router(std::move(catalogue).value(), assetsDir, AppSettings::appVersion());
    DevSiteServer server([&router](const HttpRequest &request) { return router.respond(request); },
                         !parser.isSet(quietOption));
    const Status listening = server.listen(quint16(port));
    if (!listening)
        return fail(QStringLiteral("cannot listen on 127.0.0.1:%1: %2").arg(port).arg(listening.message()));

    std::printf("Listening on http://127.0.0.1:%u\n", unsigned(server.port()));
    std::fflush(stdout);
    return app.exec();
}
