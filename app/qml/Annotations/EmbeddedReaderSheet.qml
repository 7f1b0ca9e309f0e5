import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessarine

// A passage opened from an annotation, in a reader of its own: the chapter
// with its highlights, bookmarks and notes, swiping to the chapters around
// it. The reader's own place stays where it was.
BottomSheet {
    id: sheet
    objectName: "embeddedReaderSheet"

    property QtObject reader: null
    readonly property alias list: body.item

    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    heightFraction: 0.9
    showHandle: false

    function show(book, chapter, verse) {
        if (reader)
            reader.dispose()
        reader = EmbeddedReaders.open(book, chapter, verse)
        open()
    }

    onClosed: {
        if (reader)
            reader.dispose()
        reader = null
    }

    // The handle is a button: a tap closes the sheet as a drag would.
    AbstractButton {
        objectName: "embeddedReaderHandle"
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 6
        implicitWidth: 72
        implicitHeight: 24
        onClicked: sheet.closeByUser()
        contentItem: Item {
            Rectangle {
                anchors.centerIn: parent
                width: 40
                height: 5
                radius: 2.5
                color: AppPalette.mutedText
            }
        }
    }

    Loader {
        id: body
        Layout.fillWidth: true
        Layout.fillHeight: true
        active: sheet.reader !== null
        sourceComponent: VerseList {
            objectName: "embeddedVerseList"
            logic: sheet.reader
            model: sheet.reader.verseModel
            embedded: true
        }
    }
}
