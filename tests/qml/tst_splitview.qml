// site: /
import QtQuick
import QtQuick.Controls
import QtTest
import Tessarine

// The split view as a reader uses it: opened from the control bar and from
// a verse's pop-up, a second translation from the development site, the
// second pane stepping on its own and following the reader while locked,
// the orientation, closing, and the split-view keys.
Item {
    id: root
    width: 900
    height: 760

    BibleScreen {
        id: reader
        anchors.fill: parent
    }
    DownloadProgressDialog {
        id: downloadDialog
    }

    TestCase {
        name: "SplitView"
        when: windowShown
        visible: true

        readonly property int kOpenTimeoutMs: 60000

        function child(item, name) {
            const found = findChild(item, name)
            verify(found !== null, "no item named " + name)
            return found
        }
        function pane() { return child(reader, "secondaryPaneList") }
        function primaryPane() { return child(reader, "primaryPaneList") }
        function paneKey() {
            const model = SecondaryPaneLogic.verseModel
            return model.count > 0 ? model.data(model.index(0, 0), VerseListModel.TranslationKeyRole) : ""
        }
        function paneText(verse) {
            const model = SecondaryPaneLogic.verseModel
            const row = model.indexOfVerse(verse)
            return row < 0 ? "" : model.data(model.index(row, 0), VerseListModel.TextRole)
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
        function key(k, modifiers) {
            reader.forceActiveFocus()
            keyClick(k, modifiers === undefined ? Qt.NoModifier : modifiers)
        }
        function snackbarTitle() {
            const bar = findChild(reader, "snackbarTitle")
            return bar && reader.snackbar.showing ? bar.text : ""
        }
        function closeEverything() {
            reader.snackbar.hide()
            for (const popup of reader.popupStack)
                popup.close()
            tryVerify(() => reader.popupStack.length === 0, 3000, "every sheet and dialog has closed")
        }
        function longPress(list, verse) {
            const row = list.model.indexOfVerse(verse)
            list.positionViewAtIndex(row, ListView.Beginning)
            list.forceLayout()
            wait(20)
            const tile = list.itemAtIndex(row)
            mousePress(tile, tile.width / 2, 20)
            wait(900)
            mouseRelease(tile, tile.width / 2, 20)
            tryVerify(() => child(reader, "versePopup").opened, 2000, "the verse pop-up opens")
        }

        function initTestCase() {
            tryVerify(() => BibleScreenLogic.verses.length === 31, kOpenTimeoutMs, "Genesis 1 opens")
            const tutorial = child(reader, "readerTutorial")
            tryVerify(() => tutorial.currentIndex === 0, 5000, "the tutorial starts")
            mouseClick(findChild(tutorial, "coachSkip"))
            tryVerify(() => tutorial.currentIndex < 0, 3000)

            // WEB from the catalogue, as a reader gets it; the primary stays KJV.
            reader.showPrimaryTranslationPicker()
            const sheet = child(reader, "primaryTranslationSheet")
            tryVerify(() => sheet.opened, 3000)
            const screen = sheet.screen
            mouseClick(child(screen, "availableTab"))
            tryCompare(screen, "currentTab", 1)
            tryVerify(() => !screen.logic.availableLoading && screen.logic.available.count > 0, 20000,
                      "the catalogue arrives")
            const list = child(child(screen, "availableList"), "translationList")
            let web = null
            tryVerify(() => {
                for (let i = 0; i < list.count && !web; ++i) {
                    list.positionViewAtIndex(i, ListView.Contain)
                    const item = list.itemAtIndex(i)
                    if (item && item.key === "WEB")
                        web = item
                }
                return web !== null
            }, 5000, "WEB is listed among " + screen.logic.available.count)
            // The tab has just slid in: let the row come to rest under the pointer.
            wait(300)
            mouseClick(child(web, "rowDownload"))
            tryVerify(() => downloadDialog.opened, 3000, "the download starts: " + TranslationDownloads.status)
            tryVerify(() => !TranslationDownloads.open, kOpenTimeoutMs, "the install ends")
            tryVerify(() => !downloadDialog.visible, 3000)
            closeEverything()
            compare(TranslationController.activeTranslation, "KJV")
        }

        function test_1_theControlBarOpensItAndTheTutorialRunsOnce() {
            verify(!SplittedViewSettings.isSplitViewEnabled)
            // The split keys do nothing while the view is single.
            key(Qt.Key_K)
            verify(!child(reader, "secondaryPassagePicker").opened)

            const button = child(reader, "splitButton")
            compare(button.ToolTip.text, "Enable Split View")
            mouseClick(button)
            tryVerify(() => SplittedViewSettings.isSplitViewEnabled, 2000)
            tryVerify(() => paneKey() === "KJV", 5000, "the second pane shows Genesis 1 in KJV")
            compare(SecondaryPaneLogic.paneBook, "Genesis")

            const tutorial = child(reader, "splitTutorial")
            tryVerify(() => tutorial.currentIndex === 0, 5000, "the split-view tutorial starts")
            compare(findChild(tutorial, "coachTitle").text, "Close Split View")
            mouseClick(findChild(tutorial, "coachSkip"))
            tryVerify(() => BibleScreenLogic.hasSeenSplitViewTutorial, 2000)
            tryVerify(() => OverlayHelper.current !== null, 5000, "trying the split view earns its badge")
            tryCompare(findChild(OverlayHelper.current, "celebrationTitle"), "text", "DOUBLE INSIGHT")
            dismissCelebration()
        }

        function test_2_theSecondPaneTakesWebAndStepsOnItsOwn() {
            key(Qt.Key_I)
            const selector = child(reader, "secondaryTranslationSelector")
            tryVerify(() => selector.opened, 3000, "i opens the secondary translation picker")
            tryVerify(() => !selector.logic.loading, 10000)
            let web = null
            tryVerify(() => (web = findChild(selector.contentItem, "selectorRow_WEB")) !== null, 5000,
                      "WEB is offered")
            mouseClick(web)
            tryVerify(() => !selector.visible, 3000, "choosing closes the picker")
            tryVerify(() => paneKey() === "WEB", 5000, "the pane shows WEB")
            compare(child(reader, "secondaryTranslationButton").text, "WEB")
            compare(SplittedViewSettings.secondaryTranslation, "WEB")
            verify(paneText(1).indexOf("In the beginning") >= 0, paneText(1))

            // Next in the pane moves the pane alone.
            mouseClick(child(reader, "secondaryPane_nextChapter"))
            tryCompare(SecondaryPaneLogic, "paneChapter", 2)
            tryVerify(() => pane().model.count === 25, 3000, "Genesis 2 has 25 verses")
            compare(BibleScreenLogic.currentChapter, 1)
            compare(SplittedViewSettings.secondaryChapter, 2)

            // o steps back, not with a modifier; at chapter 1 the reader is told.
            key(Qt.Key_O, Qt.ShiftModifier)
            wait(300)
            compare(SecondaryPaneLogic.paneChapter, 2)
            key(Qt.Key_O)
            tryCompare(SecondaryPaneLogic, "paneChapter", 1)
            key(Qt.Key_O)
            tryVerify(() => snackbarTitle() === "First Chapter", 2000)
            compare(child(reader, "snackbarMessage").text, "Genesis begins here.")
            closeEverything()

            // p steps forward; l and k open the pane's own pickers.
            key(Qt.Key_P)
            tryCompare(SecondaryPaneLogic, "paneChapter", 2)
            key(Qt.Key_L)
            const picker = child(reader, "secondaryPassagePicker")
            tryVerify(() => picker.opened && picker.stage === "chapters", 3000, "l opens the pane's chapters")
            mouseClick(child(picker.contentItem, "numberCell_5"))
            tryCompare(SecondaryPaneLogic, "paneChapter", 5)
            tryVerify(() => !picker.visible, 3000)
            key(Qt.Key_K)
            tryVerify(() => picker.opened && picker.stage === "books", 3000, "k opens the pane's books")
            const search = child(picker.contentItem, "bookSearch")
            compare(search.placeholderText, "Search (Secondary)")
            // Typing into the field is typing, not a shortcut.
            search.forceActiveFocus()
            keyClick(Qt.Key_P)
            compare(search.text, "p")
            compare(SecondaryPaneLogic.paneChapter, 5)
            closeEverything()
        }

        function test_3_aLockedPaneFollowsTheReader() {
            const lock = child(reader, "lockButton")
            compare(lock.ToolTip.text, "Lock Secondary Pane")
            mouseClick(lock)
            tryVerify(() => SplittedViewSettings.isSecondaryPaneLocked, 2000)
            compare(lock.ToolTip.text, "Unlock Secondary Pane")
            tryCompare(SecondaryPaneLogic, "paneChapter", BibleScreenLogic.currentChapter)
            verify(child(reader, "secondaryPane_lockedMark").visible)
            verify(!child(reader, "secondaryPane_nextChapter").visible)

            key(Qt.Key_W)
            tryCompare(BibleScreenLogic, "currentChapter", 2)
            tryCompare(SecondaryPaneLogic, "paneChapter", 2)
            tryVerify(() => paneKey() === "WEB" && pane().model.count === 25, 3000)

            // Its keys move it for a moment only.
            key(Qt.Key_P)
            wait(400)
            tryCompare(SecondaryPaneLogic, "paneChapter", 2)

            // The verse at the top of the reader's pane comes to the top of the second.
            const primary = primaryPane()
            tryVerify(() => !primary.placing, 3000, "the new chapter has settled at its top")
            primary.positionViewAtIndex(9, ListView.Beginning)
            primary.forceLayout()
            tryVerify(() => {
                const top = pane().topRow()
                return top >= 0 && pane().model.verseAt(top) === primary.model.verseAt(primary.topRow())
            }, 3000, "the second pane aligns its top verse")
            compare(primary.model.verseAt(primary.topRow()), 10)
        }

        function test_4_copyFromAnUnlockedPaneCopiesOneVerse() {
            mouseClick(child(reader, "lockButton"))
            tryVerify(() => !SplittedViewSettings.isSecondaryPaneLocked, 2000)
            // Unlocked, the pane keeps the chapter it shows.
            compare(SecondaryPaneLogic.paneChapter, 2)

            longPress(pane(), 3)
            const copy = child(reader, "copyVerseItem")
            verify(copy.visible)
            compare(copy.text, "Copy verse 3")
            verify(!child(reader, "openSplitViewItem").visible, "the view is already split")
            mouseClick(copy)
            tryVerify(() => !child(reader, "versePopup").visible, 2000)
            const text = AppInfo.clipboardText()
            verify(text.startsWith("Genesis 2:3 WEB\n\n"), text)
            verify(text.endsWith("\n\n" + AppInfo.websiteUrl), text)
            compare(text.split("\n\n").length, 3, "one verse between the reference and the website")
            tryVerify(() => snackbarTitle() === "Copied!", 2000)
            closeEverything()

            // A verse of the reader's own pane offers no copy.
            longPress(primaryPane(), 3)
            verify(!child(reader, "copyVerseItem").visible)
            mouseClick(child(reader, "versePopupClose"))
            tryVerify(() => !child(reader, "versePopup").visible, 2000)
        }

        function test_5_orientationAndClosing() {
            // In split view the reader's chapter picker opens the chapter at
            // once, without a verse picker.
            key(Qt.Key_S)
            const picker = child(reader, "passagePicker")
            tryVerify(() => picker.opened && picker.stage === "chapters", 3000)
            mouseClick(child(picker.contentItem, "numberCell_3"))
            tryVerify(() => !picker.visible, 3000, "the picker closes")
            tryCompare(BibleScreenLogic, "currentChapter", 3)
            compare(picker.stage, "chapters")

            const turn = child(reader, "orientationButton")
            compare(turn.ToolTip.text, "Switch to Horizontal View")
            mouseClick(turn)
            tryCompare(child(reader, "splitReader"), "orientation", Qt.Horizontal)
            compare(SplittedViewSettings.splitViewOrientation, SplittedViewSettings.Horizontal)
            compare(child(reader, "orientationButton").ToolTip.text, "Switch to Vertical View")

            mouseClick(child(reader, "closeSplitButton"))
            tryVerify(() => !SplittedViewSettings.isSplitViewEnabled, 2000)
            tryVerify(() => findChild(reader, "verseList") !== null, 2000, "the single list is back")
            // Split keys are not handled in single view.
            key(Qt.Key_P)
            wait(300)
            compare(SecondaryPaneLogic.paneChapter, 2)

            // The pop-up of a single-view verse opens the split view again,
            // where it was left.
            longPress(child(reader, "verseList"), 4)
            verify(!child(reader, "copyVerseItem").visible)
            mouseClick(child(reader, "openSplitViewItem"))
            tryVerify(() => SplittedViewSettings.isSplitViewEnabled, 2000)
            tryCompare(child(reader, "splitReader"), "orientation", Qt.Horizontal)
            tryVerify(() => paneKey() === "WEB", 3000)
            compare(SecondaryPaneLogic.paneChapter, 2)
            // The tutorial is not shown twice.
            wait(600)
            verify(!child(reader, "splitTutorialLayer").visible)
        }
    }
}
