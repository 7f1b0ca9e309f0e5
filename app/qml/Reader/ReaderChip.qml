import QtQuick
import QtQuick.Controls
import Tessarine

// One chip of a pane header: bold, shrunk to fit, cross-fading when its
// text changes.
AbstractButton {
    id: chip
    property real maxWidth: 400
    implicitHeight: 36
    implicitWidth: Math.min(maxWidth, label.implicitWidth + 28)
    background: Rectangle {
        radius: 18
        color: chip.hovered ? (AppPalette.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(1, 1, 1, 0.6)) : "transparent"
    }
    contentItem: Text {
        id: label
        text: chip.text
        textFormat: Text.PlainText
        font.bold: true
        font.pixelSize: 16
        font.family: FontProvider.fontFamily
        color: AppPalette.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 11
        Behavior on text {
            SequentialAnimation {
                NumberAnimation { target: label; property: "opacity"; to: 0; duration: 150 }
                PropertyAction {}
                NumberAnimation { target: label; property: "opacity"; to: 1; duration: 150 }
            }
        }
    }
}
