import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessarine

// One settings tile: a rounded card with a tinted icon circle, a bold title
// and an optional subtitle, clickable as a whole.
AbstractButton {
    id: tile

    property string iconName
    // An asset picture ("images/reward.png") shown instead of the icon.
    property string picture: ""
    property string title
    property string subtitle
    property color accent
    property color cardColor
    property color textColor

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.name: title

    background: Rectangle {
        radius: 16
        color: tile.cardColor
        border.width: tile.visualFocus ? 2 : 0
        border.color: tile.accent
        Behavior on color { ColorAnimation { duration: 500 } }
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: tile.accent
            opacity: tile.pressed ? 0.16 : tile.hovered ? 0.08 : 0
            Behavior on opacity { NumberAnimation { duration: 120 } }
        }
    }

    contentItem: Item {
        Column {
            anchors.centerIn: parent
            width: parent.width - 20
            spacing: 0

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 56
                height: 56
                radius: 28
                color: Qt.rgba(tile.accent.r, tile.accent.g, tile.accent.b, 0.15)
                Icon {
                    anchors.centerIn: parent
                    width: 28
                    height: 28
                    visible: tile.picture === ""
                    glyph: tile.picture === "" ? tile.iconName : ""
                    color: tile.accent
                }
                Image {
                    anchors.centerIn: parent
                    width: 60
                    height: 60
                    visible: tile.picture !== ""
                    source: tile.picture === "" ? "" : AppInfo.assetUrl(tile.picture)
                    sourceSize: Qt.size(120, 120)
                    fillMode: Image.PreserveAspectFit
                }
            }
            Item { width: 1; height: 15 }
            Text {
                objectName: "tileTitle"
                width: parent.width
                text: tile.title
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 10
                font.pixelSize: 16
                font.bold: true
                font.family: FontProvider.fontFamily
                color: tile.textColor
                textFormat: Text.PlainText
            }
            Item { width: 1; height: 7; visible: tile.subtitle !== "" }
            Text {
                objectName: "tileSubtitle"
                visible: tile.subtitle !== ""
                width: parent.width
                text: tile.subtitle
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 9
                font.pixelSize: 12
                font.family: FontProvider.fontFamily
                color: Qt.rgba(tile.textColor.r, tile.textColor.g, tile.textColor.b, 0.7)
                textFormat: Text.PlainText
            }
        }
    }
}
