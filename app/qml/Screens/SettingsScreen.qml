import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Dialogs
import QtQuick.Layouts
import Tessarine

// The settings tab: a grid of tiles for the font, the theme, the shortcuts,
// backup and restore, the website's pages and the update check.
Item {
    id: screen
    objectName: "settingsScreen"

    readonly property bool dark: ThemeController.isDark
    readonly property color pageColor: AppPalette.page
    readonly property color cardColor: dark ? "#25233A" : "#F7F7FC"
    readonly property color textColor: dark ? "white" : Qt.rgba(0, 0, 0, 0.87)

    function shade(color, shadeLevel) { return Material.color(color, shadeLevel) }

    // One descriptor per tile, in grid order.
    readonly property var tiles: [
        { key: "translations", icon: "translate", title: "Translations", subtitle: TranslationController.activeTranslation,
          color: dark ? shade(Material.DeepOrange, Material.ShadeA200) : shade(Material.DeepOrange, Material.Shade500) },
        { key: "dictionary", icon: "dictionary", title: "Dictionary", subtitle: "Explore lexicon\ndefinitions",
          color: dark ? shade(Material.Green, Material.Shade400) : shade(Material.Green, Material.Shade600) },
        { key: "bookmarks", icon: "bookmark", title: "Bookmarks", subtitle: "Review bookmarked\nverses",
          color: shade(Material.Orange, Material.ShadeA200), kind: "bookmark" },
        { key: "highlights", icon: "highlight", title: "Highlights", subtitle: "See your highlights",
          color: dark ? shade(Material.Lime, Material.Shade500) : shade(Material.Yellow, Material.Shade700), kind: "highlight" },
        { key: "notes", icon: "note", title: "Notes", subtitle: "View your notes",
          color: dark ? shade(Material.Green, Material.ShadeA400) : "#61BD92", kind: "note" },
        { key: "journey", icon: "flag", title: "My Journey", subtitle: "Track your progress\nthrough Scripture",
          color: shade(Material.Red, Material.ShadeA200) },
        { key: "badges", icon: "check-seal", picture: "images/reward.png", title: "Badges", subtitle: "Your achievements",
          color: dark ? shade(Material.BlueGrey, Material.Shade900) : shade(Material.Brown, Material.Shade500) },
        { key: "font", icon: "text-size", title: "Change Font", subtitle: FontProvider.fontFamily,
          color: dark ? shade(Material.LightBlue, Material.Shade500) : shade(Material.Blue, Material.Shade800) },
        { key: "theme", icon: "palette", title: "Change Theme", subtitle: dark ? "Dark" : "Light",
          color: shade(Material.DeepPurple, Material.ShadeA200) },
        { key: "shortcuts", icon: "keyboard", title: "Keyboard Shortcuts", subtitle: "View available\nshortcuts",
          color: dark ? shade(Material.Indigo, Material.ShadeA200) : shade(Material.Indigo, Material.Shade500) },
        { key: "data", icon: "database", title: "Data", subtitle: "Backup or restore\nyour data",
          color: dark ? shade(Material.Teal, Material.ShadeA200) : shade(Material.Teal, Material.Shade500) },
        { key: "terms", icon: "document-outline", title: "Terms", subtitle: "& Conditions",
          color: shade(Material.Brown, Material.Shade300), page: "/terms" },
        { key: "privacy", icon: "shield", title: "Privacy", subtitle: "Policy",
          color: shade(Material.Cyan, Material.Shade500), page: "/privacy" },
        { key: "contact", icon: "mail", title: "Contact", subtitle: "Support or feedback",
          color: dark ? "#789FB3" : shade(Material.Grey, Material.Shade500), page: "/contact" },
        { key: "about", icon: "info", title: "About", subtitle: "View app info",
          color: dark ? Qt.rgba(1, 1, 1, 0.7) : shade(Material.BlueGrey, Material.Shade500), page: "/about" },
        { key: "like", icon: "heart", title: "Like The App?", subtitle: "Show some love",
          color: shade(Material.Pink, Material.ShadeA200), page: "/donate" },
        { key: "update", icon: "update", title: "Check for Update", subtitle: "See if a new version\nis available",
          color: dark ? shade(Material.Purple, Material.ShadeA200) : shade(Material.Purple, Material.Shade500) }
    ]

    function activate(tile) {
        switch (tile.key) {
        case "translations": translationsPage.open(); break
        case "dictionary": dictionaryLoader.active = true; dictionaryLoader.item.page.open(); break
        case "bookmarks":
        case "highlights":
        case "notes": openAnnotations(tile.kind, false); break
        case "journey": journeyLoader.active = true; journeyLoader.item.page.open(); break
        case "badges": journeyLoader.active = true; journeyLoader.item.badges.open(); break
        case "font": fontPicker.open(); break
        case "theme": ThemeController.toggleTheme(); break
        case "shortcuts": shortcutsSheet.open(); break
        case "data": manageDataDialog.open(); break
        case "update": UpdateService.checkForUpdate(false); break
        default: openWebsitePage(tile.page, tile.title.replace("\n", " "))
        }
    }

    // The tile of key, scrolled into view; null when there is none.
    function showTile(key) {
        grid.forceLayout()
        for (let i = 0; i < grid.children.length; ++i) {
            const item = grid.children[i]
            if (item.objectName === "tile_" + key) {
                flick.contentY = Math.max(0, Math.min(grid.y + item.y - 60, flick.contentHeight - flick.height))
                return item
            }
        }
        return null
    }

    function openAnnotations(kind, tagHint) {
        annotationsLoader.active = true
        annotationsLoader.item.page.show(kind, tagHint)
    }

    // Inside the application when possible, else in the system browser.
    function openWebsitePage(path, heading) {
        const address = WebLinks.pageUrl(path)
        if (address === "") {
            DebugLog.write("⚠️ The website address is not a web address; not opening " + path)
            return
        }
        webPage.show(address, heading)
    }

    // --- Backup and restore: the dialogs lead into BackupController ---

    function startExport() {
        exportPassword.text = ""
        exportPassword.edited = false
        passwordDialog.open()
    }
    // The save dialog answered: write the backup there.
    function exportChosen(fileUrl) {
        DebugLog.write("Export destination chosen: " + fileUrl)
        BackupController.exportTo(fileUrl, exportPassword.edited ? exportPassword.text : null)
        exportPassword.text = ""
    }
    function startImport() {
        openDialog.open()
    }
    // The open dialog answered: ask before replacing everything.
    function importChosen(fileUrl) {
        confirmImport.fileUrl = fileUrl
        confirmImport.open()
    }

    Binding {
        target: BackupController
        property: "screenShown"
        value: screen.visible
    }

    Rectangle {
        anchors.fill: parent
        color: screen.pageColor
        Behavior on color { ColorAnimation { duration: 500 } }
    }

    Flickable {
        id: flick
        objectName: "settingsFlick"
        anchors.fill: parent
        contentHeight: grid.y + grid.height + 120
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        // Tiles at most 220 wide, 20 apart, four fifths as wide as tall.
        readonly property real usable: width - 40
        readonly property int columns: Math.max(1, Math.ceil((usable + 20) / (220 + 20)))
        readonly property real tileWidth: (usable - (columns - 1) * 20) / columns

        Grid {
            id: grid
            objectName: "settingsGrid"
            x: 20
            y: 60
            columns: flick.columns
            spacing: 20

            Repeater {
                model: screen.tiles
                delegate: SettingsTile {
                    required property var modelData
                    objectName: "tile_" + modelData.key
                    width: flick.tileWidth
                    height: flick.tileWidth / 0.8
                    iconName: modelData.icon
                    picture: modelData.picture || ""
                    title: modelData.title
                    subtitle: modelData.subtitle
                    accent: modelData.color
                    cardColor: screen.cardColor
                    textColor: screen.textColor
                    onClicked: screen.activate(modelData)
                }
            }
        }
    }

    // --- Font picker ---

    BottomSheet {
        id: fontPicker
        objectName: "fontPicker"
        // No reader's key handler here: Escape closes the sheet itself.
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        heightFraction: Math.min(1, 500 / Math.max(1, windowHeight))
        cornerRadius: 20
        sheetColor: screen.pageColor

        ListView {
            id: fontList
            objectName: "fontList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: FontProvider.families
            ScrollBar.vertical: ScrollBar {}
            delegate: ItemDelegate {
                required property string modelData
                objectName: "font_" + modelData
                width: fontList.width
                height: 52
                onClicked: {
                    FontProvider.fontFamily = modelData
                    fontPicker.close()
                }
                contentItem: RowLayout {
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: modelData
                        font.family: modelData
                        font.pixelSize: 18
                        font.bold: modelData === FontProvider.fontFamily
                        color: screen.textColor
                        elide: Text.ElideRight
                    }
                    Icon {
                        objectName: "fontCheck"
                        visible: modelData === FontProvider.fontFamily
                        glyph: "check"
                        color: Material.color(Material.Indigo, screen.dark ? Material.Shade200 : Material.Shade500)
                        Layout.preferredWidth: 22
                        Layout.preferredHeight: 22
                    }
                }
            }
        }
    }

    // --- Keyboard shortcuts ---

    BottomSheet {
        id: shortcutsSheet
        objectName: "shortcutsSheet"
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        heightFraction: 0.85
        cornerRadius: 20
        sheetColor: screen.pageColor

        ShortcutsScreen {
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
    }

    // --- Backup and restore dialogs ---

    AppDialog {
        id: manageDataDialog
        objectName: "manageDataDialog"
        title: "Manage Data"
        width: Math.min(parent.width - 48, 440)
        Label { text: "Choose an option"; textFormat: Text.PlainText; wrapMode: Text.Wrap }
        footer: DialogButtonBox {
            alignment: Qt.AlignRight
            Button {
                objectName: "manageCancel"
                text: "Cancel"
                flat: true
                onClicked: manageDataDialog.close()
            }
            Button {
                objectName: "manageExport"
                text: "Create backup"
                flat: true
                onClicked: {
                    manageDataDialog.close()
                    screen.startExport()
                }
            }
            Button {
                objectName: "manageImport"
                text: "Restore from file"
                flat: true
                onClicked: {
                    manageDataDialog.close()
                    screen.startImport()
                }
            }
        }
    }

    AppDialog {
        id: passwordDialog
        objectName: "exportPasswordDialog"
        title: "Optional Password"
        width: Math.min(parent.width - 48, 440)
        closePolicy: Popup.NoAutoClose
        onOpened: exportPassword.forceActiveFocus()
        TextField {
            id: exportPassword
            objectName: "exportPassword"
            property bool edited: false
            width: passwordDialog.availableWidth
            echoMode: TextInput.Password
            passwordCharacter: "•"
            placeholderText: "Enter password to protect backup (optional)"
            onTextEdited: edited = true
            onAccepted: exportButton.clicked()
        }
        footer: DialogButtonBox {
            Button {
                objectName: "exportCancel"
                text: "Cancel"
                flat: true
                onClicked: {
                    exportPassword.text = ""
                    passwordDialog.close()
                }
            }
            Button {
                id: exportButton
                objectName: "exportConfirm"
                text: "Export"
                flat: true
                onClicked: {
                    passwordDialog.close()
                    saveDialog.currentFolder = BackupController.defaultBackupFolder()
                    saveDialog.selectedFile = saveDialog.currentFolder + "/tessarine_backup.tsn"
                    saveDialog.open()
                }
            }
        }
    }

    FileDialog {
        id: saveDialog
        title: "Save Tessarine Backup"
        fileMode: FileDialog.SaveFile
        acceptLabel: "Save"
        nameFilters: ["Tessarine backups (*.tsn)", "All files (*)"]
        defaultSuffix: "tsn"
        onAccepted: screen.exportChosen(selectedFile)
        onRejected: {
            DebugLog.write("Export cancelled by user.")
            exportPassword.text = ""
        }
    }

    FileDialog {
        id: openDialog
        title: "Restore Tessarine Backup"
        fileMode: FileDialog.OpenFile
        nameFilters: ["Tessarine backup (*.tsn)"]
        onAccepted: screen.importChosen(selectedFile)
        Component.onCompleted: currentFolder = BackupController.defaultBackupFolder()
    }

    ConfirmDialog {
        id: confirmImport
        objectName: "confirmImportDialog"
        property var fileUrl
        title: "Confirm Import"
        text: "This will replace all current bookmarks, notes, highlights, chats, achievements and progress. Continue?"
        confirmText: "Import"
        closePolicy: Popup.NoAutoClose
        onAccepted: BackupController.beginImport(fileUrl)
    }

    AppDialog {
        id: decryptDialog
        objectName: "importPasswordDialog"
        title: "Enter Password"
        width: Math.min(parent.width - 48, 440)
        closePolicy: Popup.NoAutoClose
        onOpened: importPassword.forceActiveFocus()
        TextField {
            id: importPassword
            objectName: "importPassword"
            property bool edited: false
            width: decryptDialog.availableWidth
            echoMode: TextInput.Password
            passwordCharacter: "•"
            placeholderText: "Password required to decrypt backup"
            onTextEdited: edited = true
            onAccepted: decryptButton.clicked()
        }
        function answer(value) {
            importPassword.text = ""
            importPassword.edited = false
            decryptDialog.close()
            BackupController.answerPassword(value)
        }
        footer: DialogButtonBox {
            Button {
                objectName: "decryptCancel"
                text: "Cancel"
                flat: true
                onClicked: decryptDialog.answer(null)
            }
            Button {
                id: decryptButton
                objectName: "decryptConfirm"
                text: "Decrypt"
                flat: true
                onClicked: decryptDialog.answer(importPassword.edited ? importPassword.text : null)
            }
        }
    }

    Connections {
        target: BackupController
        function onPasswordRequested() { decryptDialog.open() }
        function onNotice(title, message, isError, durationMs) {
            snackbar.notify(title, message, isError, durationMs)
        }
    }

    // The tile's check reports its outcome; the start-up check never does.
    Connections {
        target: UpdateService
        enabled: screen.visible
        function onNotice(title, message, isError) { snackbar.notify(title, message, isError, 0) }
    }

    UpdateAvailableDialog {
        id: updateDialog
    }

    // Built the first time a tile asks for them.
    Loader {
        id: journeyLoader
        objectName: "journeyLoader"
        active: false
        sourceComponent: Item {
            readonly property alias page: journey
            readonly property alias badges: badges
            MyJourneyScreen {
                id: journey
                parent: Overlay.overlay
            }
            BadgesScreen {
                id: badges
                parent: Overlay.overlay
            }
            Component.onCompleted: journey.snackbar = snackbar
        }
    }

    // Built the first time a tile asks for it.
    Loader {
        id: annotationsLoader
        objectName: "annotationsLoader"
        active: false
        sourceComponent: Item {
            readonly property alias page: page
            BookmarksHighlightsAndNotesScreen {
                id: page
                parent: Overlay.overlay
            }
            Component.onCompleted: page.snackbar = snackbar
        }
    }

    // Built the first time the tile is tapped: the lexicon loads only then.
    Loader {
        id: dictionaryLoader
        objectName: "dictionaryLoader"
        active: false
        // A Loader builds items only: the page is a popup, so it rides in one.
        sourceComponent: Item {
            readonly property alias page: page
            DictionaryScreen {
                id: page
                parent: Overlay.overlay
            }
            // Set from out here: inside the page the name is its own property.
            Component.onCompleted: page.snackbar = snackbar
        }
    }

    TranslationsPage {
        id: translationsPage
        onNotice: (title, message) => snackbar.show(title, message)
    }

    WebPageScreen {
        id: webPage
        objectName: "webPage"
    }

    Snackbar {
        id: snackbar
        host: screen
        bottomMargin: 110
    }
}
