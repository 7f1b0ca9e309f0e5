import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessarine

// A split pane's header: previous chapter, the book and chapter chips and
// next chapter; a locked second pane shows only its lock.
Rectangle {
    id: header

    property string book
    property int chapter: 1
    property bool locked: false
    property string objectPrefix: ""
    readonly property alias previousButton: previous
    readonly property alias nextButton: next
    readonly property alias bookChip: chips.bookChip
    readonly property alias chapterChip: chips.chapterChip

    signal previousClicked()
    signal nextClicked()
    signal bookClicked()
    signal chapterClicked()

    implicitHeight: 48
    color: AppPalette.headerBar

    RowLayout {
        id: controls
        anchors.centerIn: parent
        visible: !header.locked
        spacing: 4
        ToolButton {
            id: previous
            objectName: header.objectPrefix + "previousChapter"
            icon.source: "qrc:/qt/qml/Tessarine/icons/chevron-left.svg"
            icon.color: AppPalette.text
            onClicked: header.previousClicked()
            ToolTip.visible: hovered
            ToolTip.text: "Previous Chapter"
        }
        ReaderChips {
            id: chips
            objectPrefix: header.objectPrefix
            book: header.book
            chapter: header.chapter
            maxBookWidth: Math.max(80, header.width - 160)
            onBookClicked: header.bookClicked()
            onChapterClicked: header.chapterClicked()
        }
        ToolButton {
            id: next
            objectName: header.objectPrefix + "nextChapter"
            icon.source: "qrc:/qt/qml/Tessarine/icons/chevron-right.svg"
            icon.color: AppPalette.text
            onClicked: header.nextClicked()
            ToolTip.visible: hovered
            ToolTip.text: "Next Chapter"
        }
    }
    Icon {
        objectName: header.objectPrefix + "lockedMark"
        anchors.centerIn: parent
        visible: header.locked
        glyph: "lock"
        color: AppPalette.accent
    }

    // The header slides down a little and fades in when the lock changes.
    onLockedChanged: lockChange.restart()
    ParallelAnimation {
        id: lockChange
        NumberAnimation { target: controls; property: "anchors.verticalCenterOffset"; from: -8; to: 0; duration: 300; easing.type: Easing.OutCubic }
        NumberAnimation { target: header; property: "opacity"; from: 0; to: 1; duration: 300 }
    }
}
