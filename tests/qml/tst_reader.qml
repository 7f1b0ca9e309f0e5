import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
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
        // An item inside an open popup (a sheet or a dialog), which may
        // share its name with items of other popups.
        function inPopup(popup, name) {
            for (const part of [popup.contentItem, popup.footer, popup.header]) {
                const found = part ? findChild(part, name) : null
                if (found)
                    return found
            }
            verify(false, "no item named " + name + " in " + popup)
        }
        function verseList() { return child("verseList") }
        // Reading on hides the floating buttons; scrolling back up a verse
        // shows them again, as a reader would do to reach them.
        function revealButtons() {
            const list = verseList()
            const top = Math.max(1, BibleScreenLogic.getFirstVisibleVerseIndex())
            list.positionViewAtIndex(top + 1, ListView.Beginning)
            wait(50)
            list.positionViewAtIndex(top, ListView.Beginning)
            tryVerify(() => child("floatingButtons").visible, 2000, "the floating buttons show")
        }
        function tile(verse) {
            const list = verseList()
            list.positionViewAtIndex(verse - 1, ListView.Beginning)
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
            compare(findChild(tutorial, "coachTitle").text, "Change Translation")
            mouseClick(findChild(tutorial, "coachSkip"))
            tryVerify(() => BibleScreenLogic.hasSeenBibleTutorial, 2000)
            tryVerify(() => !child("tutorialLayer").visible, 2000, "the tutorial is gone")
        }

        // Every test starts on Genesis 1 in reading mode with nothing open.
        function cleanup() {
            dismissCelebration()
            BibleScreenLogic.closeSheet()
            BibleScreenLogic.clearSelection()
            snackbarHide()
            for (const popup of screen.popupStack)
                popup.close()
            tryVerify(() => screen.popupStack.length === 0, 3000, "every sheet and dialog has closed")
            if (BibleScreenLogic.isStudyMode) {
                BibleScreenLogic.toggleReadMode()
                // The toggle scrolls back to the verse it kept; let it land.
                wait(400)
                tryVerify(() => BibleScreenLogic.highlightedVerse === 0, 5000)
            }
            if (BibleScreenLogic.currentBook !== "Genesis" || BibleScreenLogic.currentChapter !== 1) {
                openAt("Genesis", 1, 1)
                // Let the jump finish placing the verse before the next test scrolls.
                tryVerify(() => BibleScreenLogic.highlightedVerse === 0, 5000)
            }
            verseList().positionViewAtBeginning()
            wait(50)
        }
        function snackbarHide() {
            if (child("snackbar").visible)
                screen.stepBack()
            tryVerify(() => !child("snackbar").visible, 2000, "the snackbar has gone")
        }

        function test_highlightPaintsTheTilesAndCelebratesTheFirstTime() {
            tapVerse(3)
            tapVerse(5)
            mouseClick(sheetAction("highlightAction"))
            const picker = child("highlightPicker")
            tryVerify(() => picker.opened, 2000)
            mouseClick(inPopup(picker, "highlightOptionGreen"))
            tryVerify(() => !picker.visible && !child("selectionSheet").visible, 2000, "picker and sheet close")
            compare(tile(3).highlightColor, "#03c93e")
            compare(tile(4).highlightColor, "")
            compare(tile(5).highlightColor, "#03c93e")
            verify(Qt.colorEqual(findChild(tile(3), "verseBodyBox").color, "#03c93e"))

            // The first highlight ever unlocks its badge.
            tryVerify(() => OverlayHelper.current !== null, 3000, "the celebration shows")
            tryCompare(findChild(OverlayHelper.current, "celebrationTitle"), "text", "ILLUMINATED PATH")
            dismissCelebration()

            // "None" takes the colour off again and celebrates nothing.
            tapVerse(5)
            mouseClick(sheetAction("highlightAction"))
            tryVerify(() => picker.opened, 2000)
            mouseClick(inPopup(picker, "highlightOptionNone"))
            tryVerify(() => !picker.visible, 2000)
            compare(tile(5).highlightColor, "")
            wait(100)
            compare(OverlayHelper.current, null)
        }

        function test_bookmarkMarkerAndItsRemoval() {
            tapVerse(7)
            tapVerse(8)
            mouseClick(sheetAction("bookmarkAction"))
            dismissCelebration()
            const marker = findChild(tile(7), "bookmarkMarker")
            tryVerify(() => marker.visible, 2000, "the group's first verse shows the bookmark")
            verify(!findChild(tile(8), "bookmarkMarker").visible)
            compare(tile(7).rangeLabel, "(7-8)")

            mouseClick(findChild(tile(7), "bookmarkMarker"))
            const dialog = child("removeBookmarkDialog")
            tryVerify(() => dialog.opened, 2000)
            const acc = inPopup(dialog, "confirmAccept")
            mouseClick(acc)
            tryVerify(() => !findChild(tile(7), "bookmarkMarker").visible, 2000, "the bookmark is gone")
            const model = BibleScreenLogic.verseModel
            verify(VerseListModel.IsBookmarkedRole > 0)
            verify(!model.data(model.index(7, 0), VerseListModel.IsBookmarkedRole), "verse 8 is no longer bookmarked")
        }

        function test_noteIsAddedViewedAndDeleted() {
            tapVerse(10)
            mouseClick(sheetAction("noteAction"))
            const dialog = child("noteDialog")
            tryVerify(() => dialog.opened, 2000)
            for (const c of "Dry land")
                keyClick(c)
            mouseClick(child("noteSave"))
            tryVerify(() => !dialog.visible, 2000, "the note dialog closes")
            dismissCelebration()
            const marker = findChild(tile(10), "noteMarker")
            tryVerify(() => marker.visible, 2000, "the note marker shows")

            const t10 = tile(10)
            const nm = findChild(t10, "noteMarker")
            mouseClick(nm)
            const view = child("viewNoteDialog")
            tryVerify(() => view.opened, 2000)
            compare(child("viewNoteText").text, "Dry land")
            mouseClick(child("viewNoteDelete"))
            tryVerify(() => !findChild(tile(10), "noteMarker").visible, 2000, "the note is deleted")
        }

        function test_copyPutsReferenceTextAndWebsiteOnTheClipboard() {
            tapVerse(2)
            tapVerse(1)
            mouseClick(sheetAction("copyAction"))
            dismissCelebration()
            const expected = "Genesis 1:1-2 KJV\n"
                + "1: In the beginning God created the heaven and the earth.\n"
                + "2: And the earth was without form, and void; and darkness was upon the face of the deep. "
                + "And the Spirit of God moved upon the face of the waters."
            compare(AppInfo.clipboardText(), expected + "\n\n" + AppInfo.websiteUrl)
            snackbarShows("Copied!", expected.substring(0, 100) + "...")
            verify(!tile(1).selected)
        }

        function test_pickersFilterByShortFormAndOpenTheVerse() {
            keyClick(Qt.Key_A)
            const picker = child("passagePicker")
            tryVerify(() => picker.opened, 2000)
            const search = child("bookSearch")
            tryVerify(() => search.activeFocus, 2000)
            // Typed into the field, "q" is a letter, not a chapter change.
            keyClick("q")
            compare(search.text, "q")
            compare(BibleScreenLogic.currentChapter, 1)
            // A name prefix keeps every book it starts.
            search.text = ""
            for (const c of "jo")
                keyClick(c)
            tryVerify(() => picker.cards.map(card => card.name).join(",") === "Joshua,Job,Joel,Jonah,John",
                      2000, "books starting with jo, in Bible order")
            search.text = ""
            for (const c of "1co")
                keyClick(c)
            tryCompare(picker, "cards", [{ "name": "I Corinthians", "label": "16 Chapters" }])
            tryVerify(() => findChild(picker.contentItem, "bookCard_I Corinthians") !== null, 2000)
            mouseClick(inPopup(picker, "bookCard_I Corinthians"))
            tryCompare(picker, "stage", "chapters")
            compare(child("pickerTitle").text, "I Corinthians - Select Chapter")
            tryVerify(() => findChild(picker.contentItem, "numberCell_13") !== null, 2000)
            mouseClick(inPopup(picker, "numberCell_13"))
            tryCompare(picker, "stage", "verses")
            tryVerify(() => findChild(picker.contentItem, "numberCell_4") !== null, 2000)
            mouseClick(inPopup(picker, "numberCell_4"))
            tryVerify(() => !picker.visible, 2000)
            tryVerify(() => BibleScreenLogic.currentBook === "I Corinthians" && BibleScreenLogic.currentChapter === 13,
                      3000)
            tryCompare(BibleScreenLogic, "highlightedVerse", 4, 3000)
        }

        function test_studyModeLinksTagsToTheLexicon() {
            const body = findChild(tile(1), "verseBody")
            verify(body.text.indexOf("strongs:") < 0, "reading mode shows no tags")
            mouseClick(child("studyModeButton"))
            tryVerify(() => BibleScreenLogic.isStudyMode, 2000)
            tryVerify(() => findChild(tile(1), "verseBody").text.indexOf("strongs:H7225") >= 0, 3000)

            // Tap the first tag: the lexicon sheet opens on its entry.
            const text = findChild(tile(1), "verseBody")
            const y = text.height / 4
            let x = 0
            while (x < text.width && text.linkAt(x, y) !== "strongs:H7225")
                x += 2
            verify(x < text.width, "H7225 is a link on the first line")
            mouseClick(text, x + 3, y)
            const sheet = child("lexiconSheet")
            tryVerify(() => sheet.opened, 3000, "the lexicon sheet opens")
            compare(child("lexiconNumber").text, "H7225")
            verify(child("lexiconWord").visible && child("lexiconWord").text !== "", "the entry is shown")
            compare(child("lexiconLanguage").text, "HEBREW")
            keyClick(Qt.Key_Escape)
            tryVerify(() => !sheet.visible, 2000, "Escape closes the sheet")

            revealButtons()
            mouseClick(child("studyModeButton"))
            tryVerify(() => !BibleScreenLogic.isStudyMode, 2000)
        }

        function test_completingAChapterShowsAndUndoes() {
            const list = verseList()
            list.positionViewAtEnd()
            const control = child("completionControl")
            tryVerify(() => control.visible, 2000)
            compare(child("completionText").text, "Mark chapter as complete  ✓   ")
            mouseClick(control)
            tryCompare(child("completionText"), "text", "Completed")
            snackbarShows("Chapter Marked", "Progress updated")
            mouseClick(control)
            const dialog = child("unmarkChapterDialog")
            tryVerify(() => dialog.opened, 2000)
            mouseClick(inPopup(dialog, "confirmAccept"))
            tryCompare(child("completionText"), "text", "Mark chapter as complete  ✓   ")
        }

        function test_scrollingReportsTheTopVerse() {
            const list = verseList()
            list.positionViewAtIndex(12, ListView.Beginning)
            tryVerify(() => BibleScreenLogic.getFirstVisibleVerseIndex() === 12, 2000)
            // Reading on hides the floating buttons; going back shows them.
            tryVerify(() => !child("floatingButtons").visible, 2000)
            list.positionViewAtBeginning()
            tryVerify(() => child("floatingButtons").visible, 2000)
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

        function test_sheetShortcutsOpenAndEscapeStepsBack() {
            const picker = child("passagePicker")
            keyClick(Qt.Key_S)
            tryVerify(() => picker.opened, 2000, "s opens the chapter picker")
            compare(picker.stage, "chapters")
            compare(child("pickerTitle").text, "Genesis - Select Chapter")
            keyClick(Qt.Key_Escape)
            tryVerify(() => !picker.visible, 2000, "Escape closes it")

            // A second sheet replaces the first rather than stacking on it.
            keyClick(Qt.Key_S)
            tryVerify(() => picker.opened, 2000)
            keyClick(Qt.Key_R)
            const fontSheet = child("fontSettingsSheet")
            tryVerify(() => fontSheet.opened, 2000, "r opens the font sheet")
            tryVerify(() => !picker.visible, 2000, "the picker made way for it")
            keyClick(Qt.Key_Escape)
            tryVerify(() => !fontSheet.visible, 2000)
        }

        function test_studyToggleKeepsTheVerseInView() {
            const list = verseList()
            openAt("Psalms", 119, 1)
            tryVerify(() => BibleScreenLogic.highlightedVerse === 0, 5000)
            list.positionViewAtIndex(105, ListView.Beginning)
            wait(50)
            list.positionViewAtIndex(104, ListView.Beginning)
            tryVerify(() => BibleScreenLogic.getFirstVisibleVerseIndex() === 104, 2000, "verse 105 is at the top")
            tryVerify(() => child("floatingButtons").visible, 2000)
            mouseClick(child("studyModeButton"))
            tryVerify(() => BibleScreenLogic.isStudyMode, 2000)
            // Study text is longer: the top verse is placed again once the
            // rows have grown, and stays the top verse, wholly in view.
            wait(1500)
            tryVerify(() => BibleScreenLogic.getFirstVisibleVerseIndex() === 104, 3000,
                      "verse 105 is still the top verse")
            const row = list.itemAtIndex(104)
            verify(Math.abs(row.y - list.contentY) < 2, "verse 105 starts at the top edge, not above it")
        }

        // After a jump the verse is wholly in view at the top of the list,
        // under the header, and its mark is seen; the chapter's first verse
        // brings the heading with it.
        function test_aJumpShowsTheWholeVerseAndItsMark_data() {
            return [
                { tag: "Genesis 1:1", book: "Genesis", chapter: 1, verse: 1 },
                { tag: "Psalms 119:105", book: "Psalms", chapter: 119, verse: 105 },
                { tag: "John 3:16", book: "John", chapter: 3, verse: 16 }
            ]
        }
        function test_aJumpShowsTheWholeVerseAndItsMark(data) {
            const list = verseList()
            if (data.verse === 1) {
                // Start away from the top, so the jump has to bring the heading back.
                openAt("Genesis", 2, 1)
                tryVerify(() => BibleScreenLogic.highlightedVerse === 0, 5000)
                list.positionViewAtIndex(10, ListView.Beginning)
            }
            openAt(data.book, data.chapter, data.verse)
            const index = data.verse - 1
            // The first verse comes with the chapter heading above it; any
            // other starts at the list's top edge.
            const placed = row => data.verse === 1 ? Math.abs(list.contentY - list.originY) < 2
                                                   : Math.abs(row.y - list.contentY) < 2
            tryVerify(() => {
                const row = list.itemAtIndex(index)
                return row !== null && !list.placing && placed(row)
            }, 3000, "the verse is placed at the top")
            const row = list.itemAtIndex(index)
            verify(row.y >= list.contentY - 1, "the verse's top is not above the list's edge")
            verify(row.y + row.height <= list.contentY + list.height, "the whole verse is in view")
            verify(row.isTarget, "the verse is marked while it is shown")
            compare(findChild(row, "verseNumberCircle").border.width, 2)
        }

        // However the selection is used up, the sheet goes with it and the
        // floating buttons under it take clicks again.
        function test_theSheetLeavesWithItsSelection_data() {
            return [
                { tag: "copy", action: "copyAction" },
                { tag: "bookmark", action: "bookmarkAction" },
                { tag: "clear", action: "clearSelectionButton" },
                { tag: "note", action: "noteAction" }
            ]
        }
        function test_theSheetLeavesWithItsSelection(data) {
            // Verses low in the chapter, so the sheet docks over the buttons.
            tapVerse(4)
            mouseClick(sheetAction(data.action))
            if (data.action === "noteAction") {
                const dialog = child("noteDialog")
                tryVerify(() => dialog.opened, 2000)
                keyClick("x")
                mouseClick(inPopup(dialog, "noteSave"))
            }
            const sheet = child("selectionSheet")
            tryVerify(() => !sheet.visible, 2000, "the whole sheet has gone")
            dismissCelebration()
            snackbarHide()
            revealButtons()
            mouseClick(child("nextChapterButton"))
            tryCompare(BibleScreenLogic, "currentChapter", 2, 2000, "next chapter through where the sheet was")
        }

        function test_bookNamesWithRomanNumeralsAndTypedReferences() {
            keyClick(Qt.Key_A)
            const picker = child("passagePicker")
            tryVerify(() => picker.opened, 2000)
            const search = child("bookSearch")
            tryVerify(() => search.activeFocus, 2000)
            const cases = [
                ["1 samuel", "I Samuel"], ["1 john", "I John"], ["2 kings", "II Kings"],
                ["1 peter", "I Peter"], ["1john", "I John"]
            ]
            for (const [typed, book] of cases) {
                search.text = typed
                tryVerify(() => picker.cards.length === 1 && picker.cards[0].name === book, 2000, typed + " finds " + book)
            }
            const message = child("pickerMessage")
            verify(!message.visible)
            search.text = "xyz"
            tryVerify(() => message.visible && message.text === "No books found.", 2000, "an empty result says so")

            // A reference that does not exist says so and leaves the picker open.
            search.text = "ps 151"
            keyClick(Qt.Key_Return)
            tryVerify(() => message.visible && message.text === "Psalms has no chapter 151.", 2000)
            verify(picker.opened)
            compare(BibleScreenLogic.currentBook, "Genesis")

            // One that does opens at its verse.
            search.text = "ps 119:105"
            keyClick(Qt.Key_Return)
            tryVerify(() => !picker.visible, 2000, "the picker closes")
            tryVerify(() => BibleScreenLogic.currentBook === "Psalms" && BibleScreenLogic.currentChapter === 119, 3000)
            tryCompare(BibleScreenLogic, "highlightedVerse", 105, 3000)
        }

        // Text on a highlight reads: white on amber gives way to dark text,
        // from the palette the tiles paint with.
        function test_textOnAHighlightReads() {
            BibleScreenLogic.onVerseTap(3)
            BibleScreenLogic.highlightSelection("#e4b301")
            dismissCelebration()
            const body = findChild(tile(3), "verseBody")
            verify(Qt.colorEqual(body.color, "#212121"), "dark text on amber, not white: " + body.color)
            verify(Qt.colorEqual(body.color, AppPalette.verseText("#e4b301", false)))
            BibleScreenLogic.onVerseTap(3)
            BibleScreenLogic.highlightSelection("")
            tryVerify(() => tile(3).highlightColor === "", 2000)
        }

        // In the dark theme a dialog darkens the page behind it and the
        // floating buttons stand out from the verses; in both, buttons show
        // their texts as written.
        function test_darkDialogsAndButtons() {
            const before = ThemeController.themeMode
            ThemeController.themeMode = 2
            try {
                const dialog = child("viewNoteDialog")
                dialog.show(1, "A note")
                tryVerify(() => dialog.opened, 2000)
                const backdrop = findChild(root.Overlay.overlay, "dialogBackdrop")
                verify(backdrop !== null, "the dialog has our backdrop")
                verify(backdrop.color.a > 0.5 && backdrop.color.r < 0.1 && backdrop.color.g < 0.1,
                       "it darkens the page: " + backdrop.color)
                for (const name of ["viewNoteClose", "viewNoteEdit", "viewNoteDelete"])
                    compare(inPopup(dialog, name).font.capitalization, Font.MixedCase, name)
                dialog.close()
                tryVerify(() => !dialog.visible, 2000)
                const fab = child("previousChapterButton")
                verify(Qt.colorEqual(fab.Material.background, AppPalette.fab))
                verify(!Qt.colorEqual(fab.Material.background, AppPalette.page))
            } finally {
                ThemeController.themeMode = before
            }
        }

        function test_readingWithTheKeyboard() {
            const list = verseList()
            openAt("Psalms", 119, 1)
            tryVerify(() => BibleScreenLogic.highlightedVerse === 0, 5000)
            const settled = () => { wait(200); return list.contentY }
            keyClick(Qt.Key_End)
            tryVerify(() => list.atYEnd, 2000, "End reaches the chapter's end")
            keyClick(Qt.Key_Home)
            tryVerify(() => list.atYBeginning, 2000, "Home returns to the start")
            let y = settled()
            keyClick(Qt.Key_PageDown)
            tryVerify(() => Math.abs(list.contentY - y - (list.height - list.lineStep)) < 2, 2000, "Page Down")
            y = settled()
            keyClick(Qt.Key_Space)
            tryVerify(() => Math.abs(list.contentY - y - (list.height - list.lineStep)) < 2, 2000, "Space")
            y = settled()
            keyClick(Qt.Key_Down)
            tryVerify(() => Math.abs(list.contentY - y - list.lineStep) < 2, 2000, "Down")
            y = settled()
            keyClick(Qt.Key_Up)
            tryVerify(() => Math.abs(list.contentY - y + list.lineStep) < 2, 2000, "Up")
            y = settled()
            keyClick(Qt.Key_Space, Qt.ShiftModifier)
            tryVerify(() => Math.abs(list.contentY - y + (list.height - list.lineStep)) < 2, 2000, "Shift+Space")
            y = settled()
            keyClick(Qt.Key_PageUp)
            tryVerify(() => list.atYBeginning, 2000, "Page Up stops at the start")

            // In a text field Space is a space; with Control held it does nothing.
            y = settled()
            keyClick(Qt.Key_Space, Qt.ControlModifier)
            compare(settled(), y)
            keyClick(Qt.Key_A)
            const search = child("bookSearch")
            tryVerify(() => search.activeFocus, 2000)
            keyClick(Qt.Key_Space)
            compare(search.text, " ")
            compare(settled(), y)
            // Once the picker is closed the keys scroll again.
            keyClick(Qt.Key_Escape)
            tryVerify(() => !child("passagePicker").visible, 2000)
            keyClick(Qt.Key_End)
            tryVerify(() => list.atYEnd, 2000, "End scrolls once the field is gone")
        }

        function test_swipingSidewaysTurnsThePage() {
            const list = verseList()
            // A quick drag to the left is the next chapter, to the right the previous.
            mouseDrag(list, list.width * 0.8, list.height / 2, -list.width * 0.5, 0, Qt.LeftButton, Qt.NoModifier, 5)
            tryVerify(() => BibleScreenLogic.currentChapter === 2, 2000, "a left swipe opens Genesis 2")
            mouseDrag(list, list.width * 0.2, list.height / 2, list.width * 0.5, 0, Qt.LeftButton, Qt.NoModifier, 5)
            tryVerify(() => BibleScreenLogic.currentChapter === 1, 2000, "a right swipe goes back")
        }
    }
}
