// site: /
// seed: streak 364
// speech: silent
import QtQuick
import QtQuick.Controls
import QtTest
import Tessarine

// Every one of the 24 badges earned as a reader earns them, one step at a
// time, each step unlocking its own badges and no others: a year of daily
// reading, each first-time action from the screen that offers it, the last
// book of the Bible completed in the reader, and the fiftieth note,
// bookmark and highlight from the selection sheet. The data folder starts
// 364 days into a streak last counted yesterday; the long history of
// completed chapters and annotations is filled in through the stores.
Item {
    id: root
    width: 900
    height: 760

    BibleScreen {
        id: reader
        anchors.fill: parent
    }
    BadgesScreen {
        id: badgesScreen
    }

    TestCase {
        name: "AllBadges"
        when: windowShown
        visible: true

        // The badges unlocked so far, in the order they were unlocked.
        property var earned: []

        function child(item, name) {
            const found = findChild(item, name)
            verify(found !== null, "no item named " + name)
            return found
        }
        function inPopup(popup, name) {
            for (const part of [popup.contentItem, popup.footer, popup.header]) {
                const found = part ? findChild(part, name) : null
                if (found)
                    return found
            }
            verify(false, "no item named " + name + " in " + popup)
        }
        function verseList() { return child(reader, "verseList") }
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
        function sheetAction(name) {
            const sheet = child(reader, "selectionSheet")
            tryVerify(() => sheet.opened, 2000, "the selection sheet docks")
            return child(sheet.contentItem, name)
        }
        function openAt(book, chapter) {
            BibleScreenLogic.openBookChapterVerse(book, chapter, 1, false)
            tryVerify(() => BibleScreenLogic.currentBook === book && BibleScreenLogic.currentChapter === chapter
                      && !BibleScreenLogic.isLoading, 5000, book + " " + chapter + " opens")
            // The jump marks its verse for a moment; act once it has landed.
            tryVerify(() => BibleScreenLogic.highlightedVerse === 0, 5000)
        }
        function closeEverything() {
            reader.snackbar.hide()
            for (const popup of reader.popupStack)
                popup.close()
            tryVerify(() => reader.popupStack.length === 0, 3000, "every sheet and dialog has closed")
        }

        // The celebration on screen names title (the first badge the step
        // unlocked); Awesome! takes it away. Then exactly ids, in the
        // badge table's order, have joined the badges unlocked before.
        function expectUnlocked(title, ids) {
            tryVerify(() => OverlayHelper.current !== null, 10000, "the celebration of " + title + " shows")
            tryCompare(findChild(OverlayHelper.current, "celebrationTitle"), "text", title)
            const awesome = findChild(OverlayHelper.current, "awesomeButton")
            tryVerify(() => awesome.enabled, 3000, "the card has come in")
            mouseClick(awesome)
            tryVerify(() => OverlayHelper.current === null, 5000, "Awesome! closes the celebration")
            const expected = earned.concat(ids)
            compare(Array.from(AchievementService.unlockedBadges), expected)
            compare(AchievementService.unlockedBadgeCount, expected.length)
            earned = expected
        }
        // Nothing further unlocked, and nothing celebrated.
        function expectNothingNew() {
            wait(200)
            compare(OverlayHelper.current, null, "no celebration")
            compare(Array.from(AchievementService.unlockedBadges), earned)
        }

        function initTestCase() {
            tryVerify(() => BibleScreenLogic.verses.length === 31, 60000, "Genesis 1 opens")
        }

        // The reader counts today on its first frame: 365 days in a row.
        function test_1_aYearOfDailyReading() {
            expectUnlocked("STEADFAST START", ["three_day_streak", "weekly_streak", "monthly_streak", "60_streak",
                                               "100_streak", "200_streak", "365_streak"])
            compare(AchievementService.currentStreak, 365)
            compare(child(child(reader, "streakDisplay"), "streakNumber").text, "365")

            // A first launch shows the reader's tutorial after a moment; skip it.
            const tutorial = child(reader, "readerTutorial")
            tryVerify(() => tutorial.currentIndex === 0, 5000, "the tutorial starts")
            mouseClick(findChild(tutorial, "coachSkip"))
            tryVerify(() => !child(reader, "tutorialLayer").visible, 3000, "the tutorial is gone")
            expectNothingNew()
        }

        function test_2a_firstSearch() {
            mouseClick(child(reader, "searchButton"))
            const page = child(reader, "searchPage")
            tryVerify(() => page.opened, 3000, "the search opens")
            const field = child(page.contentItem, "searchField")
            field.forceActiveFocus()
            for (const c of "light")
                keyClick(c)
            keyClick(Qt.Key_Return)
            expectUnlocked("SEEKER", ["first_search"])
            tryVerify(() => !page.logic.loading && page.logic.results.count > 0, 20000, "the results arrive")
            mouseClick(child(page.contentItem, "searchBack"))
            tryVerify(() => !page.visible, 3000, "the search closes")
        }

        function test_2b_firstNote() {
            tapVerse(10)
            mouseClick(sheetAction("noteAction"))
            const dialog = child(reader, "noteDialog")
            tryVerify(() => dialog.opened, 2000)
            for (const c of "Dry land")
                keyClick(c)
            mouseClick(inPopup(dialog, "noteSave"))
            tryVerify(() => !dialog.visible, 2000, "the note dialog closes")
            expectUnlocked("SCRIBE", ["first_note"])
        }

        function test_2c_firstBookmark() {
            tapVerse(7)
            mouseClick(sheetAction("bookmarkAction"))
            expectUnlocked("TREASURE FINDER", ["first_bookmark"])
            tryVerify(() => findChild(tile(7), "bookmarkMarker").visible, 2000, "verse 7 shows its bookmark")
        }

        function test_2d_firstHighlight() {
            tapVerse(3)
            mouseClick(sheetAction("highlightAction"))
            const picker = child(reader, "highlightPicker")
            tryVerify(() => picker.opened, 2000)
            mouseClick(inPopup(picker, "highlightOptionGreen"))
            tryVerify(() => !picker.visible, 2000, "the picker closes")
            expectUnlocked("ILLUMINATED PATH", ["first_highlight"])
            compare(tile(3).highlightColor, "#03c93e")
        }

        function test_2e_firstCopy() {
            tapVerse(1)
            mouseClick(sheetAction("copyAction"))
            expectUnlocked("WORD KEEPER", ["first_copy"])
            verify(AppInfo.clipboardText().indexOf("Genesis 1:1 KJV") === 0, AppInfo.clipboardText())
            closeEverything()
        }

        function test_2f_firstSplitView() {
            mouseClick(child(reader, "splitButton"))
            tryVerify(() => SplittedViewSettings.isSplitViewEnabled, 2000)
            // Trying the split view counts once its tutorial has been seen.
            const tutorial = child(reader, "splitTutorial")
            tryVerify(() => tutorial.currentIndex === 0, 5000, "the split-view tutorial starts")
            mouseClick(findChild(tutorial, "coachSkip"))
            expectUnlocked("DOUBLE INSIGHT", ["first_split_view"])
            mouseClick(child(reader, "closeSplitButton"))
            tryVerify(() => !SplittedViewSettings.isSplitViewEnabled, 2000)
            tryVerify(() => findChild(reader, "verseList") !== null, 3000, "the single view is back")
            expectNothingNew()
        }

        // Listening counts once the engine speaks, here a silent one.
        function test_2g_firstListening() {
            const button = child(reader, "readAloudButton")
            tryVerify(() => button.visible, 10000, "reading aloud is offered")
            mouseClick(button)
            tryVerify(() => BibleScreenLogic.isSpeaking, 5000, "the chapter is read aloud")
            expectUnlocked("VOICE OF THE WORD", ["first_tts"])
            BibleScreenLogic.stopReadAloud()
            tryVerify(() => !BibleScreenLogic.isSpeaking, 5000)
            closeEverything()
        }

        function test_2h_firstQuestionToTheAssistant() {
            const fab = child(reader, "aiButton")
            tryVerify(() => fab.visible, 3000)
            mouseClick(fab)
            const loader = child(reader, "aiLoader")
            tryVerify(() => loader.item !== null, 5000)
            const page = loader.item.chat
            tryVerify(() => page.opened, 3000, "the AI screen opens")
            tryVerify(() => page.logic.initialised && !page.logic.isLoading && page.list.view.count === 1, 20000,
                      "the chapter is explained")
            page.field.forceActiveFocus()
            for (const c of "Who spoke?")
                keyClick(c)
            mouseClick(child(page.contentItem, "aiSend"))
            expectUnlocked("WISDOM SEEKER", ["first_ai"])
            tryVerify(() => !page.logic.isLoading && page.list.view.count === 3, 20000, "the question is answered")
            mouseClick(child(page.contentItem, "aiBack"))
            tryVerify(() => !page.visible, 2000)
        }

        function test_2i_firstTranslationChange() {
            // A second translation, installed as a download installs one; it
            // becomes the active one on its own, which is no change the
            // reader made.
            verify(testFiles.installTranslation("TST", "Test Translation", "Genesis",
                                                ["In the beginning was a test.", "And it passed."]))
            expectNothingNew()
            reader.showPrimaryTranslationPicker()
            const sheet = child(reader, "primaryTranslationSheet")
            tryVerify(() => sheet.opened, 3000, "the translation sheet opens")
            const screen = sheet.screen
            tryVerify(() => !screen.logic.installedLoading, 20000)
            compare(screen.currentTab, 0)
            const list = child(child(screen, "installedList"), "translationList")
            let kjv = null
            tryVerify(() => {
                for (let i = 0; i < list.count && !kjv; ++i) {
                    list.positionViewAtIndex(i, ListView.Contain)
                    const item = list.itemAtIndex(i)
                    if (item && item.key === "KJV")
                        kjv = item
                }
                return kjv !== null
            }, 5000, "KJV is installed")
            mouseClick(kjv)
            // The celebration waits on top while the sheet goes and the
            // reader reloads.
            tryVerify(() => !sheet.visible, 3000, "choosing closes the sheet")
            tryVerify(() => BibleScreenLogic.verses.length === 31
                      && BibleScreenLogic.verses[0].translation_key === "KJV", 5000, "the reader is on KJV again")
            expectUnlocked("WORD EXPLORER", ["first_translation_change"])
            closeEverything()
        }

        // Years of use, written into the stores directly: no step of it
        // is a reader's action, and none unlocks a badge.
        function test_3_aLongHistoryUnlocksNothingByItself() {
            compare(earned.length, 16)
            const jude = 64
            verify(testFiles.completeEveryChapterBut(jude, 1))
            compare(ProgressService.completedBookCount, 65)
            compare(ProgressService.completedChapterCount, ProgressService.totalChapterCount - 1)
            verify(!ProgressService.isChapterCompleted(jude, 1))

            // The first-time actions left one of each; 48 more make 49.
            compare(testFiles.annotationCounts(), { notes: 1, bookmarks: 1, highlights: 1 })
            verify(testFiles.annotateVerses("Psalms", 119, 1, 48))
            compare(testFiles.annotationCounts(), { notes: 49, bookmarks: 49, highlights: 49 })
            expectNothingNew()
        }

        // Marking Jude, the one chapter left, completes the Bible.
        function test_4_theLastChapterCompletesEveryBook() {
            openAt("Jude", 1)
            const control = child(reader, "completionControl")
            verseList().positionViewAtEnd()
            tryVerify(() => control.visible, 3000, "the completion control shows at the chapter's end")
            compare(child(reader, "completionText").text, "Mark chapter as complete  ✓   ")
            mouseClick(control)
            expectUnlocked("BOOK FINISHER", ["book_1", "book_5", "book_33", "book_50", "book_all"])
            tryCompare(child(reader, "completionText"), "text", "Completed")
            verify(ProgressService.isChapterCompleted(64, 1))
            compare(ProgressService.completedBookCount, 66)
            closeEverything()
        }

        // The fiftieth of each, from the selection sheet on Jude.
        function test_5a_fiftiethNote() {
            tapVerse(2)
            mouseClick(sheetAction("noteAction"))
            const dialog = child(reader, "noteDialog")
            tryVerify(() => dialog.opened, 2000)
            for (const c of "Mercy")
                keyClick(c)
            mouseClick(inPopup(dialog, "noteSave"))
            tryVerify(() => !dialog.visible, 2000, "the note dialog closes")
            expectUnlocked("DILIGENT STUDENT", ["notes_50"])
            compare(testFiles.annotationCounts(), { notes: 50, bookmarks: 49, highlights: 49 })
        }

        function test_5b_fiftiethBookmark() {
            tapVerse(3)
            mouseClick(sheetAction("bookmarkAction"))
            expectUnlocked("KEEPER OF WISDOM", ["bookmarks_50"])
            compare(testFiles.annotationCounts(), { notes: 50, bookmarks: 50, highlights: 49 })
        }

        function test_5c_fiftiethHighlight() {
            tapVerse(4)
            mouseClick(sheetAction("highlightAction"))
            const picker = child(reader, "highlightPicker")
            tryVerify(() => picker.opened, 2000)
            mouseClick(inPopup(picker, "highlightOptionBlue"))
            tryVerify(() => !picker.visible, 2000, "the picker closes")
            expectUnlocked("LUMINOUS", ["highlights_50"])
            compare(testFiles.annotationCounts(), { notes: 50, bookmarks: 50, highlights: 50 })
        }

        function test_6_everyBadgeIsEarned() {
            compare(AchievementService.unlockedBadgeCount, 24)
            const all = AchievementService.allBadges
            compare(all.length, 24)
            for (const badge of all)
                verify(badge.unlocked, badge.id + " is unlocked")
            // The order they came in differs from the table's only where the
            // steps made it so; as a set they are the table.
            compare(earned.slice().sort(), all.map(b => b.id).sort())

            badgesScreen.open()
            tryVerify(() => badgesScreen.opened, 3000, "the badges screen opens")
            compare(child(badgesScreen.contentItem, "badgeCount").text, "24 / 24")
            badgesScreen.close()
            tryVerify(() => !badgesScreen.visible, 2000)
        }
    }
}
