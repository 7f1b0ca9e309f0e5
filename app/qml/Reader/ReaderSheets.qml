import QtQuick
import QtQuick.Controls
import Tessarine

// The sheets, dialogs and pop-ups of the reading screen, and the order in
// which stepping back (Escape) closes them: a snackbar first, then the most
// recently opened sheet or dialog.
Item {
    id: sheets
    objectName: "readerSheets"

    required property Item screen
    readonly property alias picker: picker
    readonly property alias secondaryPicker: secondaryPicker
    readonly property alias translationSheet: translationSheet
    readonly property alias secondarySelector: secondarySelector
    readonly property alias fontSheet: fontSheet
    readonly property alias versePopup: versePopup
    readonly property alias removeBookmarkDialog: removeBookmarkDialog
    readonly property alias unmarkDialog: unmarkDialog
    readonly property alias viewNoteDialog: viewNoteDialog
    readonly property alias snackbar: snackbar
    readonly property alias searchPage: searchPage

    SelectionSheet {
        id: selectionSheet
        parent: sheets.screen
        sheetInset: sheets.screen.sheetBottomInset
        onHighlightRequested: highlightPicker.open()
        onNoteRequested: noteDialog.openToAdd()
    }
    Connections {
        target: BibleScreenLogic
        function onSelectionSheetChanged() {
            if (BibleScreenLogic.selectionSheetOpen)
                selectionSheet.open()
            else
                selectionSheet.close()
        }
    }

    HighlightPicker {
        id: highlightPicker
        parent: sheets.screen
    }

    NoteDialog {
        id: noteDialog
        onSaved: (text, fromSaveButton) => {
            if (editing)
                BibleScreenLogic.saveEditedNote(verse, text)
            else
                BibleScreenLogic.addNoteToSelection(text, fromSaveButton)
        }
    }

    ViewNoteDialog {
        id: viewNoteDialog
        onEditRequested: (verse, note) => noteDialog.openToEdit(verse, note)
        onDeleteRequested: verse => BibleScreenLogic.deleteNoteAt(verse)
        onTagRequested: {
            annotationsLoader.active = true
            annotationsLoader.item.page.show("note", true)
        }
    }

    // The AI screen (verse 0: the whole chapter) and the conversation list,
    // built on first use: nothing about the reader's text is sent before.
    function openAi(book, chapter, verse) {
        aiLoader.active = true
        aiLoader.item.openChat(book, chapter, verse)
    }
    function openChatList() {
        aiLoader.active = true
        aiLoader.item.openList()
    }
    // Built at once: an asynchronous build held one long frame while it
    // finished. Building and the first drawing take a frame's worth of time
    // each, so both are done once the reader rests after start-up, and the
    // first tap on the AI button only opens the screen. Building contacts
    // no one.
    Loader {
        id: aiLoader
        objectName: "aiLoader"
        active: false
        sourceComponent: AiHost { snackbar: sheets.snackbar }
    }
    // Waits for a still window: no frame for a while (nothing scrolls or
    // moves), no sheet up. Then the build's long frame is seen by no one.
    property double lastFrameAt: Date.now()
    Connections {
        target: aiLoader.active ? null : sheets.Window.window
        function onFrameSwapped() { sheets.lastFrameAt = Date.now() }
    }
    Timer {
        interval: 500
        running: !aiLoader.active
        repeat: true
        onTriggered: {
            if (Date.now() - sheets.lastFrameAt < 1000 || sheets.popupStack.length > 0 || !sheets.screen.visible)
                return
            aiLoader.active = true
            aiLoader.item.chat.warmUp()
        }
    }

    // The notes list over the reader, opened from a note to tag it.
    Loader {
        id: annotationsLoader
        objectName: "readerAnnotationsLoader"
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

    ConfirmDialog {
        id: removeBookmarkDialog
        objectName: "removeBookmarkDialog"
        property int verse: 0
        function ask(verse) {
            removeBookmarkDialog.verse = verse
            open()
        }
        title: "Remove Bookmark"
        text: "Do you want to remove this bookmark?"
        confirmText: "Remove"
        onAccepted: BibleScreenLogic.removeBookmarkAt(verse)
    }

    ConfirmDialog {
        id: unmarkDialog
        objectName: "unmarkChapterDialog"
        title: "Unmark Chapter?"
        text: "This will remove it from your progress. Are you sure?"
        confirmText: "Unmark"
        onAccepted: BibleScreenLogic.unmarkCurrentChapter()
    }

    PassagePicker {
        id: picker
        parent: sheets.screen
    }
    PassagePicker {
        id: secondaryPicker
        objectName: "secondaryPassagePicker"
        parent: sheets.screen
        secondary: true
    }

    LexiconSheet {
        id: lexiconSheet
        parent: sheets.screen
    }

    SecondaryTranslationSelector {
        id: secondarySelector
        parent: sheets.screen
        onChosen: key => {
            SecondaryPaneLogic.chooseTranslation(key)
            sheets.stepBack()
        }
    }

    PrimaryTranslationSheet {
        id: translationSheet
        parent: sheets.screen
        onNotice: (title, message) => snackbar.show(title, message)
    }

    FontSettingsSheet {
        id: fontSheet
        objectName: "fontSettingsSheet"
        parent: sheets.screen
    }

    VersePopup {
        id: versePopup
        embedded: sheets.screen.isEmbedded
        onAiRequested: (book, chapter, verse) => sheets.openAi(book, chapter, verse)
        onSplitViewRequested: if (!SplittedViewSettings.isSplitViewEnabled) SplittedViewSettings.toggleSplitView()
        onCopyRequested: verse => SecondaryPaneLogic.copyVerse(verse)
    }

    UpdateAvailableDialog {
        id: updateDialog
    }

    SearchScreen {
        id: searchPage
        parent: Overlay.overlay
        property bool searchVariant: false
        onChosen: (book, chapter, verse) => BibleScreenLogic.openBookChapterVerse(book, chapter, verse, searchVariant)
    }
    function openSearch(searchVariant) {
        searchPage.searchVariant = searchVariant
        searchPage.open()
    }

    Snackbar {
        id: snackbar
        host: sheets.screen
    }

    Connections {
        target: SecondaryPaneLogic
        // The pane's own messages: "Copied!" at the top, the chapter edges
        // at the bottom.
        function onSnackbarRequested(title, message) {
            if (title === "Copied!")
                snackbar.show(title, message)
            else
                snackbar.notify(title, message, false, 0)
        }
        function onClipboardRequested(text) { AppInfo.copyText(text) }
    }

    // --- Stepping back ---

    property var popupStack: []

    Component.onCompleted: {
        for (const popup of [selectionSheet, highlightPicker, noteDialog, viewNoteDialog, removeBookmarkDialog,
                             unmarkDialog, updateDialog, picker, secondaryPicker, lexiconSheet, fontSheet,
                             translationSheet, secondarySelector, versePopup]) {
            popup.aboutToShow.connect(() => sheets.push(popup))
            // Popups close as the screen goes too, after the screen's ids are gone.
            popup.closed.connect(() => { if (sheets) sheets.drop(popup) })
        }
    }
    function push(popup) {
        drop(popup)
        popupStack = popupStack.concat([popup])
    }
    function drop(popup) {
        popupStack = popupStack.filter(p => p !== popup)
    }
    function stepBack() {
        // Values of ReaderRules::StepBack: 1 the snackbar, 2 the topmost popup.
        switch (BibleScreenLogic.stepBackTarget(snackbar.showing, popupStack.length)) {
        case 1: snackbar.hide(); break
        case 2: popupStack[popupStack.length - 1].close(); break
        }
    }

    // --- Strong's entries ---

    // Opens the entry a tapped tag names, waiting for the lexicon while it
    // loads; an unknown number does nothing.
    function showStrongs(link) {
        lexiconWait.link = link
        lexiconWait.triesLeft = 40
        lexiconWait.check()
    }
    Timer {
        id: lexiconWait
        property string link
        property int triesLeft: 0
        interval: 50
        onTriggered: check()
        function check() {
            if (!VerseFormatter.lexiconReady()) {
                if (--triesLeft > 0)
                    start()
                return
            }
            const entry = VerseFormatter.lookUpLink(link)
            if (entry.strongs !== undefined && sheets.screen.visible)
                lexiconSheet.show(entry)
        }
    }

    // --- Development actions (screenshots) ---

    property bool devActionDone: false
    function runDevAction() {
        if (devActionDone)
            return
        if (AppInfo.devAction === "secondary-translations") {
            devActionDone = true
            secondarySelector.open()
        } else if (AppInfo.devAction.startsWith("strongs:")) {
            // As a reader would: study mode first (which loads the lexicon),
            // then the tag.
            devActionDone = true
            if (!BibleScreenLogic.isStudyMode)
                BibleScreenLogic.toggleReadMode()
            showStrongs(AppInfo.devAction)
        } else if (AppInfo.devAction.startsWith("ai:")) {
            // "ai:John:3:16" (verse 0 for the chapter)
            devActionDone = true
            const part = AppInfo.devAction.split(":")
            openAi(part[1], Number(part[2]), Number(part[3]))
        } else if (AppInfo.devAction === "chats") {
            devActionDone = true
            openChatList()
        }
    }
}
