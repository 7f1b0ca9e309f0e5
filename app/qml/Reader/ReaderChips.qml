import QtQuick
import QtQuick.Controls
import Tessarine

// The joined book and chapter chips of a reading pane. Book names come from
// translations: shown as written, never as markup.
Rectangle {
    id: chips

    property string book
    property int chapter: 1
    property real maxBookWidth: 400
    readonly property alias bookChip: bookChip
    readonly property alias chapterChip: chapterChip
    property string objectPrefix: ""

    signal bookClicked()
    signal chapterClicked()

    implicitWidth: row.implicitWidth
    implicitHeight: 36
    radius: 18
    color: AppPalette.dark ? Qt.rgba(1, 1, 1, 0.1) : Qt.rgba(1, 1, 1, 0.75)

    Row {
        id: row
        height: parent.height
        ReaderChip {
            id: bookChip
            objectName: chips.objectPrefix + "bookChip"
            maxWidth: chips.maxBookWidth
            text: chips.book
            onClicked: chips.bookClicked()
        }
        Rectangle {
            width: 1
            height: parent.height - 12
            anchors.verticalCenter: parent.verticalCenter
            color: AppPalette.dark ? Qt.rgba(1, 1, 1, 0.25) : Qt.rgba(0, 0, 0, 0.2)
        }
        ReaderChip {
            id: chapterChip
            objectName: chips.objectPrefix + "chapterChip"
            text: chips.chapter
            onClicked: chips.chapterClicked()
        }
    }
}
