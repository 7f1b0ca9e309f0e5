#include "AppContext.h"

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
        // The reader checks for updates on its first frame: keep that on
        // loopback, at a port where nothing answers.
        qputenv("TESSARINE_SITE_URL", "http://127.0.0.1:9");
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
    }

private:
    QTemporaryDir m_dataDir;
    std::unique_ptr<tessarine::AppContext> m_context;
};

QUICK_TEST_MAIN_WITH_SETUP(tessarine_qml, QmlTestSetup)

#include "QmlTestMain.moc"
