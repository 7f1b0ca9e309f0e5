import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessarine

// A message with a bold title line and a message line, floating at the top
// of the window for 3 seconds; errors float at the bottom, white on red. A
// toast is one short line near the bottom.
Item {
    id: root
    anchors.fill: parent
    z: 1000

    readonly property bool showing: bar.opacity > 0 && bar.visible
    property alias title: titleText.text
    property alias message: messageText.text
    property bool isError: false

    function show(title, message) {
        root.isError = title === "Error"
        titleText.text = title
        messageText.text = message
        bar.visible = true
        bar.opacity = 1
        hideTimer.restart()
    }
    function showToast(text) {
        toastText.text = text
        toast.opacity = 1
        toastTimer.restart()
    }
    function hide() {
        bar.opacity = 0
        bar.visible = false
        hideTimer.stop()
    }

    Rectangle {
        id: bar
        objectName: "snackbar"
        visible: false
        opacity: 0
        width: Math.min(parent.width - 32, 560)
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.isError ? parent.height - height - 24 : 16
        height: column.implicitHeight + 24
        radius: 12
        color: root.isError ? "#D32F2F" : (ThemeController.isDark ? "#2C2A3E" : "#323232")
        Behavior on opacity { NumberAnimation { duration: 180 } }

        Column {
            id: column
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.margins: 16
            spacing: 4
            Text {
                id: titleText
                objectName: "snackbarTitle"
                width: parent.width
                font.bold: true
                font.pixelSize: 15
                font.family: FontProvider.fontFamily
                color: "white"
                wrapMode: Text.Wrap
            }
            Text {
                id: messageText
                objectName: "snackbarMessage"
                width: parent.width
                font.pixelSize: 14
                font.family: FontProvider.fontFamily
                color: Qt.rgba(1, 1, 1, 0.9)
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
        }
        TapHandler { onTapped: root.hide() }
    }

    Timer {
        id: hideTimer
        interval: 3000
        onTriggered: root.hide()
    }

    Rectangle {
        id: toast
        objectName: "toast"
        opacity: 0
        visible: opacity > 0
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 160
        width: toastText.implicitWidth + 32
        height: toastText.implicitHeight + 16
        radius: height / 2
        color: "#DD323232"
        Behavior on opacity { NumberAnimation { duration: 180 } }
        Text {
            id: toastText
            objectName: "toastText"
            anchors.centerIn: parent
            color: "white"
            font.pixelSize: 14
            font.family: FontProvider.fontFamily
            textFormat: Text.PlainText
        }
    }
    Timer {
        id: toastTimer
        interval: 2000
        onTriggered: toast.opacity = 0
    }
}
