// The floor for the reader's start-up: the least a Qt Quick program can do to
// show a chapter, a window with a list of 31 rows of text in the same style.
// Prints the time from process start to the first frame that shows the rows,
// and the resident memory then, in the lines the application's measuring
// hook prints, then quits.
#include "tessarine/util/ResidentMemory.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

namespace {


const char *kView = R"(
import QtQuick
import QtQuick.Controls
ApplicationWindow {
    width: 900
    height: 760
    visible: true
    title: "Tessarine floor"
    ListView {
        objectName: "rows"
        anchors.fill: parent
        anchors.margins: 12
        model: 31
        spacing: 2
        delegate: Label {
            width: ListView.view.width
            wrapMode: Text.Wrap
            font.pixelSize: 18
            text: (index + 1) + "  And God said, Let there be light: and there was light."
        }
    }
}
)";

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer startedAt;
    startedAt.start();
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(kView);
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return 1;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &app,
        [&] {
            auto *rows = window->findChild<QQuickItem *>(QStringLiteral("rows"));
            if (!rows || rows->property("count").toInt() != 31)
                return;
            static bool printed = false;
            if (printed)
                return;
            printed = true;
            std::printf("first rows on screen: %lld ms after start\n", static_cast<long long>(startedAt.elapsed()));
            std::printf("resident memory with the rows shown: %.1f MiB\n", tessarine::residentMiB());
            std::fflush(stdout);
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
        },
        Qt::DirectConnection);
    return app.exec();
}
