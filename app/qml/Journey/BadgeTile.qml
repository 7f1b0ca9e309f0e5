import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessarine

// One badge, earned or not; it moves to its new look when earned.
Rectangle {
    id: tile
    required property string badgeId
    required property string title
    required property string description
    required property string reference
    required property bool unlocked

    objectName: "badge_" + badgeId
    radius: 16
    color: unlocked ? AppPalette.badgeEarned : AppPalette.badgeLocked
    border.width: unlocked ? 1.5 : 1
    border.color: unlocked ? AppPalette.badgeEarnedBorder : AppPalette.divider
    Behavior on color { ColorAnimation { duration: 400 } }

    // The glow: rings fading outwards in the border's colour, behind the tile.
    Repeater {
        model: tile.unlocked ? 4 : 0
        Rectangle {
            required property int index
            z: -1
            anchors.fill: parent
            anchors.margins: -(index + 1) * 2
            radius: tile.radius + (index + 1) * 2
            color: "transparent"
            border.width: 2
            border.color: AppPalette.badgeEarnedBorder
            opacity: 0.28 / (index + 1)
        }
    }

    // The reward, faint and soft behind the text: drawn from a picture a
    // third of its size, which the scaling blurs by about two pixels.
    Image {
        anchors.centerIn: parent
        width: parent.width * 0.6
        height: width
        visible: tile.unlocked
        opacity: 0.14
        source: AppInfo.assetUrl("images/reward.png")
        fillMode: Image.PreserveAspectFit
        sourceSize: Qt.size(Math.max(8, width / 3), Math.max(8, width / 3))
        smooth: true
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 6
        Item { Layout.fillHeight: true }
        Icon {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            glyph: tile.unlocked ? "check-seal" : "help"
            color: tile.unlocked ? AppPalette.badgeEarnedText : AppPalette.badgeLockedText
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: tile.title.toUpperCase()
            textFormat: Text.PlainText
            font.bold: true
            font.letterSpacing: 1
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 9
            font.pixelSize: 14
            color: tile.unlocked ? AppPalette.badgeEarnedText : AppPalette.badgeLockedText
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: tile.description
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            font.pixelSize: 12
            color: tile.unlocked ? AppPalette.badgeEarnedText : AppPalette.badgeLockedText
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: tile.reference
            textFormat: Text.PlainText
            font.italic: true
            font.pixelSize: 11
            color: tile.unlocked ? AppPalette.badgeEarnedReference : AppPalette.badgeLockedText
        }
        Item { Layout.fillHeight: true }
    }
}
