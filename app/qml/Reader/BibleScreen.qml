import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessarine

// The reading screen: the current chapter of BibleScreenLogic under a
// two-row header, with the floating chapter buttons, the selection sheet,
// the pickers, dialogs and sheets it opens, its keyboard shortcuts and the
// first-run tutorial. All state lives in the controller.
Page {
    id: screen
    objectName: "bibleScreen"

    // True while this screen is the visible tab; shortcuts act only then.
    property bool isActive: true
    // The embedded form shows the text without anything that navigates away.
    property bool isEmbedded: false
    // The main screen hides its bottom bar while the reader reads on.
    signal bottomBarVisibilityRequested(bool visible)
    // Room the host keeps at the bottom for its own floating bar; the docked
    // selection sheet stays above it.
    property real sheetBottomInset: 0
    Behavior on sheetBottomInset { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }

    readonly property bool dark: ThemeController.isDark
    readonly property string translationKey: BibleScreenLogic.verses.length > 0
                                             ? BibleScreenLogic.verses[0].translation_key : ""
    readonly property bool studyModeAvailable: translationKey === "KJV"
    readonly property color accent: AppPalette.accent

    background: Rectangle { color: AppPalette.page }

    // --- Header: the app bar row and the control bar ---

    header: Column {
        Rectangle {
            width: parent.width
            height: 52
            color: AppPalette.headerTop
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 16
                Button {
                    id: translationButton
                    objectName: "primaryTranslationButton"
                    visible: !screen.isEmbedded
                    flat: true
                    text: TranslationController.activeTranslation
                    font.bold: true
                    font.letterSpacing: 1.5
                    font.capitalization: Font.AllUppercase
                    Material.foreground: AppPalette.text
                    onClicked: screen.showPrimaryTranslationPicker()
                    ToolTip.visible: hovered
                    ToolTip.text: "Change Primary Translation"
                }
                ToolButton {
                    id: fontButton
                    objectName: "fontButton"
                    visible: !screen.isEmbedded
                    icon.source: "qrc:/qt/qml/Tessarine/icons/text-size.svg"
                    icon.color: AppPalette.text
                    onClicked: screen.openFontSettingsControl()
                    ToolTip.visible: hovered
                    ToolTip.text: "Adjust Font Settings"
                }
                Item { Layout.fillWidth: true }
                StreakDisplay {
                    id: streakDisplay
                    objectName: "streakDisplay"
                    visible: !screen.isEmbedded
                    streak: AchievementService.currentStreak
                    fontFamily: FontProvider.fontFamily
                    HoverHandler { id: streakHover }
                    ToolTip.visible: streakHover.hovered
                    ToolTip.text: "Your Streak: " + streak + (streak === 1 ? " day" : " days")
                }
            }
        }
        Rectangle {
            width: parent.width
            height: 52
            color: AppPalette.headerBar
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 8
                spacing: 0

                Rectangle {
                    visible: !screen.isEmbedded
                    implicitWidth: chips.implicitWidth
                    implicitHeight: 36
                    radius: 18
                    color: screen.dark ? Qt.rgba(1, 1, 1, 0.1) : Qt.rgba(1, 1, 1, 0.75)
                    Row {
                        id: chips
                        height: parent.height
                        ChipButton {
                            id: bookChip
                            objectName: "bookChip"
                            maxWidth: screen.width * 0.45
                            text: BibleScreenLogic.currentBook
                            onClicked: screen.openBookPicker()
                        }
                        Rectangle {
                            width: 1
                            height: parent.height - 12
                            anchors.verticalCenter: parent.verticalCenter
                            color: screen.dark ? Qt.rgba(1, 1, 1, 0.25) : Qt.rgba(0, 0, 0, 0.2)
                        }
                        ChipButton {
                            id: chapterChip
                            objectName: "chapterChip"
                            text: BibleScreenLogic.currentChapter
                            onClicked: screen.openChapterPicker()
                        }
                    }
                }
                Item { Layout.fillWidth: true }
                ToolButton {
                    id: readAloudButton
                    objectName: "readAloudButton"
                    visible: BibleScreenLogic.isTtsAvailable && !screen.isEmbedded
                    icon.source: "qrc:/qt/qml/Tessarine/icons/"
                                 + (BibleScreenLogic.isPaused ? "play" : BibleScreenLogic.isSpeaking ? "pause" : "speaker")
                                 + ".svg"
                    icon.color: BibleScreenLogic.isPaused && screen.dark ? Material.color(Material.Amber)
                                : screen.dark ? Qt.rgba(1, 1, 1, 0.7) : "black"
                    onClicked: BibleScreenLogic.toggleReadAloud()
                    ToolTip.visible: hovered
                    ToolTip.text: BibleScreenLogic.isSpeaking ? "Pause" : "Read Chapter"
                }
                ToolButton {
                    objectName: "stopReadingButton"
                    visible: BibleScreenLogic.isTtsAvailable && (BibleScreenLogic.isSpeaking || BibleScreenLogic.isPaused)
                    icon.source: "qrc:/qt/qml/Tessarine/icons/stop.svg"
                    icon.color: Material.color(Material.Red)
                    onClicked: BibleScreenLogic.stopReadAloud()
                    ToolTip.visible: hovered
                    ToolTip.text: "Stop Reading"
                }
            }
        }
    }

    // --- Body: the chapter ---

    BusyIndicator {
        objectName: "chapterSpinner"
        anchors.centerIn: parent
        running: visible
        visible: BibleScreenLogic.unavailableMessage === ""
                 && (BibleScreenLogic.isLoading || BibleScreenLogic.verses.length === 0)
    }

    // The store cannot be read: say why rather than wait for ever.
    Label {
        objectName: "unavailableMessage"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        visible: text !== ""
        text: BibleScreenLogic.unavailableMessage
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: AppPalette.text
        font.family: FontProvider.fontFamily
        font.pixelSize: 17
    }

    ListView {
        id: verseList
        objectName: "verseList"
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        visible: !BibleScreenLogic.isLoading && BibleScreenLogic.verses.length > 0
        clip: true
        model: BibleScreenLogic.verses
        spacing: 2
        cacheBuffer: 600
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        // The heading and the completion control sit around the verses, so
        // list indexes and verse indexes are the same.
        header: ChapterHeading { width: verseList.width }
        footer: Column {
            width: verseList.width
            CompletionControl {
                visible: !screen.isEmbedded && BibleScreenLogic.chapterCompletionAvailable
                width: parent.width
            }
            // Room to scroll the last verses clear of the floating buttons.
            Item { width: 1; height: 140 }
        }

        delegate: VerseTile {
            // Clear of the scroll bar, which would otherwise take the markers' taps.
            width: verseList.width - 16
            embedded: screen.isEmbedded
            onBookmarkTapped: verse => removeBookmarkDialog.ask(verse)
            onNoteTapped: (verse, note) => viewNoteDialog.show(verse, note)
            onStrongsActivated: link => screen.showStrongs(link)
        }

        property int lastTopIndex: 0
        property bool buttonsHidden: false
        // Set while the list places a row itself (opening a chapter where
        // it was left, jumping to a verse): only the reader's own scrolling
        // hides the buttons and the bar.
        property bool placing: false

        onContentYChanged: reportVisibleRows()
        onHeightChanged: reportVisibleRows()
        onCountChanged: reportVisibleRows()

        // The controller saves the position from the rows in view; reading
        // on hides the floating buttons, scrolling back shows them.
        function reportVisibleRows() {
            if (height <= 0 || count === 0)
                return
            const rows = []
            let top = -1
            for (let i = Math.max(0, indexAt(0, contentY)); i < count; ++i) {
                const row = itemAtIndex(i)
                if (row === null)
                    continue
                // Rows sit on half pixels: one whose top is within a pixel
                // of the edge counts as starting at it.
                const offset = row.y - contentY
                const leading = (Math.abs(offset) < 1 ? 0 : offset) / height
                if (leading >= 1)
                    break
                rows.push({ "index": i, "leadingEdge": leading,
                            "trailingEdge": (row.y + row.height - contentY) / height })
                if (top < 0 && leading >= 0)
                    top = i
            }
            BibleScreenLogic.updateVisibleItems(rows)
            if (top < 0 || top === lastTopIndex)
                return
            if (placing) {
                lastTopIndex = top
                return
            }
            if (top > lastTopIndex && !buttonsHidden) {
                buttonsHidden = true
                BibleScreenLogic.setFabsVisibility(false)
                screen.bottomBarVisibilityRequested(false)
            } else if (top < lastTopIndex && buttonsHidden) {
                buttonsHidden = false
                BibleScreenLogic.setFabsVisibility(true)
                screen.bottomBarVisibilityRequested(true)
            }
            lastTopIndex = top
        }

        // Places the row's top edge at alignment × the viewport height
        // (0 top, -0.1 a tenth above it), animated or at once.
        function showRow(index, alignment, animate) {
            placing = true
            settle.stop()
            const target = targetY(index, alignment)
            if (animate) {
                scroller.to = target
                scroller.duration = 300
                scroller.restart()
            } else {
                contentY = target
            }
            // Rows above may still change height (fonts arriving, text
            // reflowing): place it again once the layout has settled.
            settle.index = index
            settle.alignment = alignment
            settle.passes = 3
            settle.start()
        }

        // One line of verse text: what the arrow keys move by.
        readonly property real lineStep: Math.round(FontSizeProvider.fontSize * 1.5)

        // The reader's own scrolling by keyboard: a short glide, clamped to
        // the chapter, that hides and shows the buttons as any scroll does.
        function scrollByKeys(delta) {
            settle.stop()
            placing = false
            const from = scroller.running ? scroller.to : contentY
            const limit = Math.max(originY, originY + contentHeight - height)
            scroller.stop()
            scroller.to = Math.max(originY, Math.min(limit, from + delta))
            scroller.duration = 120
            scroller.restart()
        }

        // Home and End: at once, since the rows between may not be laid out
        // yet and a glide towards an estimated end would stop short.
        function jumpToEdge(start) {
            settle.stop()
            scroller.stop()
            placing = false
            if (start)
                positionViewAtBeginning()
            else
                positionViewAtEnd()
        }

        function targetY(index, alignment) {
            // The first verse at the top edge means the chapter's top, heading included.
            if (index === 0 && alignment >= 0)
                return originY
            const saved = contentY
            positionViewAtIndex(index, ListView.Beginning)
            let y = contentY - alignment * height
            contentY = saved
            return Math.max(originY, Math.min(y, originY + contentHeight - height))
        }

        NumberAnimation {
            id: scroller
            target: verseList
            property: "contentY"
            duration: 300
            easing.type: Easing.InOutQuad
        }

        Timer {
            id: settle
            property int index: 0
            property real alignment: 0
            property int passes: 0
            interval: 320
            repeat: true
            onRunningChanged: if (!running) verseList.placing = false
            onTriggered: {
                if (!scroller.running)
                    verseList.contentY = verseList.targetY(index, alignment)
                if (--passes <= 0)
                    stop()
            }
        }

        // A reader who starts scrolling takes over from any pending placement.
        onMovementStarted: {
            settle.stop()
            scroller.stop()
            placing = false
        }

        // Swiping sideways turns the page.
        DragHandler {
            id: swipe
            target: null
            yAxis.enabled: false
            enabled: !screen.isEmbedded
            onActiveChanged: {
                if (active)
                    return
                const v = centroid.velocity.x
                if (v < 0)
                    BibleScreenLogic.goToNextChapter()
                else if (v > 0)
                    BibleScreenLogic.goToPrevChapter()
            }
        }

        Component.onCompleted: BibleScreenLogic.setListAttached(true)
        Component.onDestruction: BibleScreenLogic.setListAttached(false)
    }

    // --- Floating buttons ---

    Row {
        id: fabs
        objectName: "floatingButtons"
        visible: !screen.isEmbedded && BibleScreenLogic.fabsVisible
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        // Clear of the main screen's floating bar.
        anchors.bottomMargin: 100
        spacing: Math.max(24, (parent.width - 3 * 48) / 6)
        opacity: visible ? 1 : 0
        onVisibleChanged: if (visible) fadeIn.restart()
        NumberAnimation { id: fadeIn; target: fabs; property: "opacity"; from: 0; to: 1; duration: 300 }

        Fab {
            id: previousFab
            objectName: "previousChapterButton"
            iconName: "chevron-left"
            tip: "Previous Chapter"
            onClicked: BibleScreenLogic.goToPrevChapter()
        }
        Fab {
            id: studyFab
            objectName: "studyModeButton"
            iconName: BibleScreenLogic.isStudyMode ? "document-filled" : "document-outline"
            opacity: screen.studyModeAvailable ? 1 : 0.4
            tip: screen.studyModeAvailable ? "Toggle Study mode" : "Study mode requires KJV"
            onClicked: if (screen.studyModeAvailable) BibleScreenLogic.toggleReadMode()
        }
        Fab {
            id: nextFab
            objectName: "nextChapterButton"
            iconName: "chevron-right"
            tip: "Next Chapter"
            onClicked: BibleScreenLogic.goToNextChapter()
        }
    }

    // --- Sheets, dialogs and overlays ---

    SelectionSheet {
        id: selectionSheet
        parent: screen
        sheetInset: screen.sheetBottomInset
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
        parent: screen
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
        parent: screen
    }

    LexiconSheet {
        id: lexiconSheet
        parent: screen
    }

    // The split view's pane picks its translation here.
    SecondaryTranslationSelector {
        id: secondarySelector
        parent: screen
    }

    PrimaryTranslationSheet {
        id: translationSheet
        parent: screen
        onNotice: (title, message) => snackbar.show(title, message)
    }

    FontSettingsSheet {
        id: fontSheet
        objectName: "fontSettingsSheet"
        parent: screen
    }

    UpdateAvailableDialog {
        id: updateDialog
    }

    Snackbar {
        id: snackbar
        host: screen
    }

    // The tutorial covers the whole window, sheets and all, while it runs.
    Popup {
        id: tutorialLayer
        objectName: "tutorialLayer"
        parent: screen
        x: 0
        y: 0
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        padding: 0
        modal: true
        dim: false
        closePolicy: Popup.NoAutoClose
        background: null
        // The overlay animates its own steps; the layer just comes and goes.
        enter: null
        exit: null
        CoachMarkOverlay {
            id: tutorial
            objectName: "readerTutorial"
            anchors.fill: parent
            onFinished: {
                tutorialLayer.close()
                BibleScreenLogic.tutorialEnded(false)
            }
            onSkipped: {
                tutorialLayer.close()
                BibleScreenLogic.tutorialEnded(true)
            }
        }
    }

    Timer {
        id: tutorialDelay
        interval: 1800
        onTriggered: {
            tutorial.steps = screen.tutorialSteps()
            tutorialLayer.open()
            tutorial.start()
        }
    }

    function tutorialSteps() {
        return [
            { id: "unsplitBookPicker", target: bookChip, title: "Select Book",
              text: "Tap here to choose the book you want to read.", above: false },
            { id: "unsplitChapterPicker", target: chapterChip, title: "Select Chapter",
              text: "Tap here to choose the chapter within the selected book.", above: false },
            { id: "fontControl", target: fontButton, title: "Adjust Font Settings",
              text: "Use this to adjust the text style to your liking.", above: false },
            { id: "unsplitTtsPlay", target: readAloudButton, title: "Listen to Chapter",
              text: "Tap here to have the current chapter read aloud to you.", above: false },
            { id: "streak", target: streakDisplay, title: "Your Current Streak",
              text: "This shows how many consecutive days you've been engaged in the Word.", above: false },
            { id: "next", target: nextFab, title: "Next Chapter",
              text: "Quickly navigate to the next chapter in the current book.", above: true },
            { id: "previous", target: previousFab, title: "Previous Chapter",
              text: "Quickly navigate to the previous chapter in the current book.", above: true },
            { id: "interlinear", target: studyFab, title: "Strongs Definitions",
              text: "Tap here to see the original Greek or Hebrew word definitions for the selected verse. This is only available on the KJV translation.",
              above: true }
        ]
    }

    // --- What the controller asks of the view ---

    Connections {
        target: BibleScreenLogic
        function onScrollToVerseRequested(index, alignment, animate) {
            verseList.showRow(index, alignment, animate)
        }
        function onSnackbarRequested(title, message) {
            snackbar.show(title, message)
        }
        function onToastRequested(message) {
            snackbar.showToast(message)
        }
        function onClipboardRequested(text) {
            AppInfo.copyText(text)
        }
        // A mode change hands the list fresh controllers: the redrawn list
        // attaches again and reports what it shows.
        function onReadModeChanged() {
            Qt.callLater(() => {
                BibleScreenLogic.setListAttached(true)
                verseList.reportVisibleRows()
            })
        }
        function onVersesChanged() {
            if (AppInfo.devAction === "secondary-translations" && !screen.devActionDone) {
                screen.devActionDone = true
                secondarySelector.open()
            }
            if (AppInfo.devAction.startsWith("strongs:") && !screen.devActionDone) {
                // As a reader would: study mode first (which loads the
                // lexicon), then the tag.
                screen.devActionDone = true
                if (!BibleScreenLogic.isStudyMode)
                    BibleScreenLogic.toggleReadMode()
                screen.showStrongs(AppInfo.devAction)
            }
        }
        function onCelebrationRequested(badgeId) {
            OverlayHelper.showCelebration(screen, badgeId)
        }
    }

    // Once the first frame is up: count today's reading and, the first
    // time, show the tutorial.
    // Every sheet and dialog joins the step-back order while it is open.
    function trackPopups() {
        for (const popup of [selectionSheet, highlightPicker, noteDialog, viewNoteDialog, removeBookmarkDialog,
                             unmarkDialog, updateDialog, picker, lexiconSheet, fontSheet, translationSheet,
                             secondarySelector]) {
            popup.aboutToShow.connect(() => pushPopup(popup))
            popup.closed.connect(() => dropPopup(popup))
        }
    }

    Component.onCompleted: {
        trackPopups()
        Qt.callLater(screen.afterFirstFrame)
    }
    function afterFirstFrame() {
        BibleScreenLogic.updateStreak()
        UpdateService.checkForUpdate(true)
        if (screen.isEmbedded)
            return
        if (BibleScreenLogic.hasSeenBibleTutorial)
            DebugLog.write("Initial tutorial already shown, skipping.")
        else
            tutorialDelay.start()
    }

    // --- Keyboard ---

    Binding {
        target: KeyboardShortcuts
        property: "screenActive"
        value: screen.isActive && screen.visible && !screen.isEmbedded
    }

    Connections {
        target: KeyboardShortcuts
        function onTriggered(action) {
            switch (action) {
            case KeyboardShortcuts.PreviousChapter: BibleScreenLogic.goToPrevChapter(); break
            case KeyboardShortcuts.NextChapter: BibleScreenLogic.goToNextChapter(); break
            case KeyboardShortcuts.BookPicker: screen.openBookPicker(); break
            case KeyboardShortcuts.ChapterPicker: screen.openChapterPicker(); break
            case KeyboardShortcuts.FontSettings: screen.openFontSettingsControl(); break
            case KeyboardShortcuts.TranslationPicker: screen.showPrimaryTranslationPicker(); break
            case KeyboardShortcuts.PlayPause: BibleScreenLogic.toggleReadAloud(); break
            case KeyboardShortcuts.StopReading: BibleScreenLogic.stopReadAloud(); break
            case KeyboardShortcuts.StepBack: screen.stepBack(); break
            case KeyboardShortcuts.PageDown: verseList.scrollByKeys(verseList.height - verseList.lineStep); break
            case KeyboardShortcuts.PageUp: verseList.scrollByKeys(-(verseList.height - verseList.lineStep)); break
            case KeyboardShortcuts.LineDown: verseList.scrollByKeys(verseList.lineStep); break
            case KeyboardShortcuts.LineUp: verseList.scrollByKeys(-verseList.lineStep); break
            case KeyboardShortcuts.ChapterStart: verseList.jumpToEdge(true); break
            case KeyboardShortcuts.ChapterEnd: verseList.jumpToEdge(false); break
            }
        }
    }

    // --- Stepping back: a snackbar first, then the topmost sheet or dialog ---

    property var popupStack: []
    property bool devActionDone: false

    function pushPopup(popup) {
        dropPopup(popup)
        popupStack = popupStack.concat([popup])
    }
    function dropPopup(popup) {
        popupStack = popupStack.filter(p => p !== popup)
    }
    function stepBack() {
        if (snackbar.showing) {
            snackbar.hide()
            return
        }
        if (popupStack.length > 0)
            popupStack[popupStack.length - 1].close()
    }

    // Opening a picker first steps back once, so a sheet is replaced, not stacked.
    function openBookPicker() {
        stepBack()
        picker.showBooks(true)
    }
    function openChapterPicker() {
        stepBack()
        picker.showChapters(BibleScreenLogic.currentBook, false)
    }

    function showPrimaryTranslationPicker() {
        stepBack()
        translationSheet.open()
    }
    function openFontSettingsControl() {
        stepBack()
        fontSheet.open()
    }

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
            if (entry.strongs !== undefined && screen.visible)
                lexiconSheet.show(entry)
        }
    }

    // --- Pieces ---

    component ChipButton: AbstractButton {
        id: chip
        property real maxWidth: 400
        implicitHeight: 36
        implicitWidth: Math.min(maxWidth, label.implicitWidth + 28)
        background: Rectangle {
            radius: 18
            color: chip.hovered ? (screen.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(1, 1, 1, 0.6)) : "transparent"
        }
        contentItem: Text {
            id: label
            text: chip.text
            // Book names come from translations: shown as written, never as markup.
            textFormat: Text.PlainText
            font.bold: true
            font.pixelSize: 16
            font.family: FontProvider.fontFamily
            color: AppPalette.text
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 11
            Behavior on text {
                SequentialAnimation {
                    NumberAnimation { target: label; property: "opacity"; to: 0; duration: 150 }
                    PropertyAction {}
                    NumberAnimation { target: label; property: "opacity"; to: 1; duration: 150 }
                }
            }
        }
    }

    component Fab: RoundButton {
        id: fab
        property string iconName
        property string tip
        width: 48
        height: 48
        icon.source: "qrc:/qt/qml/Tessarine/icons/" + iconName + ".svg"
        icon.color: AppPalette.fabIcon
        Material.background: AppPalette.fab
        Material.elevation: 3
        ToolTip.visible: hovered
        ToolTip.text: tip
    }

    component ChapterHeading: Column {
        id: heading
        topPadding: 20
        bottomPadding: 16
        spacing: 2
        Text {
            objectName: "headingBook"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: BibleScreenLogic.currentBook.toUpperCase()
            textFormat: Text.PlainText
            font.weight: Font.Light
            font.pixelSize: FontSizeProvider.fontSize - 4
            font.letterSpacing: 2
            font.family: FontProvider.fontFamily
            color: AppPalette.mutedText
        }
        Text {
            objectName: "chapterTitle"
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Chapter " + BibleScreenLogic.currentChapter
            font.bold: true
            font.pixelSize: FontSizeProvider.fontSize + 13
            font.family: FontProvider.fontFamily
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 12
            color: AppPalette.text
        }
        // A new chapter slides and fades in.
        Connections {
            target: BibleScreenLogic
            function onVersesChanged() { headingIn.restart() }
        }
        ParallelAnimation {
            id: headingIn
            NumberAnimation { target: heading; property: "opacity"; from: 0; to: 1; duration: 350 }
            NumberAnimation { target: heading; property: "topPadding"; from: 36; to: 20; duration: 350; easing.type: Easing.OutCubic }
        }
    }

    component CompletionControl: Item {
        id: completion
        implicitHeight: 84
        readonly property bool completed: BibleScreenLogic.currentChapterCompleted
        readonly property color tint: completed ? Material.color(Material.Green) : screen.accent
        readonly property color fill: AppPalette.tint(tint, completed ? 0.15 : 0.12, AppPalette.page)
        // Green and the accent darkened as far as the pill's own fill needs.
        readonly property color ink: AppPalette.readableOn(tint, fill)
        onCompletedChanged: pop.restart()
        AbstractButton {
            id: pill
            objectName: "completionControl"
            anchors.centerIn: parent
            implicitHeight: 44
            implicitWidth: content.implicitWidth + 36
            onClicked: completion.completed ? unmarkDialog.open() : BibleScreenLogic.markCurrentChapterCompleted()
            background: Rectangle {
                radius: height / 2
                color: pill.hovered && !completion.completed ? AppPalette.tint(completion.tint, 0.2, AppPalette.page)
                                                             : completion.fill
                border.width: 1
                border.color: completion.ink
            }
            contentItem: Row {
                id: content
                spacing: 8
                Icon {
                    visible: completion.completed
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: "check-seal"
                    color: completion.ink
                }
                Text {
                    objectName: "completionText"
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: completion.completed ? "Completed" : "Mark chapter as complete  ✓   "
                    font.bold: completion.completed
                    font.pixelSize: 15
                    font.family: FontProvider.fontFamily
                    color: completion.ink
                }
            }
        }
        ParallelAnimation {
            id: pop
            NumberAnimation { target: pill; property: "opacity"; from: 0; to: 1; duration: 400 }
            NumberAnimation { target: pill; property: "scale"; from: 0.85; to: 1; duration: 400; easing.type: Easing.OutBack }
        }
    }
}
