import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessarine

// The book, chapter and verse pickers: one sheet that steps from books to
// chapters to verses, so only one picker is ever open. The split view's
// second pane has its own, over its own translation, without verses.
BottomSheet {
    id: picker
    objectName: "passagePicker"
    heightFraction: 0.75

    // "books", "chapters" or "verses".
    property string stage: "books"
    property string book: ""
    property int chapter: 1
    property bool backToBooks: true
    property var cards: []
    property var numbers: []
    readonly property bool dark: ThemeController.isDark
    // Picks for the split view's second pane.
    property bool secondary: false
    readonly property string currentBook: secondary ? SecondaryPaneLogic.paneBook : BibleScreenLogic.currentBook
    readonly property int currentChapter: secondary ? SecondaryPaneLogic.paneChapter : BibleScreenLogic.currentChapter

    function booksFor(query) {
        return secondary ? SecondaryPaneLogic.bookCards(query) : BibleScreenLogic.bookCards(query)
    }

    function showBooks(backToBooks) {
        picker.backToBooks = backToBooks
        stage = "books"
        search.text = ""
        cards = booksFor("")
        if (!opened)
            open()
        search.forceActiveFocus()
    }
    function showChapters(book, backToBooks) {
        picker.backToBooks = backToBooks
        // The pane's book is looked up again in its translation first.
        numbers = secondary ? SecondaryPaneLogic.chapterNumbers() : BibleScreenLogic.chapterNumbers(book)
        picker.book = secondary ? SecondaryPaneLogic.paneBook : book
        stage = "chapters"
        if (!opened)
            open()
        // The hidden search field must not keep the keyboard.
        numberGrid.forceActiveFocus()
    }
    function showVerses(book, chapter) {
        picker.book = book
        picker.chapter = chapter
        numbers = BibleScreenLogic.verseNumbers(book, chapter)
        stage = "verses"
        if (!opened)
            open()
        numberGrid.forceActiveFocus()
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            visible: picker.stage !== "books"
            ToolButton {
                objectName: "pickerBack"
                visible: picker.stage === "verses" || picker.backToBooks
                icon.source: "qrc:/qt/qml/Tessarine/icons/arrow-back.svg"
                onClicked: picker.stage === "verses" ? picker.showChapters(picker.book, true)
                                                     : picker.showBooks(picker.backToBooks)
            }
            Label {
                objectName: "pickerTitle"
                Layout.fillWidth: true
                text: picker.stage === "chapters" ? picker.book + " - Select Chapter"
                                                  : picker.book + " " + picker.chapter + " - Select Verse"
                textFormat: Text.PlainText
                font.bold: true
                font.pixelSize: 18
                font.family: FontProvider.fontFamily
                elide: Text.ElideRight
            }
        }

        TextField {
            id: search
            objectName: "bookSearch"
            visible: picker.stage === "books"
            Layout.fillWidth: true
            placeholderText: picker.secondary ? "Search (Secondary)" : "Search"
            leftPadding: picker.secondary ? 40 : 12
            Icon {
                visible: picker.secondary
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                glyph: "search"
                color: AppPalette.mutedText
            }
            font.family: FontProvider.fontFamily
            onTextChanged: {
                picker.message = ""
                if (picker.stage === "books")
                    picker.cards = picker.booksFor(text)
            }
            // Enter opens a typed reference ("ps 119:105"), or the first book listed.
            onAccepted: picker.openTyped(text)
            // Typing keys are letters here, but Escape still closes the picker.
            Keys.onEscapePressed: picker.close()
        }

        Label {
            objectName: "pickerMessage"
            visible: picker.stage === "books" && (picker.message !== "" || picker.cards.length === 0)
            Layout.fillWidth: true
            text: picker.message !== "" ? picker.message : "No books found."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 15
            font.family: FontProvider.fontFamily
            color: picker.message !== "" ? AppPalette.readableOn(Material.color(Material.Red), picker.sheetColor)
                                         : AppPalette.mutedText
        }

        GridView {
            id: bookGrid
            objectName: "bookGrid"
            visible: picker.stage === "books"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            cellWidth: width / 2
            cellHeight: 72
            model: picker.cards
            ScrollBar.vertical: ScrollBar {}
            delegate: Item {
                required property var modelData
                width: bookGrid.cellWidth
                height: bookGrid.cellHeight
                AbstractButton {
                    objectName: "bookCard_" + modelData.name
                    anchors.fill: parent
                    anchors.margins: 5
                    onClicked: picker.chooseBook(modelData.name)
                    background: Rectangle {
                        radius: 12
                        color: picker.dark ? Qt.rgba(1, 1, 1, parent.hovered ? 0.14 : 0.08)
                                           : Qt.rgba(1, 1, 1, parent.hovered ? 1 : 0.85)
                    }
                    contentItem: Column {
                        leftPadding: 12
                        topPadding: 10
                        spacing: 2
                        Text {
                            width: parent.width - 24
                            text: modelData.name
                            textFormat: Text.PlainText
                            font.bold: true
                            font.pixelSize: 16
                            font.family: FontProvider.fontFamily
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 10
                            elide: Text.ElideRight
                            color: picker.dark ? "white" : "#212121"
                        }
                        Text {
                            textFormat: Text.PlainText
                            text: modelData.label
                            font.pixelSize: 13
                            font.family: FontProvider.fontFamily
                            color: picker.dark ? "#B0B0B0" : "#616161"
                        }
                    }
                }
            }
        }

        GridView {
            id: numberGrid
            objectName: "numberGrid"
            visible: picker.stage !== "books"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            cellWidth: width / 5
            cellHeight: 58
            model: picker.numbers
            ScrollBar.vertical: ScrollBar {}
            delegate: Item {
                required property var modelData
                width: numberGrid.cellWidth
                height: numberGrid.cellHeight
                readonly property bool current: picker.stage === "chapters"
                                                && picker.book === picker.currentBook
                                                && modelData === picker.currentChapter
                AbstractButton {
                    objectName: "numberCell_" + modelData
                    anchors.fill: parent
                    anchors.margins: 5
                    onClicked: picker.choose(modelData)
                    background: Rectangle {
                        radius: 12
                        color: parent.parent.current ? Material.color(Material.Indigo)
                               : picker.dark ? Qt.rgba(1, 1, 1, parent.hovered ? 0.14 : 0.08)
                                             : Qt.rgba(1, 1, 1, parent.hovered ? 1 : 0.85)
                    }
                    contentItem: Text {
                        text: modelData
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.bold: true
                        font.pixelSize: 16
                        font.family: FontProvider.fontFamily
                        color: parent.parent.current || picker.dark ? "white" : "#212121"
                    }
                }
            }
        }
    }

    // Why the typed reference could not be opened; "" while there is nothing to say.
    property string message: ""

    function openTyped(text) {
        message = ""
        if (text.trim() === "")
            return
        if (/\d\s*$/.test(text) && !secondary) {
            const reason = BibleScreenLogic.openTypedReference(text)
            if (reason === "")
                close()
            else
                message = reason
        } else if (cards.length > 0) {
            chooseBook(cards[0].name)
        }
    }

    function chooseBook(name) {
        // The second pane moves to the book's first chapter at once.
        if (secondary)
            SecondaryPaneLogic.chooseBook(name)
        showChapters(name, backToBooks)
    }

    function choose(number) {
        if (stage === "chapters" && secondary) {
            close()
            SecondaryPaneLogic.chooseChapter(number)
        } else if (stage === "chapters" && SplittedViewSettings.isSplitViewEnabled) {
            // Two panes leave no room to pick a verse: the chapter opens at its top.
            DebugLog.write("Split view is enabled. Loading chapter directly.")
            const chosenBook = book
            close()
            BibleScreenLogic.openBookChapterVerse(chosenBook, number, 1, false)
        } else if (stage === "chapters") {
            showVerses(book, number)
        } else {
            const chosenBook = book
            close()
            BibleScreenLogic.openBookChapterVerse(chosenBook, chapter, number, false)
        }
    }
}
