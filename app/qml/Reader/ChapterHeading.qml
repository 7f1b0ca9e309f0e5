import QtQuick
import Tessarine

// The chapter's heading above its first verse: the book in light capitals
// and "Chapter <n>", sliding and fading in with every chapter.
Column {
    id: heading
    topPadding: 20
    bottomPadding: 16
    spacing: 2
    // The reader controller this shows: the tab's own, or an embedded reader's.
    property QtObject logic: BibleScreenLogic
    Text {
        objectName: "headingBook"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: heading.logic.currentBook.toUpperCase()
        textFormat: Text.PlainText
        font.weight: Font.Light
        font.pixelSize: FontSizeProvider.fontSize - 4
        font.letterSpacing: 2
        font.family: FontProvider.fontFamily
        color: AppPalette.mutedText
    }
    Text {
        objectName: "chapterTitle"
        textFormat: Text.PlainText
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: "Chapter " + heading.logic.currentChapter
        font.bold: true
        font.pixelSize: FontSizeProvider.fontSize + 13
        font.family: FontProvider.fontFamily
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 12
        color: AppPalette.text
    }
    // A new chapter slides and fades in.
    Connections {
        target: heading.logic
        function onVersesChanged() { headingIn.restart() }
    }
    ParallelAnimation {
        id: headingIn
        NumberAnimation { target: heading; property: "opacity"; from: 0; to: 1; duration: 350 }
        NumberAnimation { target: heading; property: "topPadding"; from: 36; to: 20; duration: 350; easing.type: Easing.OutCubic }
    }
}

