import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessarine

// Choosing the tags of one record: search or create a tag, tick the ones
// wanted, delete unused ones from the list, then "Add N Tags". finished()
// carries the chosen tags, or an empty list when the sheet closed without.
BottomSheet {
    id: sheet
    objectName: "tagPickerSheet"

    property TagPickerLogic picker: null
    readonly property alias field: field
    readonly property alias cannotRemoveDialog: cannotRemove
    readonly property alias removeDialog: confirmRemove
    property var result: []
    signal finished(var returned)

    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    heightFraction: 0.75

    function show(logic) {
        picker = logic
        result = []
        field.text = ""
        open()
    }
    function askToDelete(tag) {
        if (picker.isInUse(tag)) {
            cannotRemove.open()
        } else {
            confirmRemove.tag = tag
            confirmRemove.open()
        }
    }

    onOpened: field.forceActiveFocus()
    onClosed: {
        const returned = result
        result = []
        finished(returned)
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 8
        Label {
            Layout.fillWidth: true
            text: "Add Tags"
            textFormat: Text.PlainText
            font.family: FontProvider.fontFamily
            font.bold: true
            font.pixelSize: 20
            color: AppPalette.text
        }
        ToolButton {
            objectName: "tagPickerClose"
            icon.source: "qrc:/qt/qml/Tessarine/icons/close.svg"
            icon.color: AppPalette.text
            onClicked: sheet.close()
        }
    }

    TextField {
        id: field
        objectName: "tagSearch"
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        leftPadding: 40
        placeholderText: "Type to create or search..."
        font.family: FontProvider.fontFamily
        color: AppPalette.text
        onTextChanged: if (sheet.picker) sheet.picker.text = text
        // Enter takes the create row when it is offered.
        onAccepted: if (sheet.picker && sheet.picker.createShown) sheet.picker.create()
        Icon {
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            glyph: "search"
            color: AppPalette.mutedText
        }
        Connections {
            target: sheet.picker
            // create() empties the picker's text: the field follows.
            function onTextChanged() { if (field.text !== sheet.picker.text) field.text = sheet.picker.text }
        }
    }

    Flow {
        objectName: "selectedTags"
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        visible: sheet.picker !== null && sheet.picker.selected.length > 0
        spacing: 6
        Repeater {
            model: sheet.picker ? sheet.picker.selected : []
            delegate: TagChip {
                required property string modelData
                name: modelData
                selected: true
                removable: true
                onRemoveRequested: sheet.picker.deselect(modelData)
            }
        }
    }

    ListView {
        id: choices
        objectName: "tagChoices"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        model: sheet.picker ? sheet.picker.choices : null
        ScrollBar.vertical: ScrollBar {}
        delegate: ItemDelegate {
            id: choice
            required property string name
            required property bool selected
            objectName: "tagRow_" + name
            width: ListView.view.width
            font.family: FontProvider.fontFamily
            onClicked: sheet.picker.toggle(name)
            contentItem: RowLayout {
                CheckBox {
                    checked: choice.selected
                    onClicked: sheet.picker.toggle(choice.name)
                }
                Label {
                    Layout.fillWidth: true
                    text: choice.name
                    textFormat: Text.PlainText
                    font: choice.font
                    color: AppPalette.text
                    elide: Text.ElideRight
                }
                ToolButton {
                    objectName: "deleteTag_" + choice.name
                    icon.source: "qrc:/qt/qml/Tessarine/icons/delete.svg"
                    icon.color: AppPalette.mutedText
                    onClicked: sheet.askToDelete(choice.name)
                }
            }
        }
        footer: ItemDelegate {
            objectName: "createTagRow"
            width: choices.width
            visible: sheet.picker !== null && sheet.picker.createShown
            height: visible ? implicitHeight : 0
            font.family: FontProvider.fontFamily
            onClicked: sheet.picker.create()
            contentItem: RowLayout {
                spacing: 16
                Icon {
                    Layout.leftMargin: 8
                    Layout.preferredWidth: 22
                    Layout.preferredHeight: 22
                    glyph: "add"
                    color: AppPalette.accent
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Label {
                        Layout.fillWidth: true
                        text: sheet.picker ? sheet.picker.createTitle : ""
                        textFormat: Text.PlainText
                        font.bold: true
                        color: AppPalette.text
                    }
                    Label { Layout.fillWidth: true; text: "New tag"; textFormat: Text.PlainText; color: AppPalette.mutedText; font.pixelSize: 12 }
                }
            }
        }
    }

    Button {
        objectName: "addTagsButton"
        Layout.fillWidth: true
        Layout.margins: 16
        visible: sheet.picker !== null && sheet.picker.addLabel !== ""
        text: sheet.picker ? sheet.picker.addLabel : ""
        highlighted: true
        font.family: FontProvider.fontFamily
        font.capitalization: Font.MixedCase
        onClicked: {
            sheet.result = sheet.picker.commit()
            sheet.close()
        }
    }

    AppDialog {
        id: cannotRemove
        objectName: "cannotRemoveTagDialog"
        parent: Overlay.overlay
        title: "Cannot Remove Tag"
        Label {
            width: cannotRemove.availableWidth
            text: "This tag is still being used by other items. Unassign it from those items first."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }
        footer: DialogButtonBox {
            Button { objectName: "cannotRemoveOk"; text: "OK"; flat: true; DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole }
        }
    }
    ConfirmDialog {
        id: confirmRemove
        objectName: "removeTagDialog"
        parent: Overlay.overlay
        property string tag: ""
        title: "Remove Tag?"
        text: "Are you sure you want to remove this tag?"
        confirmText: "Remove"
        onAccepted: {
            sheet.picker.removeFromGlobal(tag)
            sheet.close()
        }
    }
}
