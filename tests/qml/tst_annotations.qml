import QtQuick
import QtQuick.Controls
import QtTest
import Tessarine

// The reader's annotations found again: verses highlighted, bookmarked and
// noted in the reader, then listed from the settings tiles, sorted,
// searched, tagged, filtered, deleted by a swipe, and opened in a reader
// of their own; and the note dialog's way to the notes list.
Item {
    id: root
    width: 900
    height: 760

    BibleScreen {
        id: reader
        anchors.fill: parent
    }
    SettingsScreen {
        id: settings
        anchors.fill: parent
        visible: false
    }

    TestCase {
        name: "Annotations"
        when: windowShown
        visible: true

        readonly property int kOpenTimeoutMs: 60000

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
        function tile(verse) {
            const list = child(reader, "verseList")
            list.positionViewAtIndex(verse - 1, ListView.Beginning)
            list.forceLayout()
            wait(20)
            const item = list.itemAtIndex(verse - 1)
            verify(item !== null, "verse " + verse + " is laid out")
            return item
        }
        function openAt(book, chapter) {
            BibleScreenLogic.openBookChapterVerse(book, chapter, 1, false)
            tryVerify(() => BibleScreenLogic.currentBook === book && BibleScreenLogic.currentChapter === chapter
                      && !BibleScreenLogic.isLoading, 5000)
            tryVerify(() => BibleScreenLogic.highlightedVerse === 0, 5000)
        }
        function dismissCelebration() {
            const overlay = OverlayHelper.current
            if (!overlay)
                return
            const awesome = findChild(overlay, "awesomeButton")
            tryVerify(() => awesome.enabled, 3000, "the card has come in")
            mouseClick(awesome)
            tryVerify(() => OverlayHelper.current === null, 5000)
        }
        // Selects one verse in the reader and runs a selection-sheet action.
        function act(book, chapter, verse, action) {
            openAt(book, chapter)
            const t = tile(verse)
            mouseClick(t, t.width / 2, 20)
            const sheet = child(reader, "selectionSheet")
            tryVerify(() => sheet.opened, 2000, "the selection sheet docks")
            mouseClick(child(reader, action))
        }
        function highlight(book, chapter, verse) {
            act(book, chapter, verse, "highlightAction")
            const picker = child(reader, "highlightPicker")
            tryVerify(() => picker.opened, 2000)
            mouseClick(inPopup(picker, "highlightOptionGreen"))
            tryVerify(() => !picker.visible, 2000)
            dismissCelebration()
        }
        // The annotations page opened from a settings tile.
        function openFromSettings(tileKey) {
            settings.visible = true
            mouseClick(settings.showTile(tileKey))
            const loader = child(settings, "annotationsLoader")
            tryVerify(() => loader.item !== null && loader.item.page.opened, 5000, tileKey + " opens")
            return loader.item.page
        }
        function closePage(page) {
            page.close()
            tryVerify(() => !page.visible, 2000)
            settings.visible = false
        }
        function references(page) {
            tryVerify(() => !page.logic.busy, 5000)
            const list = page.list
            const out = []
            for (let i = 0; i < list.count; ++i) {
                list.positionViewAtIndex(i, ListView.Contain)
                out.push(list.itemAtIndex(i).reference)
            }
            return out
        }
        function card(page, reference) {
            const list = page.list
            for (let i = 0; i < list.count; ++i) {
                list.positionViewAtIndex(i, ListView.Contain)
                const item = list.itemAtIndex(i)
                if (item.reference === reference)
                    return item
            }
            verify(false, "no card " + reference)
        }
        function type(field, text) {
            mouseClick(field)
            field.selectAll()
            keyClick(Qt.Key_Delete)
            for (const c of text)
                keyClick(c)
            compare(field.text, text)
        }

        function initTestCase() {
            tryVerify(() => BibleScreenLogic.verses.length === 31, kOpenTimeoutMs, "Genesis 1 opens")
            const tutorial = child(reader, "readerTutorial")
            tryVerify(() => tutorial.currentIndex === 0, 5000, "the tutorial starts")
            mouseClick(findChild(tutorial, "coachSkip"))
            tryVerify(() => !child(reader, "tutorialLayer").visible, 2000, "the tutorial is gone")
            // Three highlights, the second in John: newest first is not Bible order.
            highlight("Genesis", 1, 3)
            highlight("John", 1, 1)
            highlight("Genesis", 1, 1)
        }

        function test_a_highlightsListNewestFirstSortAndSearch() {
            const page = openFromSettings("highlights")
            compare(references(page), ["Genesis 1:1 (KJV)", "John 1:1 (KJV)", "Genesis 1:3 (KJV)"])
            const field = child(page.contentItem, "annotationsSearch")
            compare(field.placeholderText, "Search 3 highlights")

            mouseClick(child(page.contentItem, "sortButton"))
            const menu = child(page.contentItem, "sortMenu")
            tryVerify(() => menu.opened, 2000)
            mouseClick(child(menu.contentItem, "sort_By reference"))
            tryCompare(page.logic, "sort", "By reference")
            compare(references(page), ["Genesis 1:1 (KJV)", "Genesis 1:3 (KJV)", "John 1:1 (KJV)"])

            // A word of the verse, as the reader sees it.
            type(field, "light")
            tryCompare(page.list, "count", 1)
            compare(references(page), ["Genesis 1:3 (KJV)"])
            compare(field.placeholderText, "Search 1 highlight")
            type(field, "xyzzy")
            tryCompare(page.list, "count", 0)
            compare(child(page.contentItem, "emptyTitle").text, "No Highlights Yet")
            verify(child(page.contentItem, "emptyState").visible)
            mouseClick(child(page.contentItem, "clearSearch"))
            tryCompare(page.list, "count", 3)
            closePage(page)
        }

        function test_b_tagAddedThroughThePickerFiltersAndCannotBeRemovedInUse() {
            const page = openFromSettings("highlights")
            mouseClick(card(page, "Genesis 1:3 (KJV)"))
            const detail = page.detailSheet
            tryVerify(() => detail.opened, 2000, "the detail sheet opens")
            compare(inPopup(detail, "detailReference").text, "Genesis 1:3 (KJV)")

            mouseClick(inPopup(detail, "detailTagButton"))
            const picker = detail.tagPicker
            tryVerify(() => picker.opened, 2000, "the tag picker opens")
            verify(!inPopup(picker, "addTagsButton").visible, "no add button while nothing is selected")
            for (const c of " Morning ")
                keyClick(c)
            const create = inPopup(picker, "createTagRow")
            tryVerify(() => create.visible, 2000)
            mouseClick(create)
            compare(picker.field.text, "")
            const add = inPopup(picker, "addTagsButton")
            compare(add.text, "Add 1 Tag")
            mouseClick(add)
            tryVerify(() => !picker.visible && !detail.visible, 2000, "picker and sheet close")
            tryVerify(() => card(page, "Genesis 1:3 (KJV)").tags.length === 1)
            compare(card(page, "Genesis 1:3 (KJV)").tags[0], "Morning")

            // The row's chip filters the list to its tag, and again shows all.
            mouseClick(child(card(page, "Genesis 1:3 (KJV)"), "tagChip_Morning"))
            tryCompare(page.list, "count", 1)
            compare(page.logic.tagFilter, "Morning")
            mouseClick(child(card(page, "Genesis 1:3 (KJV)"), "tagChip_Morning"))
            tryCompare(page.list, "count", 3)

            // Another record's picker offers the tag, but it is in use.
            mouseClick(card(page, "Genesis 1:1 (KJV)"))
            tryVerify(() => detail.opened, 2000)
            mouseClick(inPopup(detail, "detailTagButton"))
            tryVerify(() => picker.opened, 2000)
            const row = inPopup(picker, "tagChoices")
            tryCompare(row, "count", 1)
            mouseClick(child(row, "deleteTag_Morning"))
            tryVerify(() => picker.cannotRemoveDialog.opened, 2000, "Cannot Remove Tag")
            compare(picker.cannotRemoveDialog.title, "Cannot Remove Tag")
            mouseClick(inPopup(picker.cannotRemoveDialog, "cannotRemoveOk"))
            tryVerify(() => !picker.cannotRemoveDialog.visible, 2000)
            verify(picker.opened, "the picker stays")
            picker.close()
            tryVerify(() => !picker.visible && detail.visible, 2000)
            detail.close()
            tryVerify(() => !detail.visible, 2000)
            compare(card(page, "Genesis 1:3 (KJV)").tags[0], "Morning", "nothing changed")
            closePage(page)
        }

        function test_c_swipingAHighlightAwayClearsTheReadersTile() {
            const page = openFromSettings("highlights")
            const row = card(page, "John 1:1 (KJV)")
            mouseDrag(row, row.width - 20, row.height / 2, -row.width * 0.8, 0)
            const dialog = page.deleteDialog
            tryVerify(() => dialog.opened, 2000, "Delete item?")
            compare(dialog.title, "Delete item?")
            compare(inPopup(dialog, "confirmText").text, "This will be removed permanently.")
            mouseClick(inPopup(dialog, "confirmAccept"))
            tryCompare(page.list, "count", 2)
            compare(references(page), ["Genesis 1:1 (KJV)", "Genesis 1:3 (KJV)"])
            closePage(page)
            openAt("John", 1)
            compare(tile(1).highlightColor, "")
        }

        function test_d_bookmarkOpensItsPassageInAReaderOfItsOwn() {
            act("Psalms", 23, 4, "bookmarkAction")
            dismissCelebration()
            openAt("Genesis", 1)
            const page = openFromSettings("bookmarks")
            compare(references(page), ["Psalms 23:4 (KJV)"])
            mouseClick(child(card(page, "Psalms 23:4 (KJV)"), "openPassage"))
            const sheet = page.readerSheet
            tryVerify(() => sheet.opened && sheet.list !== null, 3000, "the passage opens")
            tryVerify(() => sheet.reader.currentBook === "Psalms" && sheet.reader.currentChapter === 23
                      && sheet.reader.verses.length === 6, 5000)
            const heading = child(sheet.list, "chapterTitle")
            compare(heading.text, "Chapter 23")
            compare(BibleScreenLogic.currentBook, "Genesis", "the reader stays where it was")
            mouseClick(inPopup(sheet, "embeddedReaderHandle"))
            tryVerify(() => !sheet.visible && sheet.reader === null, 2000, "the handle closes it")
            closePage(page)
        }

        function test_e_theNoteDialogsTagButtonOpensTheNotesList() {
            act("Genesis", 1, 10, "noteAction")
            const dialog = child(reader, "noteDialog")
            tryVerify(() => dialog.opened, 2000)
            for (const c of "Dry land")
                keyClick(c)
            mouseClick(child(reader, "noteSave"))
            tryVerify(() => !dialog.visible, 2000)
            dismissCelebration()
            const marker = findChild(tile(10), "noteMarker")
            tryVerify(() => marker.visible, 2000)
            mouseClick(marker)
            const view = child(reader, "viewNoteDialog")
            tryVerify(() => view.opened, 2000)
            mouseClick(child(reader, "viewNoteTagButton"))
            const holder = child(reader, "readerAnnotations")
            tryVerify(() => holder.popup !== null && holder.popup.opened, 5000, "the notes list opens")
            const page = holder.popup
            compare(page.tab, "note")
            tryCompare(child(reader, "snackbarTitle"), "text", "Add a Tag")
            compare(child(reader, "snackbarMessage").text, "Select a note to add a tag to it.")
            compare(references(page), ["Genesis 1:10 (KJV)"])
            verify(view.visible, "the note dialog stays open beneath")
            page.close()
            tryVerify(() => !page.visible, 2000)
            view.close()
        }
    }
}
