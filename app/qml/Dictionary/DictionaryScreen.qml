import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessarine

// The Strong's dictionary over the whole window: the lexicon in a Hebrew /
// Aramaic tab and a Greek tab under a search field, each entry opening in
// the dictionary sheet. The lexicon starts loading when the page is
// created, so it is usually in by the time the reader opens it.
ScreenPage {
    id: page
    objectName: "dictionaryPage"

    // The host's snackbar, if any: going back closes it first, so a message
    // about this page does not linger over the one below.
    property Snackbar snackbar: null
    readonly property alias logic: logic
    readonly property alias sheet: sheet

    function goBack() {
        if (snackbar && snackbar.showing)
            snackbar.hide()
        close()
    }

    // The dictionary opens slowly, over a second, as a page one settles
    // into rather than a dialog.
    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 1000; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: 0.96; to: 1; duration: 1000; easing.type: Easing.OutCubic }
    }
    onOpened: {
        PageCover.cover()
        searchField.forceActiveFocus()
    }
    onAboutToHide: PageCover.uncover()

    DictionaryLogic {
        id: logic
        Component.onCompleted: load()
    }

    DictionarySheet {
        id: sheet
        parent: Overlay.overlay
    }

    contentItem: Item {
        Rectangle {
            anchors.fill: parent
            color: AppPalette.sheet
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 56
                color: AppPalette.headerTop
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 4
                    anchors.rightMargin: 12
                    ToolButton {
                        objectName: "backButton"
                        icon.source: "qrc:/qt/qml/Tessarine/icons/arrow-back.svg"
                        icon.color: AppPalette.text
                        onClicked: page.goBack()
                    }
                    TextField {
                        id: searchField
                        objectName: "dictionarySearch"
                        Layout.fillWidth: true
                        placeholderText: "Search Strong’s, word, or gloss..."
                        font.family: FontProvider.fontFamily
                        color: AppPalette.text
                        onTextChanged: logic.query = text
                    }
                }
            }

            TabBar {
                id: tabs
                objectName: "dictionaryTabs"
                Layout.fillWidth: true
                font.family: FontProvider.fontFamily
                font.capitalization: Font.MixedCase
                // As on the translation screen: the theme's indigo is too
                // faint on the bar for the selected tab.
                Material.accent: AppPalette.text
                background: Rectangle { color: AppPalette.headerBar }
                TabButton { objectName: "hebrewTab"; text: "Hebrew / Aramaic"; font.bold: checked }
                TabButton { objectName: "greekTab"; text: "Greek"; font.bold: checked }
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                StackLayout {
                    anchors.fill: parent
                    currentIndex: tabs.currentIndex
                    EntryList { objectName: "hebrewList"; model: logic.hebrew }
                    EntryList { objectName: "greekList"; model: logic.greek }
                }

                Rectangle {
                    objectName: "loadingLayer"
                    anchors.fill: parent
                    visible: logic.loading
                    color: AppPalette.backdrop
                    BusyIndicator {
                        anchors.centerIn: parent
                        running: logic.loading
                    }
                    // Nothing under the layer is live while it shows.
                    MouseArea {
                        anchors.fill: parent
                        acceptedButtons: Qt.AllButtons
                        onWheel: wheel => { wheel.accepted = true }
                    }
                }
            }
        }
    }

    // One tab: its entries a page at a time, or why there are none.
    component EntryList: Item {
        id: tab
        required property DictionaryListModel model

        Label {
            objectName: "emptyText"
            anchors.centerIn: parent
            width: parent.width - 48
            visible: !logic.loading && tab.model.filteredCount === 0
            text: "No results found.\nTry switching tabs or adjusting your search."
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: AppPalette.mutedText
            font.family: FontProvider.fontFamily
            font.pixelSize: 15
        }

        ListView {
            id: list
            objectName: "entryList"
            anchors.fill: parent
            visible: tab.model.filteredCount > 0
            model: tab.model
            clip: true
            // Every keystroke replaces the rows: reusing them keeps a keystroke
            // within a frame.
            reuseItems: true
            ScrollBar.vertical: ScrollBar {}
            delegate: EntryRow {
                onClicked: sheet.show(tab.model.entryAt(index), FontProvider.fontFamily)
            }
            footer: Item {
                width: list.width
                height: tab.model.hasMore ? 72 : 0
                Button {
                    objectName: "seeMore"
                    anchors.centerIn: parent
                    visible: tab.model.hasMore
                    text: "See More"
                    font.family: FontProvider.fontFamily
                    font.capitalization: Font.MixedCase
                    onClicked: tab.model.seeMore()
                }
            }
        }
    }

    component EntryRow: ItemDelegate {
        id: row
        required property int index
        required property string strongs
        required property string title
        required property string subtitle
        required property string language

        objectName: "dictRow_" + strongs
        width: ListView.view ? ListView.view.width : implicitWidth
        font.family: FontProvider.fontFamily
        background: Rectangle { color: row.down ? Qt.rgba(0.5, 0.5, 0.5, 0.12) : "transparent" }

        contentItem: RowLayout {
            spacing: 12
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    objectName: "rowTitle"
                    Layout.fillWidth: true
                    text: row.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 16
                    font.bold: true
                    color: AppPalette.text
                }
                Label {
                    objectName: "rowGloss"
                    Layout.fillWidth: true
                    text: row.subtitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font.pixelSize: 13
                    color: AppPalette.mutedText
                }
            }
            DictionarySheet.Chip {
                objectName: "rowLanguage"
                text: row.language
                fontFamily: row.font.family
            }
        }
    }
}
