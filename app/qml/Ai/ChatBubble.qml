import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessarine

// One message: the reader's on the right in pale or deep indigo, the
// assistant's on the left under its robot, with its bold and italic runs.
// A long press copies it.
Item {
    id: bubble

    required property int index
    required property string content
    required property bool fromReader
    property real maxWidth: 400
    // An answer as escaped rich text with its runs (AiChatLogic.formatAnswer).
    property string formatted: ""
    signal copyRequested(int row)

    objectName: "bubble_" + index
    width: Math.min(maxWidth, column.implicitWidth + 32)
    height: column.implicitHeight + 24

    Rectangle {
        id: shape
        anchors.fill: parent
        radius: 20
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: bubble.fromReader ? AppPalette.userBubbleStart : AppPalette.answerBubbleStart }
            GradientStop { position: 1; color: bubble.fromReader ? AppPalette.userBubbleEnd : AppPalette.answerBubbleEnd }
        }
        // The corner towards the speaker is nearly square.
        Rectangle {
            width: 20
            height: 20
            anchors.bottom: parent.bottom
            anchors.left: bubble.fromReader ? undefined : parent.left
            anchors.right: bubble.fromReader ? parent.right : undefined
            radius: 4
            color: bubble.fromReader ? AppPalette.userBubbleEnd : AppPalette.answerBubbleStart
        }
    }

    ColumnLayout {
        id: column
        x: 16
        y: 12
        width: bubble.width - 32
        spacing: 6

        RowLayout {
            visible: !bubble.fromReader
            spacing: 6
            Icon {
                Layout.preferredWidth: 18
                Layout.preferredHeight: 18
                glyph: "robot"
                color: AppPalette.answerBubbleText
            }
            Label {
                text: "Tessarine"
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.bold: true
                color: AppPalette.answerBubbleText
            }
        }
        Text {
            objectName: "bubbleText"
            Layout.fillWidth: true
            Layout.maximumWidth: bubble.maxWidth - 32
            text: bubble.fromReader ? bubble.content : bubble.formatted
            textFormat: bubble.fromReader ? Text.PlainText : Text.StyledText
            wrapMode: Text.Wrap
            font.pixelSize: 16
            font.family: FontProvider.fontFamily
            lineHeight: bubble.fromReader ? 1 : 1.5
            color: bubble.fromReader ? AppPalette.userBubbleText : AppPalette.answerBubbleText
        }
    }

    TapHandler {
        onLongPressed: bubble.copyRequested(bubble.index)
    }
}
