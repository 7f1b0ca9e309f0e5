import QtQuick
import QtTest
import Tessarine

Item {
    id: root
    width: 800
    height: 600

    ReaderScreen {
        id: screen
        anchors.fill: parent
    }

    TestCase {
        name: "Reader"
        when: windowShown
        visible: true

        // The database is created from the shipped text on first launch.
        readonly property int kOpenTimeoutMs: 60000

        function title() { return findChild(screen, "chapterTitle") }
        function verseList() { return findChild(screen, "verseList") }

        function firstVerseBody() {
            const list = verseList()
            list.positionViewAtBeginning()
            list.forceLayout()
            return findChild(list.itemAtIndex(0), "verseBody")
        }

        function initTestCase() {
            tryCompare(title(), "text", "Genesis 1", kOpenTimeoutMs)
        }

        function test_freshFolderOpensOnGenesisOne() {
            compare(title().text, "Genesis 1")
            tryVerify(() => verseList().count === 31, 5000, "Genesis 1 has 31 verses")
            const body = firstVerseBody()
            verify(body !== null)
            verify(body.text.indexOf("In the beginning") >= 0, body.text)
        }

        function test_chapterButtonsMoveThroughTheBook() {
            mouseClick(findChild(screen, "nextChapterButton"))
            tryCompare(title(), "text", "Genesis 2")
            tryVerify(() => verseList().count === 25, 5000, "Genesis 2 has 25 verses")
            verify(firstVerseBody().text.indexOf("Thus the heavens") >= 0)

            mouseClick(findChild(screen, "previousChapterButton"))
            tryCompare(title(), "text", "Genesis 1")
            // Before the first chapter there is nothing: the title stays put.
            mouseClick(findChild(screen, "previousChapterButton"))
            wait(50)
            compare(title().text, "Genesis 1")
        }

        function test_scrollingReportsTheTopVerse() {
            tryVerify(() => verseList().count > 20, 5000)
            verseList().positionViewAtIndex(12, ListView.Beginning)
            tryVerify(() => BibleScreenLogic.getFirstVisibleVerseIndex() === 12, 2000,
                      "row 12 is reported as the top verse")
            verseList().positionViewAtBeginning()
            tryVerify(() => BibleScreenLogic.getFirstVisibleVerseIndex() === 0, 2000,
                      "row 0 is reported as the top verse")
        }

        function test_studyModeLinksTagsToTheLexicon() {
            const studySwitch = findChild(screen, "studyModeSwitch")
            compare(studySwitch.checked, false)
            verify(firstVerseBody().text.indexOf("strongs:") < 0, "reading mode shows no links")

            mouseClick(studySwitch)
            tryCompare(studySwitch, "checked", true)
            tryVerify(() => firstVerseBody().text.indexOf("strongs:") >= 0, 5000, "study mode links the tags")

            // Tapping a tag shows its lexicon entry.
            const body = firstVerseBody()
            const y = body.height / 2
            let x = 0
            while (x < body.width && body.linkAt(x, y) !== "strongs:H7225")
                x += 2
            verify(x < body.width, "the first tag is a link on the first line")
            const label = findChild(screen, "messageLabel")
            tryVerify(() => {
                mouseClick(body, x + 2, y)
                return label.text.indexOf("H7225") === 0
            }, 10000, "the lexicon entry of H7225 is shown once the lexicon is loaded")
            tryVerify(() => findChild(screen, "messagePopup").opened, 5000, "the entry pops up")

            mouseClick(studySwitch)
            tryCompare(studySwitch, "checked", false)
            tryVerify(() => firstVerseBody().text.indexOf("strongs:") < 0, 5000)
        }
    }
}
