import QtQuick
import QtQuick.Controls
import QtTest
import Tessarine

// A downloaded translation is outside text: markup in its book names and
// verses must show as the characters they are, style nothing, link nowhere
// and fetch nothing.
Item {
    id: root
    width: 900
    height: 760

    BibleScreen {
        id: screen
        anchors.fill: parent
    }

    TestCase {
        name: "OutsideText"
        when: windowShown
        visible: true

        // Every text item under item (popups' contents included) whose text
        // holds needle.
        function textsHolding(item, needle, out) {
            if (!item)
                return out
            if (typeof item.text === "string" && item.text.toLowerCase().indexOf(needle) >= 0 && item.textFormat !== undefined)
                out.push(item)
            let contentIsChild = false
            const kids = item.children
            for (let i = 0; kids && i < kids.length; ++i) {
                contentIsChild = contentIsChild || kids[i] === item.contentItem
                textsHolding(kids[i], needle, out)
            }
            // A popup's content lives in the window's overlay, not under it.
            if (item.contentItem && item.contentItem !== item && !contentIsChild)
                textsHolding(item.contentItem, needle, out)
            return out
        }
        function everyTextIsPlain(needle) {
            const found = textsHolding(root, needle, []).concat(textsHolding(root.Window.contentItem, needle, []))
            for (const t of found)
                compare(t.textFormat, Text.PlainText, "\"" + t.text + "\" in " + t + " is shown as plain text")
            return found.length
        }

        function test_markupInADownloadedTranslationIsShownAsText() {
            tryVerify(() => BibleScreenLogic.verses.length === 31, 60000, "Genesis 1 shows")
            const port = testFiles.listen()
            verify(port > 0)
            const pixel = "http://127.0.0.1:" + port + "/pixel.png"
            const book = "<b>Bold</b><img src=\"" + pixel + "\"><a href=\"http://127.0.0.1:" + port + "/phish\">Book</a>"
            verify(testFiles.installTranslation("HOSTILE", "Hostile <i>Version</i>", book,
                                                ["In <b>the</b> beginning <img src=\"" + pixel + "\">",
                                                 "<a href=\"http://127.0.0.1:" + port + "/phish\">Click</a>"]))
            BibleScreenLogic.reloadCurrentChapter()
            tryCompare(BibleScreenLogic, "currentBook", book, 5000)
            tryVerify(() => BibleScreenLogic.verses.length === 2, 5000, "the hostile chapter shows")

            // The header chip and the chapter heading.
            verify(everyTextIsPlain("<img") >= 2, "the book name is on screen")

            // The verse text: its markup arrives escaped inside rich text.
            const list = findChild(screen, "verseList")
            list.forceLayout()
            const first = findChild(list.itemAtIndex(0), "verseBody")
            verify(first !== null, "the first verse is laid out")
            verify(first.text.indexOf("&lt;img") >= 0, first.text)
            verify(first.text.indexOf("<img") < 0, first.text)

            // The selection sheet and the book picker.
            mouseClick(list.itemAtIndex(0), 200, 20)
            tryVerify(() => findChild(screen, "selectionSheet").opened, 2000)
            keyClick(Qt.Key_Escape)
            keyClick(Qt.Key_A)
            const picker = findChild(screen, "passagePicker")
            tryVerify(() => picker.opened, 2000)
            tryVerify(() => picker.cards.some(card => card.name === book), 2000, "the picker lists the book")
            wait(200)
            verify(everyTextIsPlain("<img") >= 3, "the picker's card is on screen too")
            keyClick(Qt.Key_Escape)

            // Rich text would have asked for the image by now.
            wait(500)
            compare(testFiles.connectionCount(), 0, "nothing fetched the image")
        }
    }
}
