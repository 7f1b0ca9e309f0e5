import QtQuick
import QtQuick.Controls
import QtTest
import Tessarine

// The AI assistant with nothing listening on its port: the error text stands
// in the conversation in place of an answer, and the conversation stays usable.
Item {
    id: root
    width: 900
    height: 760

    BibleScreen {
        id: reader
        anchors.fill: parent
    }

    TestCase {
        name: "AiChatUnreachable"
        when: windowShown
        visible: true

        function child(item, name) {
            const found = findChild(item, name)
            verify(found !== null, "no item named " + name)
            return found
        }
        function settled(page, count) {
            tryVerify(() => page.logic.initialised && !page.logic.isLoading && page.list.view.count === count, 20000,
                      count + " bubbles")
        }
        function bubble(page, row) {
            page.list.view.positionViewAtIndex(row, ListView.Contain)
            page.list.view.forceLayout()
            const item = page.list.view.itemAtIndex(row)
            verify(item !== null, "bubble " + row + " is laid out")
            return item
        }
        function bubbleText(page, row) {
            page.list.view.positionViewAtIndex(row, ListView.Contain)
            return findChild(page.list.view.itemAtIndex(row), "bubbleText").text
        }

        function initTestCase() {
            tryVerify(() => BibleScreenLogic.verses.length === 31, 60000, "Genesis 1 opens")
            const tutorial = child(reader, "readerTutorial")
            tryVerify(() => tutorial.currentIndex === 0, 5000)
            mouseClick(findChild(tutorial, "coachSkip"))
            tryVerify(() => !child(reader, "tutorialLayer").visible, 2000)
        }

        function test_theChaptersConversation() {
            const fab = child(reader, "aiButton")
            tryVerify(() => fab.visible, 3000)
            mouseClick(fab)
            const loader = child(reader, "aiLoader")
            tryVerify(() => loader.item !== null && loader.item.chat.opened, 3000, "the AI screen opens")
            const page = loader.item.chat
            settled(page, 1)
            compare(bubble(page, 0).content, "⚠️ Error connecting to AI service.")
            compare(bubbleText(page, 0), "⚠️ Error connecting to AI service.")
            // The question stays in the conversation and is answered the same way.
            page.field.text = "Are you there?"
            mouseClick(child(page.contentItem, "aiSend"))
            settled(page, 3)
            compare(bubble(page, 1).content, "Are you there?")
            compare(bubble(page, 2).content, "⚠️ Error connecting to AI service.")
            verify(page.opened, "no dialog of its own; the screen stays")
        }
    }
}
