import QtQuick
import QtQuick.Controls
import QtTest
import Tessarine

// The reading screen driven as a reader drives it, over a fresh data folder
// and the shipped King James text.
Item {
    id: root
    width: 900
    height: 760


    BibleScreen {
        id: screen
        anchors.fill: parent
    }

    TestCase {
        name: "Reader"
        when: windowShown
        visible: true

        // The database is created from the shipped text on first launch.
        readonly property int kOpenTimeoutMs: 60000

        function child(name) {
            const found = findChild(screen, name)
            verify(found !== null, "no item named " + name)
            return found
        }
        function verseList() { return child("verseList") }
        function tile(verse) {
            const list = verseList()
            list.positionViewAtIndex(verse - 1, ListView.Contain)
            list.forceLayout()
            wait(20)
            const item = list.itemAtIndex(verse - 1)
            verify(item !== null, "verse " + verse + " is laid out")
            return item
        }
        function tapVerse(verse) {
            const t = tile(verse)
            mouseClick(t, t.width / 2, 20)
        }
        // A selection-sheet action, once the sheet has docked.
        function sheetAction(name) {
            const sheet = child("selectionSheet")
            tryVerify(() => sheet.opened, 2000, "the selection sheet docks")
            return child(name)
        }
        function openAt(book, chapter, verse) {
            BibleScreenLogic.openBookChapterVerse(book, chapter, verse, false)
            tryVerify(() => BibleScreenLogic.currentBook === book && BibleScreenLogic.currentChapter === chapter
                      && !BibleScreenLogic.isLoading, 5000)
        }
        function snackbarShows(title, message) {
            const t = child("snackbarTitle")
            tryVerify(() => child("snackbar").visible && t.text === title, 3000, "snackbar " + title)
            if (message !== undefined)
                compare(child("snackbarMessage").text, message)
        }
        function dismissCelebration() {
            const overlay = OverlayHelper.current
            if (!overlay)
                return
            const awesome = findChild(overlay, "awesomeButton")
            tryVerify(() => awesome.enabled, 3000, "the card has come in")
            mouseClick(awesome)
            tryVerify(() => OverlayHelper.current === null, 5000, "Awesome! closes the celebration")
        }

        function initTestCase() {
            tryVerify(() => BibleScreenLogic.verses.length === 31, kOpenTimeoutMs, "Genesis 1 opens")
            // A first launch shows the tutorial after a moment; skip it.
            const tutorial = child("readerTutorial")
            tryVerify(() => tutorial.currentIndex === 0, 5000, "the tutorial starts")
            compare(findChild(tutorial, "coachTitle").text, "Select Book")
            mouseClick(findChild(tutorial, "coachSkip"))
            tryVerify(() => BibleScreenLogic.hasSeenBibleTutorial, 2000)
            tryVerify(() => !child("tutorialLayer").visible, 2000, "the tutorial is gone")
        }

        function cleanup() {
            dismissCelebration()
            BibleScreenLogic.closeSheet()
            screen.stepBack()
            screen.stepBack()
            if (BibleScreenLogic.isStudyMode)
                BibleScreenLogic.toggleReadMode()
            openAt("Genesis", 1, 1)
        }

        function test_tapsSelectAndTheSheetFollows() {
            tapVerse(4)
            const sheet = child("selectionSheet")
            tryVerify(() => sheet.opened, 2000, "the sheet docks")
            compare(child("selectionHeader").text, "Verse 4 selected")
            verify(tile(4).selected)
            tapVerse(4)
            tryVerify(() => !sheet.visible, 2000, "tapping the only verse again closes the sheet")
            verify(!tile(4).selected)

            tapVerse(5)
            tapVerse(1)
            tapVerse(3)
            compare(child("selectionHeader").text, "Verses 1-5 selected")
            mouseClick(child("clearSelectionButton"))
            verify(!tile(3).selected)
        }

        function test_chapterShortcutsCrossBooksAndStopAtTheEnds() {
            openAt("Malachi", 4, 1)
            keyClick(Qt.Key_W)
            tryVerify(() => BibleScreenLogic.currentBook === "Matthew" && BibleScreenLogic.currentChapter === 1, 2000)
            keyClick(Qt.Key_Q)
            tryVerify(() => BibleScreenLogic.currentBook === "Malachi" && BibleScreenLogic.currentChapter === 4, 2000)

            // Held modifiers leave the key alone.
            keyClick(Qt.Key_W, Qt.ShiftModifier)
            keyClick(Qt.Key_W, Qt.ControlModifier)
            wait(100)
            compare(BibleScreenLogic.currentBook, "Malachi")

            openAt("Revelation of John", 22, 1)
            keyClick(Qt.Key_W)
            snackbarShows("End of Bible", "Revelation of John concludes here.")
            // Escape closes the snackbar first.
            keyClick(Qt.Key_Escape)
            tryVerify(() => !child("snackbar").visible, 1000)

            openAt("Genesis", 1, 1)
            keyClick(Qt.Key_Q)
            snackbarShows("First Chapter", "This is where Genesis begins.")
        }
    }
}
