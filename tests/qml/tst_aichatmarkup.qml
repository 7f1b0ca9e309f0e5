// site: /variant/markup-answers
import QtQuick
import QtQuick.Controls
import QtTest
import Tessarine

// An answer holding HTML is shown as the characters it is made of: nothing
// is loaded, linked or set in bold by it.
Item {
    id: root
    width: 900
    height: 760

    BibleScreen {
        id: reader
        anchors.fill: parent
    }

    TestCase {
        name: "AiChatMarkup"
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
            const content = bubble(page, 0).content
            verify(content.startsWith("<img src="), content)
            const shown = bubbleText(page, 0)
            verify(shown.startsWith("&lt;img src=&quot;http://127.0.0.1:9/x.png&quot;&gt; &lt;a href="), shown)
            verify(shown.indexOf("<img") < 0 && shown.indexOf("<a ") < 0 && shown.indexOf("<b>tag") < 0, shown)
            verify(shown.indexOf("&lt;b&gt;tag&lt;/b&gt;") >= 0, shown)
            // The answer's own bold run is still bold.
            verify(shown.indexOf("<b>Genesis 1</b>") >= 0, shown)
        }
    }
}
