import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessarine

// The sheet docked under the reader while verses are selected: its header
// and the four actions on the selection.
BottomSheet {
    id: sheet
    objectName: "selectionSheet"

    signal highlightRequested()
    signal noteRequested()

    modal: false
    showHandle: true
    heightFraction: Math.min(0.5, 250 / Math.max(1, windowHeight))
    readonly property bool dark: ThemeController.isDark

    // However the sheet goes (code, drag, a tab change), the selection goes with it.
    onClosed: BibleScreenLogic.selectionSheetDismissed()

    ColumnLayout {
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.bottomMargin: 16
        spacing: 12
        visible: BibleScreenLogic.selectionHeader !== ""

        RowLayout {
            Layout.fillWidth: true
            Label {
                objectName: "selectionHeader"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: BibleScreenLogic.selectionHeader
                font.bold: true
                font.pixelSize: 17
                font.family: FontProvider.fontFamily
            }
            ToolButton {
                objectName: "clearSelectionButton"
                icon.source: "qrc:/qt/qml/Tessarine/icons/close.svg"
                onClicked: BibleScreenLogic.clearSelection()
                ToolTip.visible: hovered
                ToolTip.text: "Clear selection"
            }
        }

        GridLayout {
            Layout.fillWidth: true
            columns: 2
            rowSpacing: 10
            columnSpacing: 10
            ActionButton {
                objectName: "bookmarkAction"
                label: "Bookmark"
                iconName: "bookmark-outline"
                tint: sheet.dark ? Material.color(Material.Amber) : Material.color(Material.Amber, Material.ShadeA700)
                onClicked: BibleScreenLogic.bookmarkSelection()
            }
            ActionButton {
                objectName: "highlightAction"
                label: "Highlight"
                iconName: "highlight"
                tint: sheet.dark ? Material.color(Material.Blue) : Material.color(Material.Blue, Material.ShadeA700)
                onClicked: sheet.highlightRequested()
            }
            ActionButton {
                objectName: "noteAction"
                label: "Add Note"
                iconName: "note-add"
                tint: sheet.dark ? Material.color(Material.Green) : Material.color(Material.Green, Material.ShadeA700)
                onClicked: sheet.noteRequested()
            }
            ActionButton {
                objectName: "copyAction"
                label: "Copy"
                iconName: "copy"
                tint: sheet.dark ? "white" : "#424242"
                onClicked: BibleScreenLogic.copySelection()
            }
        }
    }

    component ActionButton: AbstractButton {
        id: button
        property string label
        property string iconName
        property color tint
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: 64
        background: Rectangle {
            radius: 12
            color: Qt.alpha(button.tint, button.down ? 0.2 : button.hovered ? 0.15 : 0.1)
            border.width: 1
            border.color: Qt.alpha(button.tint, 0.9)
        }
        // The label and icon in the button's colour, shaded until they
        // read on its tint over the sheet.
        readonly property color ink: AppPalette.readableOn(tint, AppPalette.tint(tint, 0.15, sheet.sheetColor))
        contentItem: Item {
        Column {
            anchors.centerIn: parent
            spacing: 4
            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                glyph: button.iconName
                color: button.ink
                width: 22
                height: 22
            }
            Text {
                textFormat: Text.PlainText
                anchors.horizontalCenter: parent.horizontalCenter
                text: button.label
                color: button.ink
                font.bold: true
                font.pixelSize: 14
                font.family: FontProvider.fontFamily
            }
        }
        }
    }
}
