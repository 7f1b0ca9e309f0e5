#include "AppContext.h"
#include "DevSite.h"

#include <QQmlEngine>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(TessarinePlugin)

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
        QString assets = qEnvironmentVariable("TESSARINE_ASSETS_DIR");
        if (assets.isEmpty())
            assets = QStringLiteral(TESSARINE_BUILD_ASSETS_DIR);
        m_context = std::make_unique<tessarine::AppContext>(m_dataDir.path(), assets);
        m_context->start();
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }

    void cleanupTestCase()
    {
        m_context.reset();
        m_site.reset();
    }

private:
    QTemporaryDir m_dataDir;
    std::unique_ptr<tessarine::testing::DevSite> m_site;
    std::unique_ptr<tessarine::AppContext> m_context;
};

QUICK_TEST_MAIN_WITH_SETUP(tessarine_qml, QmlTestSetup)

#include "QmlTestMain.moc"
