import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessarine

// The reading screen: the current chapter of BibleScreenLogic, chapter
// navigation and the study-mode switch. All state lives in the controller.
Page {
    id: screen

    header: ToolBar {
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8

            ToolButton {
                objectName: "previousChapterButton"
                text: "‹"
                font.pixelSize: 24
                enabled: BibleScreenLogic.currentBook !== ""
                onClicked: BibleScreenLogic.goToPrevChapter()
                ToolTip.visible: hovered
                ToolTip.text: "Previous chapter"
            }
            Label {
                objectName: "chapterTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 20
                font.bold: true
                elide: Text.ElideRight
                text: BibleScreenLogic.currentBook === ""
                      ? "Opening the Bible…"
                      : BibleScreenLogic.currentBook + " " + BibleScreenLogic.currentChapter
            }
            ToolButton {
                objectName: "nextChapterButton"
                text: "›"
                font.pixelSize: 24
                enabled: BibleScreenLogic.currentBook !== ""
                onClicked: BibleScreenLogic.goToNextChapter()
                ToolTip.visible: hovered
                ToolTip.text: "Next chapter"
            }
            Switch {
                objectName: "studyModeSwitch"
                // The accent would vanish on the toolbar's own colour.
                Material.accent: Material.Amber
                text: "Study"
                checked: BibleScreenLogic.isStudyMode
                onToggled: BibleScreenLogic.toggleReadMode()
            }
            ToolButton {
                objectName: "themeButton"
                text: ThemeController.isDark ? "☀" : "☾"
                font.pixelSize: 18
                onClicked: ThemeController.toggleTheme()
                ToolTip.visible: hovered
                ToolTip.text: "Light or dark"
            }
        }
    }

    ListView {
        id: verseList
        objectName: "verseList"
        anchors.fill: parent
        anchors.margins: 16
        clip: true
        model: BibleScreenLogic.verses
        spacing: 2
        ScrollBar.vertical: ScrollBar {}

        delegate: VerseText {
            required property var modelData
            width: verseList.width - 12
            verseNumber: modelData.verse
            verseText: modelData.text
            studyMode: BibleScreenLogic.isStudyMode
            dark: ThemeController.isDark
            fontFamily: FontProvider.fontFamily
            fontSize: FontSizeProvider.fontSize
            onStrongsActivated: link => screen.showStrongs(link)
        }

        // The controller saves the reading position from the rows in view.
        onContentYChanged: reportVisibleRows()
        onHeightChanged: reportVisibleRows()
        onCountChanged: reportVisibleRows()

        function reportVisibleRows() {
            if (height <= 0 || count === 0)
                return
            const rows = []
            const first = Math.max(0, indexAt(0, contentY))
            const last = indexAt(0, contentY + height - 1)
            for (let i = first; i <= (last < 0 ? count - 1 : last); ++i) {
                const row = itemAtIndex(i)
                if (row === null)
                    continue
                rows.push({ "index": i,
                            "leadingEdge": (row.y - contentY) / height,
                            "trailingEdge": (row.y + row.height - contentY) / height })
            }
            BibleScreenLogic.updateVisibleItems(rows)
        }

        // Places the row's top edge at alignment × the viewport height
        // (0 top, -0.1 a tenth above it).
        function showRow(index, alignment) {
            placeRow(index, alignment)
            // Rows above may still change height (fonts arriving, text
            // reflowing): place it again once the layout has settled.
            settle.index = index
            settle.alignment = alignment
            settle.passes = 3
            settle.restart()
        }

        function placeRow(index, alignment) {
            positionViewAtIndex(index, ListView.Beginning)
            contentY -= alignment * height
            returnToBounds()
        }

        Timer {
            id: settle
            property int index: 0
            property real alignment: 0
            property int passes: 0
            interval: 100
            repeat: true
            onTriggered: {
                verseList.placeRow(index, alignment)
                if (--passes <= 0)
                    stop()
            }
        }

        // A reader who starts scrolling takes over from any pending placement.
        onMovementStarted: settle.stop()

        Component.onCompleted: BibleScreenLogic.setListAttached(true)
        Component.onDestruction: BibleScreenLogic.setListAttached(false)
    }

    Connections {
        target: BibleScreenLogic
        function onScrollToVerseRequested(index, alignment, animate) {
            verseList.showRow(index, alignment)
        }
        function onSnackbarRequested(title, message) {
            screen.showMessage(title + ": " + message)
        }
        function onToastRequested(message) {
            screen.showMessage(message)
        }
    }

    // Shows the lexicon entry of a Strong's link; a full sheet comes later.
    function showStrongs(link) {
        const entry = VerseFormatter.lookUpLink(link)
        if (entry.strongs === undefined) {
            showMessage("No lexicon entry for " + link.replace("strongs:", ""))
            return
        }
        showMessage(entry.strongs + "  " + entry.word + " — " + entry.gloss)
    }

    function showMessage(text) {
        messageLabel.text = text
        message.open()
    }

    Popup {
        id: message
        objectName: "messagePopup"
        parent: Overlay.overlay
        x: Math.round((parent.width - implicitWidth) / 2)
        y: parent.height - implicitHeight - 24
        padding: 12
        closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
        onOpened: closeTimer.restart()
        Label {
            id: messageLabel
            objectName: "messageLabel"
            wrapMode: Text.Wrap
            width: Math.min(implicitWidth, screen.width - 80)
        }
        Timer {
            id: closeTimer
            interval: 4000
            onTriggered: message.close()
        }
    }
}
