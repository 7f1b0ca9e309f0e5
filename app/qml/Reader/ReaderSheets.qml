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
    readonly property alias snackbar: snackbar
    // The search page; null until it is first built.
    readonly property QtObject searchPage: searchHolder.popup

    // The sheets and dialogs are built when first asked for (or ahead of
    // that at rest, see prepareAhead), through these.
    function picker() { return pickerHolder.get() }
    function secondaryPicker() { return secondaryPickerHolder.get() }
    function translationSheet() { return translationSheetHolder.get() }
    function secondarySelector() { return secondarySelectorHolder.get() }
    function fontSheet() { return fontSheetHolder.get() }
    function versePopup() { return versePopupHolder.get() }
    function removeBookmarkDialog() { return removeBookmarkHolder.get() }
    function unmarkDialog() { return unmarkHolder.get() }
    function viewNoteDialog() { return viewNoteHolder.get() }

    // The sheets load by file, so their types are compiled when first
    // needed rather than at launch.
    LazyPopup {
        id: selectionHolder
        source: Qt.resolvedUrl("SelectionSheet.qml")
        properties: ({ parent: sheets.screen, sheetInset: Qt.binding(() => sheets.screen.sheetBottomInset) })
        onBuilt: sheet => {
            sheet.highlightRequested.connect(() => highlightHolder.get().open())
            sheet.noteRequested.connect(() => noteHolder.get().openToAdd())
        }
    }
    Connections {
        target: BibleScreenLogic
        function onSelectionSheetChanged() {
            if (BibleScreenLogic.selectionSheetOpen)
                selectionHolder.get().open()
            else if (selectionHolder.popup)
                selectionHolder.popup.close()
        }
    }

    LazyPopup {
        id: highlightHolder
        source: Qt.resolvedUrl("HighlightPicker.qml")
        properties: ({ parent: sheets.screen })
    }

    LazyPopup {
        id: noteHolder
        source: Qt.resolvedUrl("NoteDialog.qml")
        onBuilt: dialog => dialog.saved.connect((text, fromSaveButton) => {
            if (dialog.editing)
                BibleScreenLogic.saveEditedNote(dialog.verse, text)
            else
                BibleScreenLogic.addNoteToSelection(text, fromSaveButton)
        })
    }

    LazyPopup {
        id: viewNoteHolder
        source: Qt.resolvedUrl("ViewNoteDialog.qml")
        onBuilt: dialog => {
            dialog.editRequested.connect((verse, note) => noteHolder.get().openToEdit(verse, note))
            dialog.deleteRequested.connect(verse => BibleScreenLogic.deleteNoteAt(verse))
            dialog.tagRequested.connect(() => annotationsHolder.get().show("note", true))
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
        // By file, so its types are compiled when it is first built.
        source: Qt.resolvedUrl("../Ai/AiHost.qml")
        onLoaded: item.snackbar = sheets.snackbar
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
    LazyPopup {
        id: annotationsHolder
        objectName: "readerAnnotations"
        source: Qt.resolvedUrl("../Annotations/BookmarksHighlightsAndNotesScreen.qml")
        properties: ({ parent: Qt.binding(() => sheets.Overlay.overlay) })
        onBuilt: page => page.snackbar = snackbar
    }

    LazyPopup {
        id: removeBookmarkHolder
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
    }

    LazyPopup {
        id: unmarkHolder
        ConfirmDialog {
            objectName: "unmarkChapterDialog"
            title: "Unmark Chapter?"
            text: "This will remove it from your progress. Are you sure?"
            confirmText: "Unmark"
            onAccepted: BibleScreenLogic.unmarkCurrentChapter()
        }
    }

    LazyPopup {
        id: pickerHolder
        source: Qt.resolvedUrl("PassagePicker.qml")
        properties: ({ parent: sheets.screen })
    }
    LazyPopup {
        id: secondaryPickerHolder
        source: Qt.resolvedUrl("PassagePicker.qml")
        properties: ({ objectName: "secondaryPassagePicker", parent: sheets.screen, secondary: true })
    }

    LazyPopup {
        id: lexiconHolder
        source: Qt.resolvedUrl("LexiconSheet.qml")
        properties: ({ parent: sheets.screen })
    }

    LazyPopup {
        id: secondarySelectorHolder
        source: Qt.resolvedUrl("../Translations/SecondaryTranslationSelector.qml")
        properties: ({ parent: sheets.screen })
        onBuilt: selector => selector.chosen.connect(key => {
            SecondaryPaneLogic.chooseTranslation(key)
            sheets.stepBack()
        })
    }

    LazyPopup {
        id: translationSheetHolder
        source: Qt.resolvedUrl("../Translations/PrimaryTranslationSheet.qml")
        properties: ({ parent: sheets.screen })
        onBuilt: sheet => sheet.notice.connect((title, message) => snackbar.show(title, message))
    }

    LazyPopup {
        id: fontSheetHolder
        source: Qt.resolvedUrl("FontSettingsSheet.qml")
        properties: ({ objectName: "fontSettingsSheet", parent: sheets.screen })
    }

    LazyPopup {
        id: versePopupHolder
        source: Qt.resolvedUrl("VersePopup.qml")
        properties: ({ embedded: Qt.binding(() => sheets.screen.isEmbedded) })
        onBuilt: popup => {
            popup.aiRequested.connect((book, chapter, verse) => sheets.openAi(book, chapter, verse))
            popup.splitViewRequested.connect(() => {
                if (!SplittedViewSettings.isSplitViewEnabled)
                    SplittedViewSettings.toggleSplitView()
            })
            popup.copyRequested.connect(verse => SecondaryPaneLogic.copyVerse(verse))
        }
    }

    // Listens for the update check from the start, so it is built at once.
    UpdateAvailableDialog {
        id: updateDialog
    }

    // Whether the open search was asked for as the variant search.
    property bool searchVariant: false
    LazyPopup {
        id: searchHolder
        source: Qt.resolvedUrl("../Search/SearchScreen.qml")
        properties: ({ parent: Qt.binding(() => sheets.Overlay.overlay) })
        onBuilt: page => page.chosen.connect((book, chapter, verse) =>
            BibleScreenLogic.openBookChapterVerse(book, chapter, verse, sheets.searchVariant))
    }
    function openSearch(searchVariant) {
        sheets.searchVariant = searchVariant
        searchHolder.get().open()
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

    // The popups Escape closes; the search page steps back on its own.
    readonly property var steppedHolders: [selectionHolder, highlightHolder, noteHolder, viewNoteHolder,
        removeBookmarkHolder, unmarkHolder, pickerHolder, secondaryPickerHolder, lexiconHolder, fontSheetHolder,
        translationSheetHolder, secondarySelectorHolder, versePopupHolder]
    Component.onCompleted: {
        track(updateDialog)
        for (const holder of steppedHolders)
            holder.built.connect(popup => sheets.track(popup))
    }
    function track(popup) {
        popup.aboutToShow.connect(() => sheets.push(popup))
        // Popups close as the screen goes too, after the screen's ids are gone.
        popup.closed.connect(() => { if (sheets) sheets.drop(popup) })
    }

    // Builds the sheets not yet asked for, one after another between
    // frames, once the chapter shows.
    function prepareAhead() {
        const next = steppedHolders.concat([searchHolder]).find(holder => holder.popup === null)
        if (!next)
            return
        next.built.connect(() => prepareNext.start())
        next.prepare()
    }
    Timer {
        id: prepareNext
        interval: 0
        onTriggered: sheets.prepareAhead()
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
                lexiconHolder.get().show(entry)
        }
    }

    // --- Development actions (screenshots) ---

    property bool devActionDone: false
    function runDevAction() {
        if (devActionDone)
            return
        if (AppInfo.devAction === "secondary-translations") {
            devActionDone = true
            secondarySelectorHolder.get().open()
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
