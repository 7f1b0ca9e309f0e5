import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessarine

// A highlight or a note read in full: the reference with the tag and copy
// buttons, the verse, the note, and the record's tags, each removable.
BottomSheet {
    id: sheet
    objectName: "annotationDetailSheet"

    required property AnnotationsLogic logic
    // AnnotationsLogic.rowData of the record shown.
    property var record: ({})
    readonly property alias tagPicker: tagPicker

    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    heightFraction: Math.min(0.85, 600 / Math.max(1, windowHeight))

    function show(data) {
        record = data
        flick.contentY = 0
        open()
    }

    function copy() {
        logic.copyRecord(record.key)
        close()
    }

    TagPickerSheet {
        id: tagPicker
        parent: sheet.parent
        // The record's tags before the picker: deselecting there never detaches.
        property var remembered: []
        onFinished: returned => {
            if (returned.length > 0) {
                sheet.logic.addTags(sheet.record.key, remembered, returned)
                sheet.close()
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 12
        spacing: 4
        Label {
            objectName: "detailReference"
            Layout.fillWidth: true
            text: sheet.record.reference || ""
            textFormat: Text.PlainText
            font.family: FontProvider.fontFamily
            font.bold: true
            font.pixelSize: 18
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: AppPalette.text
        }
        ToolButton {
            objectName: "detailTagButton"
            icon.source: "qrc:/qt/qml/Tessarine/icons/tag.svg"
            icon.color: AppPalette.text
            // The picker opens over the button: no tooltip lingers above it.
            ToolTip.visible: hovered && !tagPicker.visible
            ToolTip.text: "Add Tags"
            onClicked: {
                tagPicker.remembered = sheet.record.tags.slice()
                tagPicker.show(sheet.logic.tagPicker(sheet.record.key))
            }
        }
        ToolButton {
            objectName: "detailCopyButton"
            icon.source: "qrc:/qt/qml/Tessarine/icons/copy.svg"
            icon.color: AppPalette.text
            ToolTip.visible: hovered
            ToolTip.text: "Copy"
            onClicked: sheet.copy()
        }
    }

    Flickable {
        id: flick
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        contentHeight: column.implicitHeight + 24
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 20
            width: flick.width - 40
            spacing: 14

            Label {
                objectName: "detailVerse"
                Layout.fillWidth: true
                text: sheet.record.verseRichText || ""
                textFormat: Text.StyledText
                font.family: FontProvider.fontFamily
                font.pixelSize: 16
                wrapMode: Text.Wrap
                color: AppPalette.text
            }
            Label {
                objectName: "detailNote"
                Layout.fillWidth: true
                visible: sheet.record.kind === "note" && (sheet.record.note || "") !== ""
                text: "Note: " + (sheet.record.note || "")
                textFormat: Text.PlainText
                font.family: FontProvider.fontFamily
                font.bold: true
                font.pixelSize: 15
                wrapMode: Text.Wrap
                color: AppPalette.text
            }
            Label {
                visible: tagFlow.visible
                text: "Tags:"
                textFormat: Text.PlainText
                font.family: FontProvider.fontFamily
                color: AppPalette.mutedText
            }
            Flow {
                id: tagFlow
                Layout.fillWidth: true
                visible: (sheet.record.tags || []).length > 0
                spacing: 6
                Repeater {
                    model: sheet.record.tags || []
                    delegate: TagChip {
                        required property string modelData
                        name: modelData
                        removable: true
                        onRemoveRequested: {
                            const key = sheet.record.key
                            sheet.close()
                            sheet.logic.removeTag(key, modelData)
                        }
                    }
                }
            }
        }
    }
}
