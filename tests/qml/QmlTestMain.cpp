#include "AppContext.h"
#include "DevSite.h"
#include "FakeSpeechEngine.h"
#include "SpoiledStorage.h"
#include "TestSupport.h"

#include "tessarine/annotations/VerseActionProvider.h"
#include "tessarine/app/TranslationController.h"
#include "tessarine/app/TtsService.h"
#include "tessarine/backup/DataExportModel.h"
#include "tessarine/bible/BibleDatabase.h"
#include "tessarine/progress/AchievementService.h"
#include "tessarine/progress/ProgressService.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>
#include <QTcpServer>
#include <QTcpSocket>
#include <QQmlEngine>
#include <QUrl>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <unistd.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(TessarinePlugin)

// Files a QML test cannot write itself: a damaged backup, one from a newer
// version of the application; and stores filled as long use would fill
// them. Reached in QML as testFiles.
class TestFiles : public QObject
{
    Q_OBJECT

public:
    // Writes text to the file the URL names; false when it cannot.
    Q_INVOKABLE bool writeText(const QUrl &url, const QString &text) const
    {
        QFile f(url.toLocalFile());
        return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) >= 0;
    }
    // Writes an unprotected, well-formed backup that says it was made by
    // version appVersion.
    Q_INVOKABLE bool writeBackupFromVersion(const QUrl &url, const QString &appVersion) const
    {
        tessarine::DataExportModel model;
        model.exportDate = QDateTime::currentDateTime();
        model.appVersion = appVersion;
        return tessarine::testing::writeSealedBackup(url.toLocalFile(), model.toJson());
    }

    // Installs translation key with one book of one chapter, as a download
    // would, and makes it the active one.
    Q_INVOKABLE bool installTranslation(const QString &key, const QString &name, const QString &book,
                                        const QStringList &verses) const
    {
        tessarine::AppContext *context = tessarine::AppContext::current();
        if (!context)
            return false;
        tessarine::TranslationDocument document;
        document.name = name.toStdString();
        for (int i = 0; i < verses.size(); ++i)
            document.verses.push_back({book.toStdString(), 1, i + 1, verses[i].toStdString()});
        if (!context->database()->insertTranslationData(key, name, document))
            return false;
        context->translationController()->setActiveTranslation(key);
        return true;
    }

    // Every chapter of the Bible read except one, through the import a
    // restored backup goes through: no badge check runs. Replaces the
    // progress there was.
    Q_INVOKABLE bool completeEveryChapterBut(int canonicalIndex, int chapter) const
    {
        tessarine::AppContext *context = tessarine::AppContext::current();
        if (!context)
            return false;
        QJsonObject completed;
        for (int book = 0; book < tessarine::ProgressService::kBookCount; ++book) {
            QJsonArray chapters;
            for (int c = 1; c <= tessarine::ProgressService::chapterCount(book); ++c) {
                if (book != canonicalIndex || c != chapter)
                    chapters.append(c);
            }
            if (!chapters.isEmpty())
                completed.insert(QString::number(book), chapters);
        }
        return bool(context->progress()->importProgress(completed));
    }

    // A note, a bookmark and a highlight on each of count verses from
    // firstVerse on, through the store's own operations, with no reader to
    // celebrate what they report.
    Q_INVOKABLE bool annotateVerses(const QString &book, int chapter, int firstVerse, int count) const
    {
        tessarine::AppContext *context = tessarine::AppContext::current();
        if (!context || count < 1)
            return false;
        tessarine::VerseActionProvider *actions = context->verseActions();
        for (int verse = firstVerse; verse < firstVerse + count; ++verse) {
            actions->applyNoteToVerse(book, chapter, verse, QStringLiteral("Note %1").arg(verse));
            actions->applyBookmarkToVerse(book, chapter, verse, true);
        }
        // Highlights only come by selection; whatever the reader had
        // selected gives way to these verses.
        actions->clearSelection();
        for (int verse = firstVerse; verse < firstVerse + count; ++verse)
            actions->toggleVerseSelection(book, chapter, verse);
        actions->applyHighlightToSelection(QStringLiteral("#e4b301"));
        return true;
    }

    // The counts the badges are decided on: {notes, bookmarks, highlights}.
    Q_INVOKABLE QVariantMap annotationCounts() const
    {
        tessarine::AppContext *context = tessarine::AppContext::current();
        if (!context)
            return {};
        const tessarine::VerseActionProvider *actions = context->verseActions();
        return {{QStringLiteral("notes"), actions->getNoteCount()},
                {QStringLiteral("bookmarks"), actions->getBookmarkCount()},
                {QStringLiteral("highlights"), actions->getHighlightCount()}};
    }

    // A loopback port that only counts who connects to it: the address of
    // an image nothing may fetch.
    Q_INVOKABLE int listen()
    {
        if (!m_listener.isListening()) {
            connect(&m_listener, &QTcpServer::newConnection, this, [this] {
                while (QTcpSocket *socket = m_listener.nextPendingConnection()) {
                    ++m_connections;
                    socket->close();
                    socket->deleteLater();
                }
            });
            m_listener.listen(QHostAddress::LocalHost, 0);
        }
        return m_listener.serverPort();
    }
    Q_INVOKABLE int connectionCount() const { return m_connections; }

