import QtQuick
import QtQuick.Controls
import QtTest
import Tessarine

// The main screen's three tabs and its floating bar over the real reader.
Item {
    width: 900
    height: 760

    MainScreen {
        id: main
        anchors.fill: parent
    }

    SignalSpy {
        id: updateNotices
        target: UpdateService
        signalName: "notice"
    }

    TestCase {
        name: "MainScreen"
        when: windowShown
        visible: true

        function child(name) {
            const found = findChild(main, name)
            verify(found !== null, "no item named " + name)
            return found
        }
        function selectTab(index) {
            mouseClick(child("navTab" + index))
            // The settings tab is built on its first showing, which takes a while on a busy machine.
            tryVerify(() => main.selectedIndex === index && pageShown(index), 30000, "tab " + index + " shows")
        }
        function pageShown(index) {
            const pages = ["devotionalPage", "biblePage", "settingsPage"]
            return pages.every((name, i) => child(name).visible === (i === index))
        }
        function barShown() {
            const bar = child("navBar")
            return bar.visible && bar.opacity === 1 && bar.y + bar.height <= main.height
        }
        function tapVerse(verse) {
            const list = findChild(main.bibleScreen, "verseList")
            list.positionViewAtIndex(verse - 1, ListView.Beginning)
            list.forceLayout()
            wait(20)
            const tile = list.itemAtIndex(verse - 1)
            mouseClick(tile, tile.width / 2, 20)
            tryVerify(() => BibleScreenLogic.selectionSheetOpen, 2000, "the selection sheet opens")
        }

        function initTestCase() {
            tryVerify(() => BibleScreenLogic.verses.length === 31, 60000, "Genesis 1 opens")
            const tutorial = findChild(main.bibleScreen, "readerTutorial")
            tryVerify(() => tutorial.currentIndex === 0, 5000, "the tutorial starts")
            mouseClick(findChild(tutorial, "coachSkip"))
            tryVerify(() => !findChild(main.bibleScreen, "tutorialLayer").visible, 2000)
        }

        function test_1_opensOnTheBibleWithTheBarShown() {
            compare(main.selectedIndex, 1)
            verify(pageShown(1), "only the reader is on stage")
            tryVerify(barShown, 2000)
            // The other tabs are built only when first shown.
            verify(!child("devotionalLoader").active)
            verify(!child("settingsLoader").active)
            verify(KeyboardShortcuts.screenActive, "the reader takes the shortcuts")
            // Nothing answers on the test's website address: the start-up
            // check says nothing about it.
            tryVerify(() => !UpdateService.checking, 20000)
            compare(updateNotices.count, 0)
            verify(!findChild(main.bibleScreen, "updateDialog").visible)
        }

        function test_2_settingsKeepTheSelectionTheDevotionalClosesIt() {
            tapVerse(3)
            selectTab(2)
            verify(child("settingsLoader").active)
            verify(!KeyboardShortcuts.screenActive, "no reader shortcuts on the settings tab")
            verify(BibleScreenLogic.selectionSheetOpen, "the settings leave the selection alone")
            selectTab(1)
            verify(BibleScreenLogic.selectionSheetOpen)
            verify(BibleScreenLogic.isVerseSelected(3))
            selectTab(0)
            verify(child("devotionalLoader").active)
            tryVerify(() => !BibleScreenLogic.selectionSheetOpen, 2000, "the devotional closes the sheet")
            verify(!BibleScreenLogic.isVerseSelected(3), "and clears the selection")
            selectTab(1)
            // Re-selecting the reader closes a sheet too.
            tapVerse(4)
            selectTab(1)
            tryVerify(() => !BibleScreenLogic.selectionSheetOpen, 2000)
        }

        function test_3_theReaderHidesTheBarOnlyOnItsOwnTab() {
            main.bibleScreen.bottomBarVisibilityRequested(false)
            tryVerify(() => !child("navBar").visible, 2000, "reading on hides the bar")
            // The hidden bar cannot be clicked: switch as a shortcut would.
            main.onTabSelected(2)
            tryVerify(() => pageShown(2), 2000)
            tryVerify(barShown, 2000, "switching to the settings shows it again")
            main.updateVisibility(false)
            verify(main.navBarVisible, "on another tab the bar stays")
            selectTab(1)
            main.bibleScreen.bottomBarVisibilityRequested(false)
            tryVerify(() => !child("navBar").visible, 2000)
            main.bibleScreen.bottomBarVisibilityRequested(true)
            tryVerify(barShown, 2000)
        }

        function test_5_aJumpIntoAChapterKeepsTheBar() {
            // Placing verse 100 at the top is the reader's doing, not
            // reading on: the bar and the buttons stay.
            BibleScreenLogic.openBookChapterVerse("Psalms", 119, 100, false)
            tryVerify(() => BibleScreenLogic.currentChapter === 119 && BibleScreenLogic.getFirstVisibleVerseIndex() >= 95,
                      5000, "Psalm 119:100 is in view")
            wait(1200)
            verify(barShown(), "the bar is still shown")
            verify(BibleScreenLogic.fabsVisible, "and so are the floating buttons")
        }

        function test_4_theDevotionalIsKeptAcrossSwitches() {
            selectTab(0)
            const screen = child("devotionalLoader").item
            verify(screen !== null)
            selectTab(2)
            selectTab(0)
            compare(child("devotionalLoader").item, screen, "the same devotional screen comes back")
            selectTab(1)
        }
    }
}
