import QtQuick
import QtQuick.Controls
import Tessarine

// A strip that tells the reader the computer is offline; it takes no room
// while the computer is online.
Rectangle {
    id: banner
    objectName: "networkBanner"

    property bool offline: !NetworkStatus.online

    implicitHeight: offline ? label.implicitHeight + 16 : 0
    visible: implicitHeight > 0
    clip: true
    color: "#C62828"
    Behavior on implicitHeight { NumberAnimation { duration: 200 } }

    Label {
        id: label
        objectName: "networkBannerText"
        textFormat: Text.PlainText
        anchors.centerIn: parent
        width: parent.width - 32
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: "No internet connection"
        color: "white"
        font.pixelSize: 14
        font.family: FontProvider.fontFamily
    }
}
