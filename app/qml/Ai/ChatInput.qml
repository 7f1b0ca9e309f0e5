import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessarine

// The question field, one to six lines tall, and its send button. Enter
// sends; Shift+Enter starts a new line.
Rectangle {
    id: bar

    readonly property alias field: field
    signal submitted(string text)
    signal sendPressed(string text)

    implicitHeight: row.implicitHeight + 16
    color: AppPalette.chatInputBar

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        ScrollView {
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(field.implicitHeight, field.font.pixelSize * 1.4 * 6 + 20)
            TextArea {
                id: field
                objectName: "aiQuestion"
                placeholderText: "Ask a question..."
                placeholderTextColor: AppPalette.chatMutedText
                wrapMode: TextArea.Wrap
                font.family: FontProvider.fontFamily
                font.pixelSize: 16
                color: AppPalette.chatText
                Keys.onReturnPressed: event => {
                    if (event.modifiers & Qt.ShiftModifier)
                        event.accepted = false
                    else
                        bar.submitted(text)
                }
                Keys.onEnterPressed: bar.submitted(text)
            }
        }
        RoundButton {
            objectName: "aiSend"
            Layout.alignment: Qt.AlignBottom
            icon.source: "qrc:/qt/qml/Tessarine/icons/send.svg"
            icon.color: AppPalette.fabIcon
            Material.background: AppPalette.fab
            ToolTip.visible: hovered
            ToolTip.text: "Send"
            onClicked: bar.sendPressed(field.text)
        }
    }
}
