import QtQuick
import QtQuick.Controls
import QtTest
import Tessarine

// A launch over a spoiled data folder (the case is in storage.caseName):
// the reader always ends showing either the chapter or why it cannot, never
// a spinner without end, and nothing spoiled is overwritten.
Item {
    width: 900
    height: 760

    RouterView {
        id: router
        anchors.fill: parent
    }

    TestCase {
        name: "Storage"
        when: windowShown
        visible: true

        function findChild(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            const children = item.children || []
            for (let i = 0; i < children.length; ++i) {
                const found = findChild(children[i], name)
                if (found)
                    return found
            }
            return null
        }

        // Per case: does the chapter show, the snackbar title (or "" for
        // none), the words the unavailable message holds, what lies aside.
        readonly property var expectations: ({
            db_cut: { reads: true, notice: "Bible Database Replaced", aside: true },
            db_noise: { reads: true, notice: "Bible Database Replaced", aside: true },
            db_folder: { reads: true, notice: "Bible Database Replaced", aside: true },
            db_empty: { reads: true, notice: "" },
            db_wal_garbage: { reads: true, notice: "", aside: true },
            db_newer: { reads: false, says: "newer version of Tessarine", untouched: true },
            folder_readonly: { reads: true, notice: "Read-Only Storage", saveFails: true },
            disk_full: { reads: false, says: "The disk is full" },
            disk_filled: { reads: true, saveFails: true },
            box_cut: { reads: true, notice: "", aside: true },
            box_not_utf8: { reads: true, notice: "", aside: true },
            box_array: { reads: true, notice: "", aside: true },
            box_deep: { reads: true, notice: "", aside: true },
        })

        function test_theReaderShowsWhatItCan() {
            if (storage.skipReason !== "")
                skip(storage.skipReason)
            const expected = expectations[storage.caseName]
            verify(expected !== undefined, "a known case: " + storage.caseName)
            const screen = findChild(router.stack.currentItem, "bibleScreen")
            verify(screen, "the reader is on screen")
            const spinner = findChild(screen, "chapterSpinner")
            const message = findChild(screen, "unavailableMessage")

            if (expected.reads) {
                tryVerify(() => BibleScreenLogic.verses.length === 31, 60000, "Genesis 1 shows")
                if (expected.notice !== undefined)
                    compare(BibleScreenLogic.snackbarTitle, expected.notice)
                verify(!message.visible)
            } else {
                tryVerify(() => message.visible, 60000, "the reader says why there is no chapter")
                verify(message.text.indexOf(expected.says) >= 0, message.text)
                compare(BibleScreenLogic.verses.length, 0)
            }
            verify(!spinner.visible, "no spinner is left turning")
            if (expected.aside)
                verify(storage.spoiledFileKeptAside(), storage.entries().join(", "))
            if (expected.saveFails) {
                // A bookmark that cannot be written says so, and stays.
                BibleScreenLogic.onVerseTap(1)
                BibleScreenLogic.bookmarkSelection()
                tryCompare(BibleScreenLogic, "snackbarTitle", "Not Saved", 5000)
                compare(VerseActionProvider.actionCount, 1)
            }
            if (expected.untouched)
                verify(storage.spoiledFileUnchanged(), "the newer file is left as it was")
        }
    }
}
