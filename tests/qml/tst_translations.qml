// site: /variant/cut-download
import QtQuick
import QtQuick.Controls
import QtTest
import Tessarine

// Translations against the development site, as a reader handles them: the
// sheet the reader opens with "e", a download from the catalogue, choosing
// the primary translation, deleting one, and what failures look like.
Item {
    id: root
    width: 900
    height: 760

    BibleScreen {
        id: reader
        anchors.fill: parent
    }
    DownloadProgressDialog {
        id: downloadDialog
    }


    SignalSpy {
        id: openSpy
        target: TranslationDownloads
        signalName: "openChanged"
    }

    TestCase {
        name: "Translations"
        when: windowShown
        visible: true

        readonly property int kOpenTimeoutMs: 60000
        readonly property int kInstallTimeoutMs: 60000

        function child(item, name) {
            const found = findChild(item, name)
            verify(found !== null, "no item named " + name)
            return found
        }
        function sheet() { return child(reader, "primaryTranslationSheet") }
        function screen() { return sheet().screen }
        function row(listName, key) {
            const list = child(child(screen(), listName), "translationList")
            for (let i = 0; i < list.count; ++i) {
                list.positionViewAtIndex(i, ListView.Contain)
                const item = list.itemAtIndex(i)
                if (item && item.key === key)
                    return item
            }
            return null
        }
        function openSheet() {
            if (!sheet().opened) {
                reader.forceActiveFocus()
                keyClick(Qt.Key_E)
            }
            tryVerify(() => sheet().opened, 3000, "the translation sheet opens")
            tryVerify(() => !screen().logic.installedLoading && !screen().logic.availableLoading, 20000)
        }
        function showTab(index) {
            mouseClick(child(screen(), index === 0 ? "installedTab" : "availableTab"))
            tryCompare(screen(), "currentTab", index)
        }
        function dismissCelebration() {
            const overlay = OverlayHelper.current
            if (!overlay)
                return
            const awesome = findChild(overlay, "awesomeButton")
            tryVerify(() => awesome.enabled, 3000, "the card has come in")
            mouseClick(awesome)
            tryVerify(() => OverlayHelper.current === null, 5000, "Awesome! closes the celebration")
        }
        // The screen's own notice and the download dialog's short message.
        function notice(part) { return child(reader, part).text }
        function toast() { return downloadDialog.failure.toast.visible ? downloadDialog.failure.toast.contentItem.text : "" }
        function firstVerse() { return BibleScreenLogic.verses.length > 0 ? BibleScreenLogic.verses[0] : null }

        function initTestCase() {
            tryVerify(() => BibleScreenLogic.verses.length > 0, kOpenTimeoutMs, "Genesis 1 opens")
            // A first launch shows the tutorial after a moment; skip it.
            const tutorial = child(reader, "readerTutorial")
            tryVerify(() => tutorial.currentIndex === 0, 5000, "the tutorial starts")
            mouseClick(findChild(tutorial, "coachSkip"))
            tryVerify(() => tutorial.currentIndex < 0, 3000)
        }

        function test_1_eOpensTheSheetButNotInATextField() {
            compare(child(reader, "primaryTranslationButton").text, "KJV")
            openSheet()
            compare(child(screen(), "screenTitle").text, "Primary Translation")
            verify(!child(screen(), "backButton").visible, "no back button in the sheet")
            mouseClick(child(screen(), "searchToggle"))
            const field = child(screen(), "searchField")
            tryVerify(() => field.activeFocus, 2000)
            keyClick(Qt.Key_E)
            compare(field.text, "e", "typed into the field")
            verify(sheet().opened)
            // Nothing is named with "ezq".
            for (const c of "zq")
                keyClick(c)
            showTab(1)
            tryCompare(screen().logic.available, "count", 0)
            verify(!child(child(screen(), "availableList"), "emptyText").visible,
                   "a query that matches nothing is not an empty catalogue")
            mouseClick(child(screen(), "searchToggle"))
            tryCompare(screen().logic.available, "count", 6)
            sheet().close()
            tryVerify(() => !sheet().visible, 2000)
        }

        function test_2_installFromTheCatalogueAndRead() {
            openSheet()
            showTab(1)
            const web = row("availableList", "WEB")
            verify(web !== null, "WEB is listed")
            const statuses = []
            const seen = () => statuses.push(TranslationDownloads.status)
            TranslationDownloads.progressChanged.connect(seen)
            mouseClick(child(web, "rowDownload"))
            tryVerify(() => downloadDialog.opened, 3000, "the download dialog opens")
            compare(downloadDialog.title, "Downloading World English Bible")
            tryVerify(() => !TranslationDownloads.open, kInstallTimeoutMs, "the install ends")
            TranslationDownloads.progressChanged.disconnect(seen)
            tryVerify(() => !downloadDialog.visible, 3000, "the dialog has gone")
            compare(statuses[0], "Starting...")
            verify(statuses.some(s => /^Downloading\.\.\. \d+\.\d\d%$/.test(s)), "download percentages: " + statuses)
            verify(statuses.indexOf("Starting install...") > 0)
            compare(statuses[statuses.length - 1], "Installing... 31095/31095")
            tryVerify(() => notice("snackbarTitle") === "Awesome!", 10000)
            tryVerify(() => child(row("availableList", "WEB"), "rowInstalled").visible, 5000)

            showTab(0)
            tryVerify(() => row("installedList", "WEB") !== null, 5000, "WEB is listed as installed")
            mouseClick(row("installedList", "WEB"))
            tryVerify(() => !sheet().visible, 3000, "choosing closes the sheet")
            tryCompare(child(reader, "primaryTranslationButton"), "text", "WEB")
            tryVerify(() => firstVerse() && firstVerse().translation_key === "WEB", 5000)
            compare(BibleScreenLogic.currentBook, "Genesis")
            compare(BibleScreenLogic.currentChapter, 1)
            verify(firstVerse().text.indexOf("In the beginning, God created") === 0, firstVerse().text)
            tryVerify(() => OverlayHelper.current !== null && OverlayHelper.current.badgeId === "first_translation_change", 5000,
                      "the first change earns its badge")
            dismissCelebration()
        }

        function test_3_deleteAfterChoosingTheShippedText() {
            openSheet()
            showTab(0)
            verify(!row("installedList", "WEB").swipe.enabled, "the primary row cannot be swiped")
            mouseClick(row("installedList", "KJV"))
            tryVerify(() => firstVerse() && firstVerse().translation_key === "KJV", 5000, "the reader is back on KJV")
            compare(child(reader, "primaryTranslationButton").text, "KJV")
            dismissCelebration()

            openSheet()
            showTab(0)
            const web = row("installedList", "WEB")
            verify(web.swipe.enabled)
            verify(!row("installedList", "KJV").swipe.enabled, "the shipped row cannot be swiped")
            mouseDrag(web, web.width - 20, web.height / 2, -web.width + 40, 0)
            const dialog = child(screen(), "deleteDialog")
            tryVerify(() => dialog.opened, 3000, "the deletion is asked first")
            compare(child(dialog.contentItem, "confirmText").text,
                    "Are you sure you want to delete \"World English Bible\"? This cannot be undone.")
            mouseClick(child(dialog.footer, "confirmAccept"))
            tryVerify(() => notice("snackbarTitle") === "Translation deleted", 10000)
            tryVerify(() => row("installedList", "WEB") === null, 5000, "WEB is gone")
            compare(firstVerse().translation_key, "KJV")
            sheet().close()
            tryVerify(() => !sheet().visible, 2000)
        }

        function test_4_newerEntryAsksForAnUpdate() {
            openSheet()
            showTab(1)
            const next = row("availableList", "WEBNEXT")
            compare(child(next, "rowSubtitle").text, "Update required")
            verify(!child(next, "rowDownload").visible)
            mouseClick(next)
            const dialog = child(screen(), "updateDialog")
            tryVerify(() => dialog.opened, 3000)
            compare(dialog.title, "Update Required")
            compare(child(dialog.contentItem, "confirmText").text,
                    "This translation requires Tessarine version 99.0.0 or higher.\n\n"
                    + "Would you like to download the latest version?")
            mouseClick(child(dialog.footer, "confirmCancel"))
            tryVerify(() => !dialog.visible, 2000)
            sheet().close()
        }

        function test_5_cutDownloadFailsAndLeavesTheDatabase() {
            openSheet()
            showTab(1)
            const cut = row("availableList", "WEBCUT")
            verify(cut !== null)
            openSpy.clear()
            mouseClick(cut)
            tryVerify(() => openSpy.count === 2, kInstallTimeoutMs, "the dialog opened and closed")
            tryVerify(() => !downloadDialog.visible, kInstallTimeoutMs, "the failure closes the dialog")
            tryVerify(() => toast() === "Download failed: Please try again.", 5000)
            tryVerify(() => notice("snackbarTitle") === "Error"
                      && notice("snackbarMessage") === "Failed to download World English Bible (cut short)", 5000)
            verify(!child(row("availableList", "WEBCUT"), "rowInstalled").visible)
            showTab(0)
            verify(row("installedList", "WEBCUT") === null)
            compare(firstVerse().translation_key, "KJV")
            sheet().close()
        }
    }
}
