import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessarine

// "Choose Highlight Color": None and the seven colours in a grid of four.
BottomSheet {
    id: picker
    objectName: "highlightPicker"
    heightFraction: Math.min(0.6, 330 / Math.max(1, windowHeight))
    readonly property bool dark: ThemeController.isDark

    ColumnLayout {
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.bottomMargin: 16
        spacing: 14

        Label {
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignHCenter
            text: "Choose Highlight Color"
            font.bold: true
            font.pixelSize: 18
            font.family: FontProvider.fontFamily
        }

        GridLayout {
            Layout.fillWidth: true
            columns: 4
            rowSpacing: 10
            columnSpacing: 10

            ColorOption {
                objectName: "highlightOptionNone"
                label: "None"
                swatch: picker.dark ? "#BDBDBD" : "#616161"
                isColorCell: false
                onClicked: picker.choose("")
            }
            Repeater {
                model: BibleScreenLogic.highlightPalette(picker.dark)
                ColorOption {
                    required property var modelData
                    objectName: "highlightOption" + modelData.name
                    label: modelData.name
                    swatch: modelData.display
                    isColorCell: true
                    onClicked: picker.choose(modelData.value)
                }
            }
        }

        Button {
            objectName: "highlightCancel"
            Layout.fillWidth: true
            text: "Cancel"
            flat: true
            onClicked: picker.close()
        }
    }

    function choose(value) {
        BibleScreenLogic.highlightSelection(value)
        picker.close()
    }

    component ColorOption: AbstractButton {
        id: option
        property string label
        property color swatch
        property bool isColorCell
        Layout.fillWidth: true
        // Equal columns whatever the label widths.
        Layout.preferredWidth: 1
        implicitHeight: 56
        background: Rectangle {
            radius: 12
            color: Qt.alpha(option.swatch, option.hovered ? 0.4 : 0.3)
            border.width: option.isColorCell ? 0 : 1
            border.color: Qt.alpha(option.swatch, 0.6)
        }
        contentItem: Item {
        Column {
            anchors.centerIn: parent
            spacing: 2
            Icon {
                visible: !option.isColorCell
                anchors.horizontalCenter: parent.horizontalCenter
                glyph: "clear-layers"
                color: option.swatch
                width: 18
                height: 18
            }
            Rectangle {
                visible: option.isColorCell
                anchors.horizontalCenter: parent.horizontalCenter
                width: 18
                height: 18
                radius: 9
                color: option.swatch
            }
            Text {
                textFormat: Text.PlainText
                anchors.horizontalCenter: parent.horizontalCenter
                text: option.label
                // The colour's own name in its colour, shaded until it reads on the tint.
                color: AppPalette.readableOn(option.swatch, AppPalette.tint(option.swatch, 0.4, picker.sheetColor))
                font.bold: true
                font.pixelSize: 13
                font.family: FontProvider.fontFamily
            }
        }
        }
    }
}
