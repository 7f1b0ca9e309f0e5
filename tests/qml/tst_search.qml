import QtQuick
import QtQuick.Controls
import QtTest
import Tessarine

// The verse search as a reader uses it from the reader: the control bar's
// button, the results in Bible order with the words marked, the book
// filter, and a card taking the reader to its verse.
Item {
    id: root
    width: 900
    height: 760

    BibleScreen {
        id: reader
        anchors.fill: parent
    }

    TestCase {
        name: "Search"
        when: windowShown
        visible: true

        readonly property string mark: "<span style=\"background-color:"

        function child(item, name) {
            const found = findChild(item, name)
            verify(found !== null, "no item named " + name)
            return found
        }
        function page() { return child(reader, "searchPage") }
        function inPage(name) { return child(page().contentItem, name) }
        function logic() { return page().logic }
        function dismissCelebration() {
            const overlay = OverlayHelper.current
            if (!overlay)
                return
            const awesome = findChild(overlay, "awesomeButton")
            tryVerify(() => awesome.enabled, 3000, "the card has come in")
            mouseClick(awesome)
            tryVerify(() => OverlayHelper.current === null, 5000, "Awesome! closes the celebration")
        }
        function search(text) {
            const field = inPage("searchField")
            field.forceActiveFocus()
            field.selectAll()
            keyClick(Qt.Key_Delete)
            for (const c of text)
                keyClick(c)
            keyClick(Qt.Key_Return)
            tryVerify(() => !logic().loading && logic().lastQuery === text.trim(), 20000, "the search for " + text)
        }
        function rows() {
            const out = []
            for (let i = 0; i < logic().results.count; ++i)
                out.push(logic().results.get(i))
            return out
        }

        function initTestCase() {
            tryVerify(() => BibleScreenLogic.verses.length === 31, 60000, "Genesis 1 opens")
            const tutorial = child(reader, "readerTutorial")
            tryVerify(() => tutorial.currentIndex === 0, 5000, "the tutorial starts")
            mouseClick(findChild(tutorial, "coachSkip"))
            tryVerify(() => tutorial.currentIndex < 0, 3000)
        }

        function test_1_loveInBibleOrderAndTheFirstSearchCelebrated() {
            const button = child(reader, "searchButton")
            compare(button.ToolTip.text, "Search Scriptures")
            mouseClick(button)
            tryVerify(() => page().opened, 3000, "the search opens")
            verify(!KeyboardShortcuts.screenActive, "the reader's keys rest while the search is open")
            compare(inPage("searchPrompt").text, "Enter a search term above")

            search("love")
            tryVerify(() => OverlayHelper.current !== null, 5000, "the first search earns its badge")
            tryCompare(findChild(OverlayHelper.current, "celebrationTitle"), "text", "SEEKER")
            dismissCelebration()
            compare(logic().results.count, 547)
            compare(inPage("resultsHeader").text, "547 results found for \"love\"")
            const all = rows()
            compare(all[0].reference, "Genesis 22:2")
            compare(all[546].reference, "Revelation of John 22:15")
            const books = BibleScreenLogic.books
            for (let i = 1; i < all.length; ++i) {
                const a = books.indexOf(all[i - 1].book), b = books.indexOf(all[i].book)
                verify(a < b || (a === b && (all[i - 1].chapter < all[i].chapter
                                             || (all[i - 1].chapter === all[i].chapter && all[i - 1].verse < all[i].verse))),
                       "in Bible order at " + all[i].reference)
            }
            // The first card as drawn.
            const card = findChild(inPage("searchResults"), "resultCard_Genesis 22:2")
            verify(card !== null)
            verify(child(card, "resultText").text.indexOf(mark) >= 0)

            search("love")
            compare(OverlayHelper.current, null, "celebrated once")
        }

        function test_2_everyCaseAndPhrasesAreMarked() {
            search("LORD")
            const texts = rows().map(r => r.text)
            for (const form of ["LORD", "Lord", "lord"])
                verify(texts.some(t => t.indexOf(mark) >= 0 && new RegExp("\">" + form + "</span>").test(t)),
                       form + " is marked")

            search("God so loved")
            compare(rows()[0].reference, "John 3:16")
            verify(new RegExp("\">God so loved</span>").test(rows()[0].text))

            search("word is a lamp")
            compare(inPage("resultsHeader").text, "1 result found for \"word is a lamp\"")
            const lamp = rows()[0].text
            verify(/">word <\/span><i><span[^>]*>is<\/span><\/i><span[^>]*> a lamp<\/span>/.test(lamp), lamp)

            search("{G25}")
            compare(logic().results.count, 109)
            verify(rows().every(r => r.text.indexOf(mark) < 0), "a tag's number is never shown")
        }

        function test_3_theBookFilter() {
            search("love")
            compare(inPage("searchFilterButton").text, "Filter")
            mouseClick(inPage("searchFilterButton"))
            const sheet = child(page().contentItem, "bookFilterSheet")
            tryVerify(() => sheet.opened, 3000)
            const field = child(sheet.contentItem, "filterSearch")
            field.forceActiveFocus()
            for (const c of "joh")
                keyClick(c)
            tryCompare(child(sheet.contentItem, "filterList"), "count", 1)
            mouseClick(child(sheet.contentItem, "filterRow_John"))
            tryVerify(() => !sheet.visible, 3000)
            compare(inPage("searchFilterButton").text, "John")
            compare(logic().results.count, 39)
            verify(rows().every(r => r.book === "John"))

            // A book without hits.
            logic().chooseFilter("Obadiah")
            tryVerify(() => inPage("noResults").visible, 2000)
            verify(inPage("tryAnotherTranslation").visible)
            logic().chooseFilter("All Books")
            compare(inPage("searchFilterButton").text, "All Books")
            compare(logic().results.count, 547)
        }

        function test_4_aCardOpensTheReaderAtItsVerse() {
            search("word is a lamp")
            const list = inPage("searchResults")
            let card = null
            tryVerify(() => (card = findChild(list, "resultCard_Psalms 119:105")) !== null, 3000)
            mouseClick(card)
            tryVerify(() => !page().visible, 3000, "the search closes")
            tryCompare(BibleScreenLogic, "currentBook", "Psalms")
            compare(BibleScreenLogic.currentChapter, 119)
            tryCompare(BibleScreenLogic, "highlightedVerse", 105)
            const verseList = child(reader, "verseList")
            const row = verseList.model.indexOfVerse(105)
            tryVerify(() => {
                const tile = verseList.itemAtIndex(row)
                return tile !== null && tile.y >= verseList.contentY - 1 && tile.y < verseList.contentY + verseList.height
            }, 3000, "the verse is in view")
            verify(KeyboardShortcuts.screenActive)
        }
    }
}
