#include "AppContext.h"
#include "InstallMeasurement.h"
#include "Measurement.h"
#include "MemoryReport.h"
#include "ScaleMeasurement.h"
#include "SearchMeasurement.h"
#include "AnnotationsMeasurement.h"
#include "AiMeasurement.h"

#include "tessarine/storage/BoxStore.h"
#include "tessarine/util/AppPaths.h"
#include "tessarine/util/AppSettings.h"
#include "tessarine/util/Log.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

#include <unistd.h>

#include <cstdio>
#include <future>
#include <memory>
#include <string_view>

Q_IMPORT_QML_PLUGIN(TessarinePlugin)

namespace {

// --version and --help are answered before any window, data folder or
// database exists; -1 means go on and start.
int answerCommandLine(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--version") {
            std::printf("Tessarine %s\n", qPrintable(tessarine::AppSettings::appVersion()));
            return 0;
        }
        if (arg == "--help" || arg == "-h") {
            std::printf("usage: tessarine [--version | --help]\n"
                        "Starts Tessarine, the Bible-study application.\n\n"
                        "Environment:\n"
                        "  TESSARINE_DATA_DIR    the folder for the reader's data (default: the user's\n"
                        "                        data folder, e.g. ~/.local/share/tessarine)\n"
                        "  TESSARINE_ASSETS_DIR  the folder of the shipped texts, fonts and sounds\n"
                        "  TESSARINE_LOG=1       print diagnostic lines\n");
            return 0;
        }
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (const int answered = answerCommandLine(argc, argv); answered >= 0)
        return answered;
    QElapsedTimer startedAt;
    startedAt.start();
    // Diagnostic lines are for developers: silent unless TESSARINE_LOG=1,
    // Qt's and the web engine's notes included. Critical messages still go
    // out, so a failing start says why.
    if (qEnvironmentVariable("TESSARINE_LOG") != QLatin1String("1")) {
        tessarine::setLogSink(nullptr);
        static const QtMessageHandler defaultHandler = qInstallMessageHandler(nullptr);
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            if (type != QtCriticalMsg && type != QtFatalMsg)
                return;
            if (defaultHandler)
                defaultHandler(type, context, message);
            else
                std::fprintf(stderr, "%s\n", qPrintable(message));
        });
    }

    // Chromium refuses to start its sandbox as root and then shows no page.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The devotional tab's web engine shares the window's graphics contexts.
    // It is loaded with the tab, so a reader who never opens it does not
    // pay for its libraries.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The scene graph packs small images into one atlas texture sized after
    // the window: 1024 x 1024, 4 MiB, for a window of ordinary size. Ours
    // are icons of a few thousand pixels each, which a quarter of that
    // holds; a fuller atlas just starts another.
    if (!qEnvironmentVariableIsSet("QSG_ATLAS_WIDTH") && !qEnvironmentVariableIsSet("QSG_ATLAS_HEIGHT")) {
        qputenv("QSG_ATLAS_WIDTH", "512");
        qputenv("QSG_ATLAS_HEIGHT", "512");
    }
    const bool measuring = qEnvironmentVariableIsSet("TESSARINE_MEASURE");
    if (measuring)
        tessarine::noteStartupStage("the process");
    // The boxes, and the annotation records in theirs, are read on the other
    // core while Qt connects to the display and sets up OpenGL: with
    // thousands of annotations that takes longer than Qt does.
    const QString dataDir = tessarine::AppPaths::dataDir();
    auto boxes = std::make_unique<tessarine::BoxStore>(dataDir);
    auto boxesOpened = std::async(std::launch::async, [store = boxes.get()] {
        store->openAll();
        using tessarine::VerseActionProvider;
        const QString actions = QString::fromLatin1(VerseActionProvider::kBoxName);
        return VerseActionProvider::readStoredRecords(store->open(actions));
    });
    QGuiApplication app(argc, argv);
    if (measuring)
        tessarine::noteStartupStage("Qt and OpenGL");
    QGuiApplication::setApplicationName(QStringLiteral("tessarine"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tessarine"));
    QQuickStyle::setStyle(QStringLiteral("Material"));

    tessarine::AppContext context(std::move(boxes), boxesOpened.get(), dataDir, tessarine::AppPaths::assetsDir());
    if (measuring)
        tessarine::noteStartupStage("the boxes and the database");

    QQmlApplicationEngine engine;
    // Qt 6.4 does not search the module's resource folder by itself.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Tessarine/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    if (measuring)
        tessarine::noteStartupStage("the views");

    std::unique_ptr<QObject> measurement;
    if (measuring) {
        if (auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first())) {
            const QString mode = qEnvironmentVariable("TESSARINE_MEASURE");
            if (mode == QLatin1String("install"))
                measurement = std::make_unique<tessarine::InstallMeasurement>(window, &context);
            else if (mode == QLatin1String("search"))
                measurement = std::make_unique<tessarine::SearchMeasurement>(window, context.bibleLogic());
            else if (mode == QLatin1String("ai"))
                measurement = std::make_unique<tessarine::AiMeasurement>(window, &context);
            else if (mode == QLatin1String("scale"))
                measurement = std::make_unique<tessarine::ScaleMeasurement>(window, &context);
            else if (mode == QLatin1String("annotations"))
                measurement = std::make_unique<tessarine::AnnotationsMeasurement>(window, &context);
            else if (mode == QLatin1String("split"))
                measurement = std::make_unique<tessarine::Measurement>(window, context.bibleLogic(), startedAt,
                                                                       context.secondaryPane());
            else
                measurement = std::make_unique<tessarine::Measurement>(window, context.bibleLogic(), startedAt);
        }
    }

    context.start();
    return app.exec();
}
