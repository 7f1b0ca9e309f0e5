import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessarine

// The reading screen: the header, the chapter of BibleScreenLogic in one
// list or beside a second translation in the split view, the floating
// buttons, and the sheets, dialogs and tutorials the reader opens. State
// and rules live in the controllers; this file wires the pieces together.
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

    readonly property bool split: SplittedViewSettings.isSplitViewEnabled
    readonly property var primaryList: body.item ? (split ? body.item.primaryList : body.item) : null

    background: Rectangle { color: AppPalette.page }

    header: ReaderHeader {
        id: readerHeader
        embedded: screen.isEmbedded
        onPrimaryTranslationRequested: screen.showPrimaryTranslationPicker()
        onSecondaryTranslationRequested: screen.showSecondaryTranslationPicker()
        onFontSettingsRequested: screen.openFontSettingsControl()
        onBookPickerRequested: screen.openBookPicker()
        onChapterPickerRequested: screen.openChapterPicker()
        onCloseSplitRequested: screen.closeSplitView()
        onLockRequested: SecondaryPaneLogic.toggleLock()
        onSearchRequested: searchVariant => screen.navigateToSearchWithCurrentState(searchVariant)
    }

    // --- Body: the chapter, or why it cannot be shown ---

    BusyIndicator {
        objectName: "chapterSpinner"
        anchors.centerIn: parent
        running: visible
        visible: BibleScreenLogic.unavailableMessage === ""
                 && (BibleScreenLogic.isLoading || BibleScreenLogic.verseModel.count === 0)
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

    Loader {
        id: body
        anchors.fill: parent
        anchors.leftMargin: screen.split ? 0 : 12
        anchors.rightMargin: screen.split ? 0 : 12
        visible: !BibleScreenLogic.isLoading && BibleScreenLogic.verseModel.count > 0
        sourceComponent: screen.split ? splitLayout : singleLayout
    }
    Component {
        id: singleLayout
        VerseList {
            objectName: "verseList"
            model: BibleScreenLogic.verseModel
            embedded: screen.isEmbedded
            onBookmarkTapped: verse => sheets.removeBookmarkDialog().ask(verse)
            onNoteTapped: (verse, note) => sheets.viewNoteDialog().show(verse, note)
            onStrongsActivated: link => screen.showStrongs(link)
            onLongPressed: (verse, book, chapter) => sheets.versePopup().show(verse, book, chapter, false)
            onCompletionUnmarkRequested: sheets.unmarkDialog().open()
        }
    }
    Component {
        id: splitLayout
        SplitReader {
            embedded: screen.isEmbedded
            onBookPickerRequested: screen.openBookPicker()
            onChapterPickerRequested: screen.openChapterPicker()
            onSecondaryBookPickerRequested: screen.openSecondaryBookPicker()
            onSecondaryChapterPickerRequested: screen.openSecondaryChapterPicker()
            onBookmarkTapped: verse => sheets.removeBookmarkDialog().ask(verse)
            onNoteTapped: (verse, note) => sheets.viewNoteDialog().show(verse, note)
            onStrongsActivated: link => screen.showStrongs(link)
            onLongPressed: (verse, book, chapter, fromPrimary) => sheets.versePopup().show(verse, book, chapter, fromPrimary)
        }
    }

    ReaderButtons {
        id: fabs
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        // Clear of the main screen's floating bar.
        anchors.bottomMargin: 100
        showButtons: !screen.isEmbedded
        secondaryKey: screen.split ? SecondaryPaneLogic.paneTranslationKey : ""
        onAiRequested: sheets.openAi(BibleScreenLogic.currentBook, BibleScreenLogic.currentChapter, 0)
        onChatListRequested: sheets.openChatList()
    }

    ReaderSheets {
        id: sheets
        anchors.fill: parent
        screen: screen
    }
    function versePopup() { return sheets.versePopup() }
    property alias snackbar: sheets.snackbar
    // The open sheets and dialogs, newest last: what Escape closes.
    property alias popupStack: sheets.popupStack

    ReaderTutorials {
        id: tutorials
        screen: screen
        header: readerHeader
        buttons: fabs
        splitReader: screen.split ? body.item : null
    }

    // --- The split view follows the reader ---

    SplitCoordinator {
        active: screen.split
        embedded: screen.isEmbedded
        onSplitOpened: tutorials.scheduleSplitTutorial()
    }

    // --- What the controller asks of the view ---

    Connections {
        target: BibleScreenLogic
        function onSnackbarRequested(title, message) { snackbar.show(title, message) }
        function onToastRequested(message) { snackbar.showToast(message) }
        function onClipboardRequested(text) { AppInfo.copyText(text) }
        function onBottomBarVisibilityRequested(visible) { screen.bottomBarVisibilityRequested(visible) }
        function onCelebrationRequested(badgeId) { OverlayHelper.showCelebration(screen, badgeId) }
        function onVersesChanged() { sheets.runDevAction() }
    }

    Component.onCompleted: Qt.callLater(screen.afterFirstFrame)
    // Once the first frame is up: the second pane, today's reading for the
    // streak, the update check and, the first time, the tutorial.
    function afterFirstFrame() {
        SecondaryPaneLogic.initializeSecondaryState()
        BibleScreenLogic.updateStreak()
        UpdateService.checkForUpdate(true)
        if (!screen.isEmbedded)
            tutorials.scheduleReaderTutorial()
        prepareSheets.start()
    }
    // The sheets are built between frames soon after the chapter shows, so
    // neither the launch nor the first tap on a button waits for them.
    Timer {
        id: prepareSheets
        interval: 500
        onTriggered: sheets.prepareAhead()
    }

    // --- Keyboard ---

    Binding {
        target: KeyboardShortcuts
        property: "screenActive"
        // The search page in front stops them, as any page over the main one does.
        value: screen.isActive && screen.visible && !screen.isEmbedded && !(sheets.searchPage && sheets.searchPage.visible)
    }
    Binding {
        target: KeyboardShortcuts
        property: "splitView"
        value: screen.split
    }

    Connections {
        target: KeyboardShortcuts
        function onTriggered(action) {
            const list = screen.primaryList
            switch (action) {
            case KeyboardShortcuts.PreviousChapter: BibleScreenLogic.goToPrevChapter(); break
            case KeyboardShortcuts.NextChapter: BibleScreenLogic.goToNextChapter(); break
            case KeyboardShortcuts.BookPicker: screen.openBookPicker(); break
            case KeyboardShortcuts.ChapterPicker: screen.openChapterPicker(); break
            case KeyboardShortcuts.FontSettings: screen.openFontSettingsControl(); break
            case KeyboardShortcuts.TranslationPicker: screen.showPrimaryTranslationPicker(); break
            case KeyboardShortcuts.PlayPause: BibleScreenLogic.toggleReadAloud(); break
            case KeyboardShortcuts.StopReading: BibleScreenLogic.stopReadAloud(); break
            case KeyboardShortcuts.StepBack: sheets.stepBack(); break
            case KeyboardShortcuts.SecondaryPreviousChapter: SecondaryPaneLogic.goToSecondaryPreviousChapter(); break
            case KeyboardShortcuts.SecondaryNextChapter: SecondaryPaneLogic.goToSecondaryNextChapter(); break
            case KeyboardShortcuts.SecondaryBookPicker: screen.openSecondaryBookPicker(); break
            case KeyboardShortcuts.SecondaryChapterPicker: screen.openSecondaryChapterPicker(); break
            case KeyboardShortcuts.SecondaryTranslationPicker: screen.showSecondaryTranslationPicker(); break
            }
            if (!list)
                return
            switch (action) {
            case KeyboardShortcuts.PageDown: list.scrollByKeys(list.height - list.lineStep); break
            case KeyboardShortcuts.PageUp: list.scrollByKeys(-(list.height - list.lineStep)); break
            case KeyboardShortcuts.LineDown: list.scrollByKeys(list.lineStep); break
            case KeyboardShortcuts.LineUp: list.scrollByKeys(-list.lineStep); break
            case KeyboardShortcuts.ChapterStart: list.jumpToEdge(true); break
            case KeyboardShortcuts.ChapterEnd: list.jumpToEdge(false); break
            }
        }
    }

    // Opening a picker or sheet first steps back once, so a sheet is
    // replaced, not stacked.
    function openBookPicker() {
        sheets.stepBack()
        sheets.picker().showBooks(true)
    }
    function openChapterPicker() {
        sheets.stepBack()
        sheets.picker().showChapters(BibleScreenLogic.currentBook, false)
    }
    function openSecondaryBookPicker() {
        sheets.stepBack()
        sheets.secondaryPicker().showBooks(true)
    }
    function openSecondaryChapterPicker() {
        sheets.stepBack()
        sheets.secondaryPicker().showChapters(SecondaryPaneLogic.paneBook, true)
    }
    function showPrimaryTranslationPicker() {
        sheets.stepBack()
        sheets.translationSheet().open()
    }
    function showSecondaryTranslationPicker() {
        sheets.stepBack()
        sheets.secondarySelector().open()
    }
    function openFontSettingsControl() {
        sheets.stepBack()
        sheets.fontSheet().open()
    }
    // Opens the search; a verse chosen there opens in the reader.
    function navigateToSearchWithCurrentState(searchVariant) {
        sheets.stepBack()
        sheets.openSearch(searchVariant)
    }
    function closeSplitView() {
        BibleScreenLogic.clearVerseHighlight()
        SplittedViewSettings.toggleSplitView()
        BibleScreenLogic.reportFirstTime("first_split_view")
    }
    function showStrongs(link) { sheets.showStrongs(link) }
    function stepBack() { sheets.stepBack() }
}
