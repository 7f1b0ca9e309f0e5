import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessarine

// A small tag: tapping it filters by the tag; in the detail sheet it also
// has a control that takes the tag off the record.
AbstractButton {
    id: chip

    property string name
    property bool selected: false
    property bool removable: false
    signal removeRequested()

    objectName: "tagChip_" + name
    implicitHeight: 28
    implicitWidth: row.implicitWidth + 20
    font.family: FontProvider.fontFamily
    font.pixelSize: 13
    hoverEnabled: true

    background: Rectangle {
        radius: 14
        color: chip.selected ? AppPalette.accent : "transparent"
        border.color: chip.selected ? AppPalette.accent : AppPalette.divider
        border.width: 1
        opacity: chip.hovered && !chip.selected ? 0.8 : 1
    }

    contentItem: Item {
        RowLayout {
            id: row
            anchors.centerIn: parent
            spacing: 4
            Icon {
                visible: chip.selected
                Layout.preferredWidth: 14
                Layout.preferredHeight: 14
                glyph: "check"
                color: AppPalette.page
            }
            Label {
                text: chip.name
                textFormat: Text.PlainText
                font: chip.font
                color: chip.selected ? AppPalette.page : AppPalette.text
            }
            // Only the detail sheet's chips take a tag off; list rows are
            // built by the hundred and skip the control.
            Loader {
                active: chip.removable
                visible: active
                Layout.preferredWidth: active ? 22 : 0
                Layout.preferredHeight: 22
                sourceComponent: ToolButton {
                    objectName: "removeTag_" + chip.name
                    padding: 2
                    icon.source: "qrc:/qt/qml/Tessarine/icons/close.svg"
                    icon.width: 14
                    icon.height: 14
                    icon.color: chip.selected ? AppPalette.page : AppPalette.mutedText
                    onClicked: chip.removeRequested()
                }
            }
        }
    }
}
