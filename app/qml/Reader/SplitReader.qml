import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessarine

// Two translations side by side: the reader's chapter in the primary pane
// and the second pane's own chapter, or the reader's while it is locked.
SplitView {
    id: split

    property bool embedded: false
    readonly property bool vertical: SplittedViewSettings.splitViewOrientation !== SplittedViewSettings.Horizontal
    readonly property bool locked: SplittedViewSettings.isSecondaryPaneLocked
    readonly property alias primaryList: primaryList
    readonly property alias secondaryList: secondaryList
    readonly property alias primaryHeader: primaryHeader
    readonly property alias secondaryHeader: secondaryHeader

    signal bookPickerRequested()
    signal chapterPickerRequested()
    signal secondaryBookPickerRequested()
    signal secondaryChapterPickerRequested()
    signal bookmarkTapped(int verse)
    signal noteTapped(int verse, string note)
    signal strongsActivated(string link)
    signal longPressed(int verse, string book, int chapter, bool fromPrimaryPane)

    objectName: "splitReader"
    orientation: vertical ? Qt.Vertical : Qt.Horizontal

    handle: Rectangle {
        implicitWidth: split.vertical ? split.width : 10
        implicitHeight: split.vertical ? 10 : split.height
        color: SplitHandle.pressed || SplitHandle.hovered ? AppPalette.tint(AppPalette.accent, 0.35, AppPalette.page)
                                                          : AppPalette.headerBar
        Rectangle {
            anchors.centerIn: parent
            width: split.vertical ? 40 : 4
            height: split.vertical ? 4 : 40
            radius: 2
            color: AppPalette.mutedText
        }
    }

    // The division starts at one half whenever the layout is built.
    readonly property real extent: vertical ? height : width
    onResizingChanged: if (!resizing) {
        const first = (vertical ? primaryPane.height : primaryPane.width) / Math.max(1, extent)
        DebugLog.write("Split weight changed to [" + first.toFixed(2) + ", " + (1 - first).toFixed(2) + "]")
    }

    ColumnLayout {
        id: primaryPane
        objectName: "primaryPane"
        spacing: 0
        SplitView.preferredWidth: split.vertical ? split.width : split.width / 2
        SplitView.preferredHeight: split.vertical ? split.height / 2 : split.height
        SplitView.minimumWidth: split.vertical ? 0 : split.width * 0.4
        SplitView.maximumWidth: split.vertical ? split.width : split.width * 0.6
        SplitView.minimumHeight: split.vertical ? split.height * 0.3 : 0
        SplitView.maximumHeight: split.vertical ? split.height * 0.6 : split.height

        PaneHeader {
            id: primaryHeader
            Layout.fillWidth: true
            objectPrefix: "primaryPane_"
            book: BibleScreenLogic.currentBook
            chapter: BibleScreenLogic.currentChapter
            onPreviousClicked: BibleScreenLogic.goToPrevChapter()
            onNextClicked: BibleScreenLogic.goToNextChapter()
            onBookClicked: split.bookPickerRequested()
            onChapterClicked: split.chapterPickerRequested()
        }
        VerseList {
            id: primaryList
            objectName: "primaryPaneList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            primary: true
            singleView: false
            embedded: split.embedded
            model: BibleScreenLogic.verseModel
            onBookmarkTapped: verse => split.bookmarkTapped(verse)
            onNoteTapped: (verse, note) => split.noteTapped(verse, note)
            onStrongsActivated: link => split.strongsActivated(link)
            onLongPressed: (verse, book, chapter) => split.longPressed(verse, book, chapter, true)
            onContentYChanged: alignTimer.restart()
        }
    }

    ColumnLayout {
        id: secondaryPane
        objectName: "secondaryPane"
        spacing: 0
        SplitView.fillWidth: true
        SplitView.fillHeight: true

        PaneHeader {
            id: secondaryHeader
            Layout.fillWidth: true
            objectPrefix: "secondaryPane_"
            locked: split.locked
            book: SecondaryPaneLogic.paneBook
            chapter: SecondaryPaneLogic.paneChapter
            onPreviousClicked: SecondaryPaneLogic.goToSecondaryPreviousChapter()
            onNextClicked: SecondaryPaneLogic.goToSecondaryNextChapter()
            onBookClicked: split.secondaryBookPickerRequested()
            onChapterClicked: split.secondaryChapterPickerRequested()
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            BusyIndicator {
                objectName: "secondarySpinner"
                anchors.centerIn: parent
                visible: SecondaryPaneLogic.verseModel.count === 0
                running: visible
            }
            VerseList {
                id: secondaryList
                objectName: "secondaryPaneList"
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                visible: SecondaryPaneLogic.verseModel.count > 0
                primary: false
                singleView: false
                embedded: split.embedded
                model: SecondaryPaneLogic.verseModel
                onStrongsActivated: link => split.strongsActivated(link)
                onLongPressed: (verse, book, chapter) => split.longPressed(verse, book, chapter, false)
                onCountChanged: if (split.locked) alignTimer.restart()
            }
        }
    }

    // A locked pane keeps the primary pane's top verse at its own top once
    // scrolling settles (verses matched by number; a verse the other
    // translation lacks keeps the nearest earlier one in view).
    Timer {
        id: alignTimer
        interval: 150
        onTriggered: {
            if (!split.locked || primaryList.moving || secondaryList.count === 0)
                return
            const top = primaryList.topRow()
            if (top < 0)
                return
            const row = SecondaryPaneLogic.verseModel.indexAtOrBefore(BibleScreenLogic.verseModel.verseAt(top))
            if (row >= 0)
                secondaryList.showRow(row, 0, false)
        }
    }
    Connections {
        target: primaryList
        function onMovementEnded() { alignTimer.restart() }
    }
}
