import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessarine

// Writing a note: "Add Note to Selected Verses" for the selection, "Edit
// Note" for an existing one. saved() carries the trimmed text.
AppDialog {
    id: dialog
    objectName: "noteDialog"
    property bool editing: false
    // The verse whose note is edited.
    property int verse: 0

    // fromSaveButton is false when the reader submitted from the keyboard.
    signal saved(string text, bool fromSaveButton)

    function openToAdd() {
        editing = false
        field.text = ""
        open()
    }
    function openToEdit(verse, note) {
        editing = true
        dialog.verse = verse
        field.text = note
        open()
    }

    title: editing ? "Edit Note" : "Add Note to Selected Verses"
    onOpened: field.forceActiveFocus()

    ScrollView {
        width: dialog.availableWidth
        height: field.font.pixelSize * 1.5 * 4 + 24
        TextArea {
            id: field
            objectName: "noteField"
            placeholderText: "Enter your note..."
            wrapMode: TextArea.Wrap
            // Ctrl+Enter submits; Enter alone starts a new line.
            Keys.onReturnPressed: event => {
                if (event.modifiers & Qt.ControlModifier) {
                    dialog.finish(false)
                    event.accepted = true
                } else {
                    event.accepted = false
                }
            }
        }
    }

    function finish(fromSaveButton) {
        const text = field.text.trim()
        close()
        if (editing || text !== "")
            saved(text, fromSaveButton)
    }

    footer: DialogButtonBox {
        Button {
            objectName: "noteCancel"
            text: "Cancel"
            flat: true
            onClicked: dialog.close()
        }
        Button {
            objectName: "noteSave"
            text: "Save"
            flat: true
            onClicked: dialog.finish(true)
        }
    }
}
