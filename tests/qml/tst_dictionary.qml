import QtQuick
import QtQuick.Controls
import QtTest
import Tessarine

// The dictionary as a reader uses it over the shipped lexicon: searching by
// code, by a word typed without its accents and by a Hebrew code, paging
// with See More, following a code from one entry's sheet to the next, and
// a search that finds nothing.
Item {
    id: root
    width: 900
    height: 760

    DictionaryScreen {
        id: page
    }

    Snackbar {
        id: snackbar
        host: root
    }

    TestCase {
        name: "Dictionary"
        when: windowShown
        visible: true

        readonly property int kLoadTimeoutMs: 30000

        function child(item, name) {
            const found = findChild(item, name)
            verify(found !== null, "no item named " + name)
            return found
        }
        function screen() { return page.contentItem }
        function field() { return child(screen(), "dictionarySearch") }
        function list(tab) { return child(child(screen(), tab + "List"), "entryList") }
        function emptyText(tab) { return child(child(screen(), tab + "List"), "emptyText") }
        function showTab(tab) {
            mouseClick(child(screen(), tab + "Tab"))
            tryVerify(() => list(tab).parent.visible, 2000, tab + " tab shows")
        }
        // Types text into the search field as the reader does, after
        // clearing what was there, and waits for the tabs to follow it.
        // Key clicks carry Latin-1 only: other text is committed whole, as
        // an input method would.
        function search(text) {
            const f = field()
            if (f.text === text)
                return
            mouseClick(f)
            const typed = /^[ -~]*$/.test(text)
            const steps = [() => { f.selectAll(); keyClick(Qt.Key_Delete) }]
            if (typed) {
                for (const c of text)
                    steps.push(() => keyClick(c))
            } else {
                steps.push(() => { f.text = text })
            }
            // Only the pass for the last change can land after it: the
            // older ones are dropped.
            let applied = 0
            steps.forEach((step, i) => {
                if (i === steps.length - 1)
                    applied = filterSpy.count
                step()
            })
            compare(f.text, text)
            compare(page.logic.query, text.toLowerCase())
            tryVerify(() => filterSpy.count > applied, 5000, "the tabs follow " + text)
        }
        function rowIn(tab, strongs) {
            const view = list(tab)
            for (let i = 0; i < view.count; ++i) {
                view.positionViewAtIndex(i, ListView.Contain)
                const item = view.itemAtIndex(i)
                if (item && item.strongs === strongs)
                    return item
            }
            return null
        }
        function sheetText(name) { return child(page.sheet.contentItem, name).text }
        // Clicks the first spot of a rich text that is the given link.
        function clickLink(textItem, link) {
            for (let y = 2; y < textItem.height; y += 4) {
                for (let x = 2; x < textItem.width; x += 4) {
                    if (textItem.linkAt(x, y) === link) {
                        mouseClick(textItem, x, y)
                        return
                    }
                }
            }
            verify(false, "no link " + link + " in " + textItem.text)
        }

        SignalSpy {
            id: filterSpy
            target: page.logic
            signalName: "filterApplied"
        }

        function initTestCase() {
            page.open()
            tryVerify(() => page.opened, 3000, "the page opens")
            tryVerify(() => !page.logic.loading, kLoadTimeoutMs, "the lexicon loads")
            verify(!child(screen(), "loadingLayer").visible)
            compare(field().placeholderText, "Search Strong’s, word, or gloss...")
            compare(child(screen(), "hebrewTab").text, "Hebrew / Aramaic")
            compare(child(screen(), "greekTab").text, "Greek")
            compare(list("hebrew").count, 20)
            compare(list("greek").count, 20)
        }

        function cleanup() {
            page.sheet.close()
            tryVerify(() => !page.sheet.visible, 2000)
        }

        function test_codeFindsTheGreekEntry() {
            search("g26")
            showTab("greek")
            const row = rowIn("greek", "G26")
            verify(row !== null, "G26 is listed for g26")
            compare(child(row, "rowTitle").text, "G26  •  ἀγάπη")
            compare(child(row, "rowLanguage").text, "Greek")
            verify(child(row, "rowGloss").text.indexOf("love") === 0)
            compare(page.logic.hebrew.filteredCount, 0, "no Hebrew entry holds g26")
        }

        function test_wordWithoutAccentsFindsTheEntry() {
            search("agape")
            showTab("greek")
            verify(rowIn("greek", "G26") !== null, "agape finds agápē")
            search("AGÁPĒ")
            verify(rowIn("greek", "G26") !== null, "the accented form, in capitals, too")
        }

        function test_hebrewCodeInTheHebrewTab() {
            search("H430")
            showTab("hebrew")
            const row = rowIn("hebrew", "H430")
            verify(row !== null, "H430 is listed")
            compare(child(row, "rowLanguage").text, "Hebrew")
            compare(page.logic.greek.filteredCount, 0)
        }

        function test_seeMoreShowsTwentyMore() {
            search("g26")
            showTab("greek")
            const view = list("greek")
            verify(page.logic.greek.filteredCount > 40, "enough matches to page through")
            compare(view.count, 20)
            view.positionViewAtEnd()
            const more = child(view.footerItem, "seeMore")
            tryVerify(() => more.visible, 2000)
            mouseClick(more)
            tryCompare(view, "count", 40)
            verify(page.logic.greek.hasMore)
        }

        function test_seeMoreStopsAtTheLastMatch() {
            search("agápē")
            showTab("greek")
            const view = list("greek")
            verify(view.count > 0 && view.count < 20)
            compare(view.footerItem.height, 0)
            verify(!child(view.footerItem, "seeMore").visible, "nothing more to see")
        }

        function test_aCodeInTheSheetOpensItsEntry() {
            search("agape")
            showTab("greek")
            mouseClick(rowIn("greek", "G26"))
            tryVerify(() => page.sheet.opened, 3000, "the sheet opens")
            compare(sheetText("sheetWord"), "ἀγάπη")
            compare(sheetText("sheetShortGloss"), "love")
            compare(sheetText("sheetCode"), "G26")
            compare(sheetText("sheetLanguage"), "GREEK")
            compare(child(page.sheet.contentItem, "sheetWord").font.family, FontProvider.fontFamily)

            const root = child(page.sheet.contentItem, "section_Root")
            const flick = child(page.sheet.contentItem, "dictionarySheetFlick")
            flick.contentY = Math.max(0, Math.min(root.y, flick.contentHeight - flick.height))
            wait(50)
            const rootText = child(root, "sectionText")
            verify(rootText.text.indexOf("strongs:G25") >= 0, rootText.text)
            clickLink(rootText, "strongs:G25")
            tryVerify(() => page.sheet.opened && sheetText("sheetCode") === "G25", 3000,
                      "the sheet reopens on G25")
            compare(sheetText("sheetWord"), "ἀγαπάω")
            compare(flick.contentY, 0, "the new entry starts at its top")
        }

        function test_nothingFoundShowsTheText() {
            search("qqzzqq")
            for (const tab of ["hebrew", "greek"]) {
                showTab(tab)
                tryVerify(() => emptyText(tab).visible, 2000)
                compare(emptyText(tab).text, "No results found.\nTry switching tabs or adjusting your search.")
                verify(!list(tab).visible)
            }
            search("")
            verify(!emptyText("greek").visible)
            compare(list("greek").count, 20)
        }

        function test_zBackClosesTheSnackbarAndThePage() {
            page.snackbar = snackbar
            snackbar.show("Saved", "A message over the page")
            tryVerify(() => snackbar.showing, 2000)
            mouseClick(child(screen(), "backButton"))
            tryVerify(() => !snackbar.showing && !page.visible, 2000)
        }
    }
}
