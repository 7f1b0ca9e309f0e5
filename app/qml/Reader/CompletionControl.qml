import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessarine

// The pill below the last verse that marks the chapter read, or shows it
// completed and offers to unmark it.
Item {
    id: completion
    implicitHeight: 84
    readonly property bool completed: BibleScreenLogic.currentChapterCompleted
    readonly property color tint: completed ? Material.color(Material.Green) : AppPalette.accent
    readonly property color fill: AppPalette.tint(tint, completed ? 0.15 : 0.12, AppPalette.page)
    // Green and the accent darkened as far as the pill's own fill needs.
    readonly property color ink: AppPalette.readableOn(tint, fill)
    onCompletedChanged: pop.restart()
    // Unmarking asks first; the screen owns the dialog.
    signal unmarkRequested()
    AbstractButton {
        id: pill
        objectName: "completionControl"
        anchors.centerIn: parent
        implicitHeight: 44
        implicitWidth: content.implicitWidth + 36
        onClicked: completion.completed ? completion.unmarkRequested() : BibleScreenLogic.markCurrentChapterCompleted()
        background: Rectangle {
            radius: height / 2
            color: pill.hovered && !completion.completed ? AppPalette.tint(completion.tint, 0.2, AppPalette.page)
                                                         : completion.fill
            border.width: 1
            border.color: completion.ink
        }
        contentItem: Row {
            id: content
            spacing: 8
            Icon {
                visible: completion.completed
                anchors.verticalCenter: parent.verticalCenter
                glyph: "check-seal"
                color: completion.ink
            }
            Text {
                objectName: "completionText"
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: completion.completed ? "Completed" : "Mark chapter as complete  ✓   "
                font.bold: completion.completed
                font.pixelSize: 15
                font.family: FontProvider.fontFamily
                color: completion.ink
            }
        }
    }
    ParallelAnimation {
        id: pop
        NumberAnimation { target: pill; property: "opacity"; from: 0; to: 1; duration: 400 }
        NumberAnimation { target: pill; property: "scale"; from: 0.85; to: 1; duration: 400; easing.type: Easing.OutBack }
    }
}
