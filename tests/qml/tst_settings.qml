import QtCore
import QtQuick
import QtQuick.Controls
import QtTest
import Tessarine

// The settings tab: its tiles, the font picker, and backup and restore
// through real files, answered as a reader answers the dialogs.
Item {
    width: 900
    height: 760

    SettingsScreen {
        id: settings
        anchors.fill: parent
    }

    SignalSpy {
        id: notices
        target: BackupController
        signalName: "notice"
    }
    SignalSpy {
        id: updateNotices
        target: UpdateService
        signalName: "notice"
    }
    SignalSpy {
        id: checks
        target: UpdateService
        signalName: "checkingChanged"
    }

    TestCase {
        name: "Settings"
        when: windowShown
        visible: true

        readonly property string folder: StandardPaths.writableLocation(StandardPaths.TempLocation)
        readonly property string stamp: "tessarine-settings-" + Date.now() + "-"

        function child(name) {
            const found = findChild(settings, name)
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
        // The tile on show. A changed subtitle rebuilds the tiles, and the
        // new ones sit stacked at the grid's corner until its next layout:
        // lay them out before aiming at one.
        function tile(key) {
            const found = settings.showTile(key)
            verify(found !== null, "no tile " + key)
            return found
        }
        function subtitle(key) { return findChild(tile(key), "tileSubtitle").text }
        function fileUrl(name) { return folder + "/" + stamp + name }
        function snackbarShows(title, message) {
            tryVerify(() => child("snackbar").visible && child("snackbarTitle").text === title
                      && child("snackbarMessage").text === message, 10000, "the notice " + title + ": " + message)
        }
        function typeInto(field, text) {
            field.forceActiveFocus()
            for (const c of text)
                keyClick(c)
        }

        function exportBackup(name, password) {
            notices.clear()
            dialogsGone()
            mouseClick(tile("data"))
            const manage = child("manageDataDialog")
            tryVerify(() => manage.opened, 2000)
            mouseClick(inPopup(manage, "manageExport"))
            const dialog = child("exportPasswordDialog")
            tryVerify(() => dialog.opened, 2000)
            if (password !== undefined)
                typeInto(inPopup(dialog, "exportPassword"), password)
            mouseClick(inPopup(dialog, "exportConfirm"))
            tryVerify(() => !dialog.visible, 2000)
            // The platform's save dialog has no window offscreen; answer
            // it as its accepted() handler does.
            settings.exportChosen(fileUrl(name))
            tryVerify(() => notices.count === 1, 10000, "the export reports")
        }
        // A closing dialog still takes clicks while it fades out.
        function dialogsGone() {
            const names = ["manageDataDialog", "exportPasswordDialog", "confirmImportDialog", "importPasswordDialog"]
            tryVerify(() => names.every(n => !child(n).visible), 2000, "the dialogs have closed")
        }
        // Up to the point where the reader is asked for a password, if at all.
        function startImport(name) {
            notices.clear()
            const manage = child("manageDataDialog")
            dialogsGone()
            mouseClick(tile("data"))
            tryVerify(() => manage.opened, 2000)
            mouseClick(inPopup(manage, "manageImport"))
            tryVerify(() => !manage.visible, 2000)
            settings.importChosen(fileUrl(name))
            const confirm = child("confirmImportDialog")
            tryVerify(() => confirm.opened, 2000)
            compare(confirm.title, "Confirm Import")
            compare(confirm.text, "This will replace all current bookmarks, notes, highlights, chats, "
                    + "achievements and progress. Continue?")
            mouseClick(inPopup(confirm, "confirmAccept"))
        }
        function passwordDialog() {
            const dialog = child("importPasswordDialog")
            tryVerify(() => dialog.opened, 5000, "Enter Password opens")
            return dialog
        }
        function bookmarkGenesis1() {
            BibleScreenLogic.clearSelection()
            BibleScreenLogic.onVerseTap(1)
            BibleScreenLogic.bookmarkSelection()
            BibleScreenLogic.closeSheet()
            tryVerify(() => VerseActionProvider.actionCount === 1, 2000)
        }

        function initTestCase() {
            tryVerify(() => BibleScreenLogic.verses.length === 31, 60000, "Genesis 1 opens")
        }

        function test_tilesInOrder() {
            const titles = ["Translations", "Dictionary", "Bookmarks", "Highlights", "Notes", "My Journey", "Badges", "Change Font", "Change Theme", "Keyboard Shortcuts", "Data", "Terms", "Privacy",
                            "Contact", "About", "Like The App?", "Check for Update"]
            compare(settings.tiles.map(t => t.title), titles)
            compare(subtitle("data"), "Backup or restore\nyour data")
        }

        function test_backAndForthThroughTheTranslationsTile() {
            compare(subtitle("translations"), "KJV")
            mouseClick(tile("translations"))
            const page = child("translationsPage")
            tryVerify(() => page.opened, 2000)
            const screen = page.screen
            compare(findChild(screen, "screenTitle").text, "Translations")
            const back = findChild(screen, "backButton")
            verify(back.visible, "the full screen has a back button")
            tryVerify(() => screen.logic.installed.count === 1, 5000, "the shipped translation is listed")
            mouseClick(back)
            tryVerify(() => !page.visible, 2000)
        }

        // Each tile that opens a screen, sheet or dialog, and what it opens.
        function test_tileOpensItsScreen_data() {
            const loaded = (loader, part) => () => {
                const l = child(loader)
                return l.item ? l.item[part] : null
            }
            return [
                { tag: "translations", popup: () => child("translationsPage") },
                { tag: "bookmarks", popup: loaded("annotationsLoader", "page"), tab: "bookmark" },
                { tag: "highlights", popup: loaded("annotationsLoader", "page"), tab: "highlight" },
                { tag: "notes", popup: loaded("annotationsLoader", "page"), tab: "note" },
                { tag: "journey", popup: loaded("journeyLoader", "page") },
                { tag: "badges", popup: loaded("journeyLoader", "badges") },
                { tag: "font", popup: () => child("fontPicker") },
                { tag: "shortcuts", popup: () => child("shortcutsSheet") },
                { tag: "data", popup: () => child("manageDataDialog") },
                { tag: "about", popup: () => child("webPage"), address: "/about" },
            ]
        }
        function test_tileOpensItsScreen(data) {
            wait(600) // the previous tap: not a double click
            mouseClick(tile(data.tag))
            tryVerify(() => data.popup() !== null && data.popup().opened, 5000, data.tag + " opens")
            const popup = data.popup()
            if (data.tab !== undefined)
                compare(popup.tab, data.tab)
            if (data.address !== undefined)
                verify(popup.address.endsWith(data.address), popup.address)
            popup.close()
            tryVerify(() => !popup.visible, 3000, data.tag + " closes")
        }

        function test_theDictionaryTileOpensTheLexicon() {
            wait(600)  // the previous test's last tap: not a double click
            compare(subtitle("dictionary"), "Explore lexicon\ndefinitions")
            mouseClick(tile("dictionary"))
            const loader = child("dictionaryLoader")
            tryVerify(() => loader.item !== null, 3000, "the tap builds the page")
            const page = loader.item.page
            tryVerify(() => page.opened, 3000, "the dictionary opens")
            tryVerify(() => !page.logic.loading, 20000, "the lexicon is in")
            compare(page.logic.hebrew.count, 20)
            page.close()
            tryVerify(() => !page.visible, 2000)
        }

        function test_fontPickerAndTheme() {
            compare(subtitle("font"), "Actor")
            mouseClick(tile("font"))
            const picker = child("fontPicker")
            tryVerify(() => picker.opened, 2000)
            const list = inPopup(picker, "fontList")
            compare(list.count, 15)
            list.positionViewAtIndex(7, ListView.Center)
            wait(50)
            mouseClick(inPopup(picker, "font_Nunito"))
            tryVerify(() => !picker.visible, 2000, "choosing closes the picker")
            compare(FontProvider.fontFamily, "Nunito")
            compare(subtitle("font"), "Nunito")
            mouseClick(tile("font"))
            tryVerify(() => picker.opened, 2000)
            verify(findChild(inPopup(picker, "font_Nunito"), "fontCheck").visible, "the chosen family is checked")
            list.positionViewAtIndex(1, ListView.Center)
            wait(50)
            verify(!findChild(inPopup(picker, "font_Actor"), "fontCheck").visible, "and only it")
            mouseClick(inPopup(picker, "font_Actor"))
            tryVerify(() => !picker.visible, 2000)
            compare(subtitle("font"), "Actor")

            // The subtitle names the theme in force after each tap.
            const before = ThemeController.isDark
            mouseClick(tile("theme"))
            compare(ThemeController.isDark, !before)
            compare(subtitle("theme"), ThemeController.isDark ? "Dark" : "Light")
            wait(600)  // not a double click
            mouseClick(tile("theme"))
            compare(subtitle("theme"), before ? "Dark" : "Light")
        }

        function test_unprotectedBackupRoundTrip() {
            bookmarkGenesis1()
            exportBackup("open.tsn")
            snackbarShows("Export Successful", "Your backup has been saved to the location you selected.")
            BibleScreenLogic.onVerseTap(1)
            BibleScreenLogic.bookmarkSelection()
            BibleScreenLogic.closeSheet()
            tryVerify(() => VerseActionProvider.actionCount === 0, 2000, "the bookmark is removed")

            // Cancelling the confirmation changes nothing.
            notices.clear()
            dialogsGone()
            mouseClick(tile("data"))
            tryVerify(() => child("manageDataDialog").opened, 2000)
            mouseClick(inPopup(child("manageDataDialog"), "manageImport"))
            settings.importChosen(fileUrl("open.tsn"))
            const confirm = child("confirmImportDialog")
            tryVerify(() => confirm.opened, 2000)
            mouseClick(inPopup(confirm, "confirmCancel"))
            wait(300)
            compare(notices.count, 0)

            startImport("open.tsn")
            tryVerify(() => notices.count === 1, 10000)
            verify(!child("importPasswordDialog").visible, "no password is asked")
            snackbarShows("Import Successful", "Backup restored.")
            compare(VerseActionProvider.actionCount, 1, "the bookmark is back")
        }

        function test_protectedBackupAndItsPassword() {
            exportBackup("locked.tsn", "pw")
            snackbarShows("Export Successful", "Your backup has been saved to the location you selected.")

            // Decrypt without typing: the flow ends without a word.
            startImport("locked.tsn")
            let dialog = passwordDialog()
            compare(inPopup(dialog, "importPassword").placeholderText, "Password required to decrypt backup")
            mouseClick(inPopup(dialog, "decryptConfirm"))
            tryVerify(() => !dialog.visible, 2000)
            wait(300)
            compare(notices.count, 0)
            verify(!BackupController.busy)

            // Typed and deleted again: refused.
            startImport("locked.tsn")
            dialog = passwordDialog()
            typeInto(inPopup(dialog, "importPassword"), "x")
            keyClick(Qt.Key_Backspace)
            mouseClick(inPopup(dialog, "decryptConfirm"))
            snackbarShows("Import Failed", "Password is required to decrypt this backup.")

            startImport("locked.tsn")
            dialog = passwordDialog()
            typeInto(inPopup(dialog, "importPassword"), "nope")
            mouseClick(inPopup(dialog, "decryptConfirm"))
            snackbarShows("Import Error", "Is it a valid .tsn file or is the password correct?")

            startImport("locked.tsn")
            dialog = passwordDialog()
            compare(inPopup(dialog, "importPassword").text, "", "the last attempt's password is gone")
            typeInto(inPopup(dialog, "importPassword"), "pw")
            keyClick(Qt.Key_Return)
            snackbarShows("Import Successful", "Backup restored.")
        }

        function test_newerDamagedAndUnreadableFiles() {
            const parts = AppInfo.appVersion.split(".")
            verify(testFiles.writeBackupFromVersion(fileUrl("newer.tsn"),
                                                    (Number(parts[0]) + 1) + "." + parts[1] + "." + parts[2]))
            verify(testFiles.writeText(fileUrl("damaged.tsn"), "{\"iv\": \"AAAA\", \"data\": \"!!\"}"))

            startImport("newer.tsn")
            snackbarShows("Import Error", "This backup was created with a newer version of Tessarine.\n\n"
                          + "Please update your app to import this backup.")
            compare(notices.count, 1, "once")
            startImport("damaged.tsn")
            snackbarShows("Import Error", "Is it a valid .tsn file or is the password correct?")
            startImport("missing.tsn")
            snackbarShows("Import Failed", "An error occurred. Is it a valid .tsn file")
        }

        function test_updateCheckWithoutTheSite() {
            // Nothing answers on the test's website address.
            checks.clear()
            updateNotices.clear()
            dialogsGone()
            mouseClick(tile("update"))
            snackbarShows("Check Failed", "Could not check for updates. Please ensure you are connected to the internet.")
            compare(updateNotices.count, 1)
            verify(child("snackbar").isError, "in the error style")
        }

        function test_websitePageOpensInside() {
            dialogsGone()
            mouseClick(tile("terms"))
            const page = child("webPage")
            tryVerify(() => page.opened, 3000)
            compare(page.address, WebLinks.pageUrl("/terms"))
            verify(page.address.endsWith("/terms"))
            mouseClick(inPopup(page, "webPageClose"))
            tryVerify(() => !page.visible, 2000)
        }

        function test_escapeClosesWhatIsOpen() {
            dialogsGone()
            for (const [key, name] of [["about", "webPage"], ["font", "fontPicker"], ["shortcuts", "shortcutsSheet"]]) {
                mouseClick(tile(key))
                const popup = child(name)
                tryVerify(() => popup.opened, 3000, name + " opens")
                keyClick(Qt.Key_Escape)
                tryVerify(() => !popup.visible, 2000, "Escape closes " + name)
            }
        }
    }
}
