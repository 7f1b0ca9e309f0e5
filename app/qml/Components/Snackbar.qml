import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessarine

// A message with a bold title line and a message line, floating at the top
// of the window for 3 seconds; errors float at the bottom, white on red.
// notify() puts a message at the bottom, red when it is an error. A
// toast is one short line near the bottom. Both are popups so they show
// above open sheets and dialogs.
QtObject {
    id: root

    // The item the messages are placed over (the screen).
    property Item host: null
    readonly property bool showing: bar.visible
    property bool isError: false
    property bool atBottom: false
    // Room kept free under bottom messages (a floating bar, say).
    property real bottomMargin: 24

    function show(title, message) {
        root.present(title, message, title === "Error", false, 3000)
    }
    // durationMs 0: the usual few seconds.
    function notify(title, message, isError, durationMs) {
        root.present(title, message, isError, true, durationMs > 0 ? durationMs : 4000)
    }
    function present(title, message, isError, atBottom, durationMs) {
        root.isError = isError
        root.atBottom = atBottom
        titleText.text = title
        messageText.text = message
        hideTimer.interval = durationMs
        bar.open()
        hideTimer.restart()
    }
    function showToast(text) {
        toastText.text = text
        toast.open()
        toastTimer.restart()
    }
    function hide() {
        bar.close()
        hideTimer.stop()
    }

    property Popup bar: Popup {
        objectName: "snackbar"
        readonly property bool isError: root.isError
        parent: root.host
        modal: false
        focus: false
        closePolicy: Popup.NoAutoClose
        width: Math.min(parent ? parent.width - 32 : 400, 560)
        x: parent ? (parent.width - width) / 2 : 0
        y: root.isError || root.atBottom ? (parent ? parent.height - height - root.bottomMargin : 0) : 16
        padding: 16
        enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 180 } }
        exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 180 } }
        background: Rectangle {
            radius: 12
            color: root.isError ? "#D32F2F" : (ThemeController.isDark ? "#2C2A3E" : "#323232")
        }
        contentItem: Column {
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
                textFormat: Text.PlainText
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
            TapHandler { onTapped: root.hide() }
        }
    }

    property Timer hideTimer: Timer {
        interval: 3000
        onTriggered: root.hide()
    }

    property Popup toast: Popup {
        objectName: "toast"
        parent: root.host
        modal: false
        focus: false
        closePolicy: Popup.NoAutoClose
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? parent.height - height - 160 : 0
        padding: 10
        leftPadding: 18
        rightPadding: 18
        enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 180 } }
        exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 180 } }
        background: Rectangle {
            radius: height / 2
            color: "#DD323232"
        }
        contentItem: Text {
            id: toastText
            objectName: "toastText"
            color: "white"
            font.pixelSize: 14
            font.family: FontProvider.fontFamily
            textFormat: Text.PlainText
        }
    }

    property Timer toastTimer: Timer {
        interval: 2000
        onTriggered: root.toast.close()
    }
}
