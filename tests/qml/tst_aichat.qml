// site: /
import QtQuick
import QtQuick.Controls
import QtTest
import Tessarine

// The AI assistant against the development site's backend: a verse asked
// about from its pop-up, a follow-up question with the first question's
// celebration, the conversation kept, listed, reopened, restarted and
// deleted.
Item {
    id: root
    width: 900
    height: 760

    BibleScreen {
        id: reader
        anchors.fill: parent
    }

    TestCase {
        name: "AiChat"
        when: windowShown
        visible: true

        function child(item, name) {
            const found = findChild(item, name)
            verify(found !== null, "no item named " + name)
            return found
        }
        function host() {
            const loader = child(reader, "aiLoader")
            tryVerify(() => loader.item !== null, 5000)
            return loader.item
        }
        function bubbles(page) {
            const view = page.list.view
            const out = []
            for (let i = 0; i < view.count; ++i) {
                view.positionViewAtIndex(i, ListView.Contain)
                view.forceLayout()
                const item = view.itemAtIndex(i)
                out.push({ reader: item.fromReader, text: findChild(item, "bubbleText").text })
            }
            return out
        }
        function settled(page, count) {
            tryVerify(() => page.logic.initialised && !page.logic.isLoading && page.list.view.count === count, 20000,
                      count + " bubbles")
        }
        function dismissCelebration() {
            const overlay = OverlayHelper.current
            if (!overlay)
                return
            const awesome = findChild(overlay, "awesomeButton")
            tryVerify(() => awesome.enabled, 3000)
            mouseClick(awesome)
            tryVerify(() => OverlayHelper.current === null, 5000)
        }
        function askAboutVerse(book, chapter, verse) {
            BibleScreenLogic.openBookChapterVerse(book, chapter, verse, false)
            tryVerify(() => BibleScreenLogic.currentBook === book && !BibleScreenLogic.isLoading, 5000)
            // The jump marks the verse for a moment; press once it has landed.
            tryVerify(() => BibleScreenLogic.highlightedVerse === 0, 5000)
            const list = child(reader, "verseList")
            list.positionViewAtIndex(verse - 1, ListView.Beginning)
            list.forceLayout()
            wait(50)
            const tile = list.itemAtIndex(verse - 1)
            mousePress(tile, tile.width / 2, 20)
            wait(1000)
            mouseRelease(tile, tile.width / 2, 20)
            const popup = reader.versePopup()
            tryVerify(() => popup.opened, 2000, "the verse pop-up opens")
            const item = child(popup.contentItem, "askAiItem")
            compare(item.text, "Ask AI about verse " + verse)
            mouseClick(item)
            const page = host().chat
            tryVerify(() => page.opened, 3000, "the AI screen opens")
            return page
        }
        function typeQuestion(page, text) {
            page.field.forceActiveFocus()
            page.field.text = ""
            for (const c of text)
                keyClick(c)
        }

        function initTestCase() {
            tryVerify(() => BibleScreenLogic.verses.length === 31, 60000, "Genesis 1 opens")
            const tutorial = child(reader, "readerTutorial")
            tryVerify(() => tutorial.currentIndex === 0, 5000)
            mouseClick(findChild(tutorial, "coachSkip"))
            tryVerify(() => !child(reader, "tutorialLayer").visible, 2000)
            // The screens are built and drawn once while the reader rests,
            // out of sight; no conversation is opened until one is asked for.
            const loader = findChild(reader, "aiLoader")
            tryVerify(() => loader.item !== null && !loader.item.chat.warming, 10000, "built while the reader rests")
            verify(!loader.item.chat.visible, "the screen is not shown")
            compare(loader.item.chat.logic.book, "", "no conversation is opened")
            verify(!loader.item.chat.logic.initialised && !loader.item.chat.logic.isLoading)
        }

        function test_a_aVerseIsExplainedAndAFollowUpAnswered() {
            const page = askAboutVerse("John", 3, 16)
            compare(child(page.contentItem, "aiReference").text, "John 3:16")
            settled(page, 1)
            const first = bubbles(page)[0]
            verify(!first.reader, "the explanation comes first, with no question before it")
            verify(first.text.indexOf("<b>John 3:16</b>") >= 0, first.text)
            verify(first.text.indexOf("<i><font") >= 0, "italic runs: " + first.text)
            verify(first.text.indexOf("**") < 0 && first.text.indexOf("__") < 0, "no markers shown")

            typeQuestion(page, "What does loved mean?")
            mouseClick(child(page.contentItem, "aiSend"))
            compare(page.field.text, "")
            // The first question ever celebrates, once.
            tryVerify(() => OverlayHelper.current !== null, 3000, "the celebration shows")
            tryCompare(findChild(OverlayHelper.current, "celebrationTitle"), "text", "WISDOM SEEKER")
            dismissCelebration()
            settled(page, 3)
            const all = bubbles(page)
            compare(all.map(b => b.reader), [false, true, false])
            compare(all[1].text, "What does loved mean?")
            verify(all[2].text.indexOf("loved") >= 0, all[2].text)

            // Enter while an answer is pending keeps the text in the field.
            typeQuestion(page, "And world?")
            keyClick(Qt.Key_Return)
            compare(page.field.text, "")
            page.field.text = "Pending"
            verify(page.logic.isLoading)
            keyClick(Qt.Key_Return)
            compare(page.field.text, "Pending")
            settled(page, 5)
            mouseClick(child(page.contentItem, "aiSend"))
            settled(page, 7)
            wait(200)
            compare(OverlayHelper.current, null, "the celebration shows once")

            // Closed and asked about again: the same conversation, nothing sent.
            mouseClick(child(page.contentItem, "aiBack"))
            tryVerify(() => !page.visible, 2000)
            const again = askAboutVerse("John", 3, 16)
            settled(again, 7)
            verify(!again.logic.isLoading)
            compare(bubbles(again)[1].text, "What does loved mean?")
            mouseClick(child(again.contentItem, "aiBack"))
            tryVerify(() => !again.visible, 2000)
        }

        function test_b_theChatListOpensRestartsAndDeletes() {
            // A chapter's conversation from the AI button, then the list by a long press.
            const fab = child(reader, "aiButton")
            tryVerify(() => fab.visible, 3000)
            mouseClick(fab)
            const page = host().chat
            tryVerify(() => page.opened, 3000)
            compare(child(page.contentItem, "aiReference").text, "John 3")
            settled(page, 1)
            mouseClick(child(page.contentItem, "aiBack"))
            tryVerify(() => !page.visible, 2000)

            mousePress(fab)
            wait(1000)
            mouseRelease(fab)
            const chats = host().chatList
            tryVerify(() => chats.opened, 3000, "a long press lists the conversations")
            const list = chats.list
            tryCompare(list, "count", 2)
            compare(list.itemAtIndex(0).title, "John 3", "newest first")
            compare(list.itemAtIndex(1).title, "John 3:16")

            // Opening one replaces the list by its conversation; restarting empties it.
            mouseClick(list.itemAtIndex(1))
            tryVerify(() => page.opened && !chats.visible, 3000)
            settled(page, 7)
            mouseClick(child(page.contentItem, "restartConversation"))
            settled(page, 1)
            verify(!bubbles(page)[0].reader, "a new explanation")

            mouseClick(child(page.contentItem, "viewAllChats"))
            tryVerify(() => chats.opened && !page.visible, 3000)
            tryCompare(list, "count", 2)
            // Swiping asks first: Cancel keeps the row.
            let row = list.itemAtIndex(0)
            mouseDrag(row, row.width - 20, row.height / 2, -row.width * 0.8, 0)
            tryVerify(() => chats.deleteDialog.opened, 2000, "Delete Chat")
            compare(chats.deleteDialog.title, "Delete Chat")
            mouseClick(findChild(chats.deleteDialog.footer, "confirmCancel"))
            tryVerify(() => !chats.deleteDialog.visible, 2000)
            compare(list.count, 2)
            for (const expected of [1, 0]) {
                // The row swiped before has slid back.
                wait(400)
                row = list.itemAtIndex(0)
                mouseDrag(row, row.width - 20, row.height / 2, -row.width * 0.8, 0)
                tryVerify(() => chats.deleteDialog.opened, 2000)
                mouseClick(findChild(chats.deleteDialog.footer, "confirmAccept"))
                tryCompare(list, "count", expected)
                tryCompare(child(reader, "snackbarTitle"), "text", "Deleted")
                compare(child(reader, "snackbarMessage").text, "Chat has been removed")
                tryVerify(() => !chats.deleteDialog.visible, 2000)
            }
            verify(child(chats.contentItem, "noConversations").visible)
            chats.close()
            tryVerify(() => !chats.visible, 2000)
        }
    }
}