private:
    QTcpServer m_listener;
    int m_connections = 0;
};

// Gives the QML tests the application's real services over a fresh, empty
// data folder, so every run starts like a first launch.
class QmlTestSetup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // The reader checks for updates on its first frame. A test file
        // that asks for it gets a development site on loopback; every other
        // one a loopback port where nothing answers.
        const QString sitePath = qEnvironmentVariable("TESSARINE_TEST_SITE_PATH");
        if (sitePath.isEmpty()) {
            qputenv("TESSARINE_SITE_URL", "http://127.0.0.1:9");
        } else {
            m_site = std::make_unique<tessarine::testing::DevSite>();
            // "/" is the site itself; a longer path a variant of it.
            const QString path = sitePath == QLatin1String("/") ? QString() : sitePath;
            qputenv("TESSARINE_SITE_URL", (m_site->baseUrl() + path).toUtf8());
        }
        // The AI assistant finds its backend on the same site, or fails on
        // the same closed port: nothing leaves the machine.
        qputenv("TESSARINE_AI_ENDPOINTS_URL", qgetenv("TESSARINE_SITE_URL"));
        qputenv("TESSARINE_AI_BACKEND_URL", qgetenv("TESSARINE_SITE_URL"));
        QString assets = qEnvironmentVariable("TESSARINE_ASSETS_DIR");
        if (assets.isEmpty())
            assets = QStringLiteral(TESSARINE_BUILD_ASSETS_DIR);
        seedFirstRunFlags(qEnvironmentVariable("TESSARINE_TEST_ROUTE"));
        m_storage = std::make_unique<SpoiledStorage>(qEnvironmentVariable("TESSARINE_TEST_STORAGE"), assets);
        const QString dataDir = m_storage->folder().isEmpty() ? m_dataDir.path() : m_storage->folder();
        m_context = std::make_unique<tessarine::AppContext>(dataDir, assets);
        seed(qEnvironmentVariable("TESSARINE_TEST_SEED"));
        // "// speech: silent": reading aloud speaks through an engine that
        // makes no sound but says it speaks, as one with a sound device does.
        if (qEnvironmentVariable("TESSARINE_TEST_SPEECH") == QLatin1String("silent"))
            m_context->tts()->setEngineFactory([] { return std::make_unique<tessarine::testing::FakeSpeechEngine>(); });
        m_context->start();
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->rootContext()->setContextProperty(QStringLiteral("testFiles"), &m_files);
        engine->rootContext()->setContextProperty(QStringLiteral("storage"), m_storage.get());
    }

    void cleanupTestCase()
    {
        m_context.reset();
        m_site.reset();
        m_storage.reset();
    }

private:
    // "setup": the slides were seen; "main": the set-up completed too.
    void seedFirstRunFlags(const QString &route)
    {
        if (route.isEmpty())
            return;
        QJsonObject flags{{QStringLiteral("has_seen_onboarding"), true}};
        if (route == QLatin1String("main"))
            flags.insert(QStringLiteral("setup_completed"), true);
        QFile f(m_dataDir.filePath(QStringLiteral("onboarding_status.json")));
        if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(flags).toJson()) < 0)
            qFatal("cannot seed the first-run flags");
    }

    // What the data folder holds before the reader first looks at it.
    // "streak N": N days of reading counted up to yesterday, so the streak
    // update the reader makes on its first frame counts today as day N + 1.
    void seed(const QString &what)
    {
        if (what.isEmpty())
            return;
        const QStringList words = what.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool isNumber = false;
        const int days = words.size() == 2 && words[0] == QLatin1String("streak") ? words[1].toInt(&isNumber) : 0;
        if (!isNumber || days < 1)
            qFatal("unknown seed \"%s\"", qPrintable(what));
        // Yesterday as the streak update reckons it: the date 24 hours ago.
        const QString yesterday =
            QDateTime::currentDateTime().addSecs(-24 * 60 * 60).date().toString(QStringLiteral("yyyy-MM-dd"));
        m_context->achievements()->importStreakData(days, yesterday);
    }

    QTemporaryDir m_dataDir;
    TestFiles m_files;
    std::unique_ptr<tessarine::testing::DevSite> m_site;
    std::unique_ptr<SpoiledStorage> m_storage;
    std::unique_ptr<tessarine::AppContext> m_context;
};

// QUICK_TEST_MAIN_WITH_SETUP with the web engine's needs met first, as the
// application meets them: before the test runner constructs the
// QGuiApplication.
int main(int argc, char **argv)
{
    // Chromium refuses to start its sandbox as root and then shows no page.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QTEST_SET_MAIN_SOURCE_PATH
    QmlTestSetup setup;
    return quick_test_main_with_setup(argc, argv, "tessarine_qml", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "QmlTestMain.moc"
