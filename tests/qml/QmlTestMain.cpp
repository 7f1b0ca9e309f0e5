#include "AppContext.h"
#include "DevSite.h"
#include "SpoiledStorage.h"
#include "TestSupport.h"

#include "tessarine/app/TranslationController.h"
#include "tessarine/backup/DataExportModel.h"
#include "tessarine/bible/BibleDatabase.h"

#include <QFile>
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
// version of the application. Reached in QML as testFiles.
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
