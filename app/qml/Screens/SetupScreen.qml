import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessarine

// Opens (on a first launch: creates and fills) the Bible database, then
// hands over to the main screen.
Page {
    id: screen
    objectName: "setupScreen"

    signal finished()

    background: Rectangle { color: AppPalette.page }

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 16
        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 72
            Layout.preferredHeight: 72
            running: true
        }
        Label {
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignHCenter
            text: "Initializing Tessarine"
            font.bold: true
            font.pixelSize: 22
            font.family: FontProvider.fontFamily
        }
        Label {
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignHCenter
            text: "This shouldn't take long"
            opacity: 0.7
            font.family: FontProvider.fontFamily
        }
    }

    Connections {
        target: AppRouter
        function onSetupFinished(ok) {
            if (ok)
                screen.finished()
        }
    }

    Component.onCompleted: AppRouter.runSetup()
}
