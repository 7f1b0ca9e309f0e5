import QtQuick
import QtQuick.Controls
import Tessarine

// The verse rows of one pane. The primary list is the reader's own: it
// reports what it shows to BibleScreenLogic and performs the scrolls the
// controller asks for. In single view it carries the chapter heading and
// the completion control; a split pane shows the rows alone.
ListView {
    id: list

    // The reader's list (true) or the split view's second pane.
    property bool primary: true
    property bool singleView: true
    property bool embedded: false
    // The reader controller this shows: the tab's own, or an embedded reader's.
    property QtObject logic: BibleScreenLogic
    // Secondary pane: taps do nothing and markers take the pane colours.
    readonly property bool paneStyle: !singleView

    signal bookmarkTapped(int verse)
    signal noteTapped(int verse, string note)
    signal strongsActivated(string link)
    signal longPressed(int verse, string book, int chapter)
    signal completionUnmarkRequested()

    clip: true
    spacing: 2
    cacheBuffer: 600
    // Rows leaving the view are handed to the rows coming in rather than
    // rebuilt: a long psalm scrolls without a frame spent building tiles.
    reuseItems: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    header: singleView ? headingComponent : null
    footer: Column {
        width: list.width
        Loader {
            width: parent.width
            active: list.singleView && list.primary && !list.embedded && list.logic.chapterCompletionAvailable
            sourceComponent: CompletionControl {
                onUnmarkRequested: list.completionUnmarkRequested()
            }
        }
        // Room to scroll the last verses clear of the floating buttons.
        Item { width: 1; height: list.singleView ? 140 : 100 }
    }
    Component {
        id: headingComponent
        ChapterHeading { width: list.width; logic: list.logic }
    }

    delegate: VerseTile {
        // Clear of the scroll bar, which would otherwise take the markers' taps.
        width: list.width - 16
        embedded: list.embedded
        logic: list.logic
        tappable: list.primary && !list.embedded
        paneStyle: list.paneStyle
        showTarget: list.singleView
        onBookmarkTapped: verse => list.bookmarkTapped(verse)
        onNoteTapped: (verse, note) => list.noteTapped(verse, note)
        onStrongsActivated: link => list.strongsActivated(link)
        onLongPressed: (verse, book, chapter) => list.longPressed(verse, book, chapter)
    }

    // Set while the list places a row itself (opening a chapter where it
    // was left, jumping to a verse): only the reader's own scrolling hides
    // the buttons and the bar.
    property bool placing: false

    onContentYChanged: reportVisibleRows()
    onHeightChanged: reportVisibleRows()
    onCountChanged: reportVisibleRows()

    // Index of the topmost row starting inside the viewport; -1 when none.
    function topRow() {
        for (let i = Math.max(0, indexAt(0, contentY)); i < count; ++i) {
            const row = itemAtIndex(i)
            if (row === null)
                continue
            const offset = row.y - contentY
            if (offset / height >= 1)
                break
            if (offset > -1)
                return i
        }
        return -1
    }

    // The controller saves the position from the rows in view and decides
    // when reading on hides the floating buttons.
    function reportVisibleRows() {
        if (!primary || height <= 0 || count === 0)
            return
        const rows = []
        let top = -1
        for (let i = Math.max(0, indexAt(0, contentY)); i < count; ++i) {
            const row = itemAtIndex(i)
            if (row === null)
                continue
            // Rows sit on half pixels: one whose top is within a pixel of
            // the edge counts as starting at it.
            const offset = row.y - contentY
            const leading = (Math.abs(offset) < 1 ? 0 : offset) / height
            if (leading >= 1)
                break
            rows.push({ "index": i, "leadingEdge": leading,
                        "trailingEdge": (row.y + row.height - contentY) / height })
            if (top < 0 && leading >= 0)
                top = i
        }
        list.logic.updateVisibleItems(rows)
        list.logic.reportTopRow(top, placing, !singleView)
    }

    // Places the row's top edge at alignment × the viewport height
    // (0 top, -0.1 a tenth above it), animated or at once.
    function showRow(index, alignment, animate) {
        if (index < 0)
            return
        placing = true
        settle.stop()
        const target = targetY(index, alignment)
        if (animate) {
            scroller.to = target
            scroller.duration = 300
            scroller.restart()
        } else {
            contentY = target
        }
        // Rows above may still change height (fonts arriving, text
        // reflowing): place it again once the layout has settled.
        settle.index = index
        settle.alignment = alignment
        settle.passes = 3
        settle.start()
    }

    // One line of verse text: what the arrow keys move by.
    readonly property real lineStep: Math.round(FontSizeProvider.fontSize * 1.5)

    // The reader's own scrolling by keyboard: a short glide, clamped to
    // the chapter, that hides and shows the buttons as any scroll does.
    function scrollByKeys(delta) {
        settle.stop()
        placing = false
        const from = scroller.running ? scroller.to : contentY
        const limit = Math.max(originY, originY + contentHeight - height)
        scroller.stop()
        scroller.to = Math.max(originY, Math.min(limit, from + delta))
        scroller.duration = 120
        scroller.restart()
    }

    // Home and End: at once, since the rows between may not be laid out
    // yet and a glide towards an estimated end would stop short.
    function jumpToEdge(start) {
        settle.stop()
        scroller.stop()
        placing = false
        if (start)
            positionViewAtBeginning()
        else
            positionViewAtEnd()
    }

    function targetY(index, alignment) {
        // The first verse at the top edge means the chapter's top, heading included.
        if (index === 0 && alignment >= 0)
            return originY
        const saved = contentY
        positionViewAtIndex(index, ListView.Beginning)
        let y = contentY - alignment * height
        contentY = saved
        return Math.max(originY, Math.min(y, originY + contentHeight - height))
    }

    NumberAnimation {
        id: scroller
        target: list
        property: "contentY"
        duration: 300
        easing.type: Easing.InOutQuad
    }

    Timer {
        id: settle
        property int index: 0
        property real alignment: 0
        property int passes: 0
        interval: 320
        repeat: true
        onRunningChanged: if (!running) list.placing = false
        onTriggered: {
            if (!scroller.running)
                list.contentY = list.targetY(index, alignment)
            if (--passes <= 0)
                stop()
        }
    }

    // A reader who starts scrolling takes over from any pending placement.
    onMovementStarted: {
        settle.stop()
        scroller.stop()
        placing = false
    }

    // Swiping sideways turns the page (single view).
    DragHandler {
        target: null
        yAxis.enabled: false
        enabled: list.primary && list.singleView
        onActiveChanged: {
            if (active)
                return
            const v = centroid.velocity.x
            if (v < 0)
                list.logic.goToNextChapter()
            else if (v > 0)
                list.logic.goToPrevChapter()
        }
    }

    Connections {
        target: list.logic
        enabled: list.primary
        function onScrollToVerseRequested(index, alignment, animate) {
            list.showRow(index, alignment, animate)
        }
        // A mode change hands the list fresh controllers: the list attaches
        // again and reports what it shows.
        function onReadModeChanged() {
            Qt.callLater(() => {
                list.logic.setListAttached(true)
                list.reportVisibleRows()
            })
        }
    }

    property int attachToken: 0
    Component.onCompleted: {
        if (!primary)
            return
        attachToken = list.logic.attachList()
        // A list built for the other layout opens where the reader was.
        if (count > 0)
            Qt.callLater(() => list.showRow(model.indexOfVerse(list.logic.currentVerse), 0, false))
    }
    Component.onDestruction: if (primary) list.logic.detachList(attachToken)
}
