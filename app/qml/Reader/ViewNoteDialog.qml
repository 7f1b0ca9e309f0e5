import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessarine

// A stored note, with Close, Edit and Delete.
AppDialog {
    id: dialog
    objectName: "viewNoteDialog"
    property int verse: 0
    property string note: ""

    signal editRequested(int verse, string note)
    signal deleteRequested(int verse)
    // The notes list, to tag this note; the dialog stays open beneath it.
    signal tagRequested()

    function show(verse, note) {
        dialog.verse = verse
        dialog.note = note
        open()
    }


    header: RowLayout {
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            Layout.margins: 20
            text: "Note"
            font.bold: true
            font.pixelSize: 20
        }
        ToolButton {
            objectName: "viewNoteTagButton"
            Layout.rightMargin: 8
            icon.source: "qrc:/qt/qml/Tessarine/icons/tag.svg"
            icon.color: AppPalette.text
            ToolTip.visible: hovered
            ToolTip.text: "Add a Tag"
            onClicked: dialog.tagRequested()
        }
    }

    Label {
        objectName: "viewNoteText"
        width: dialog.availableWidth
        wrapMode: Text.Wrap
        text: dialog.note
        textFormat: Text.PlainText
    }

    footer: DialogButtonBox {
        Button {
            objectName: "viewNoteClose"
            text: "Close"
            flat: true
            onClicked: dialog.close()
        }
        Button {
            objectName: "viewNoteEdit"
            text: "Edit"
            flat: true
            onClicked: {
                dialog.close()
                dialog.editRequested(dialog.verse, dialog.note)
            }
        }
        Button {
            objectName: "viewNoteDelete"
            text: "Delete"
            flat: true
            onClicked: {
                dialog.close()
                dialog.deleteRequested(dialog.verse)
            }
        }
    }
}
