import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessarine

// The verse search over the whole window: the field, the translation and
// book filter buttons, and the results in Bible order. chosen() hands the
// tapped verse back to the reader.
ScreenPage {
    id: page
    objectName: "searchPage"

    readonly property alias logic: logic
    readonly property bool dark: AppPalette.dark
    signal chosen(string book, int chapter, int verse)

    // It covers the window anyway; not modal, so a celebration shown over
    // it takes its own taps.
    modal: false

    onAboutToShow: {
        logic.reopen()
        logic.loadBooks()
        field.forceActiveFocus()
    }
    // The screens under it come back as it starts to leave.
    onOpened: PageCover.cover()
    onAboutToHide: PageCover.uncover()
    onClosed: logic.close()

    SearchLogic {
        id: logic
        // Amber in the light theme, the indigo accent in the dark, at half strength on the card.
        highlightColour: AppPalette.tint(page.dark ? AppPalette.accent : "#ffc107", 0.5, AppPalette.raised)
        onCelebrationRequested: badgeId => OverlayHelper.showCelebration(page.contentItem, badgeId)
        onScrollToTopRequested: if (results.visible) toTop.restart()
    }
    Connections {
        target: TranslationController
        function onActiveTranslationChanged() { logic.translationChanged() }
    }

    contentItem: Rectangle {
        color: AppPalette.page

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 60
                color: AppPalette.headerTop
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 4
                    anchors.rightMargin: 12
                    ToolButton {
                        objectName: "searchBack"
                        icon.source: "qrc:/qt/qml/Tessarine/icons/arrow-back.svg"
                        icon.color: AppPalette.text
                        onClicked: page.close()
                        ToolTip.visible: hovered
                        ToolTip.text: "Back"
                    }
                    TextField {
                        id: field
                        objectName: "searchField"
                        Layout.fillWidth: true
                        placeholderText: "Search Scriptures..."
                        font.family: FontProvider.fontFamily
                        rightPadding: 44
                        onAccepted: logic.search(text)
                        ToolButton {
                            objectName: "searchGo"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            icon.source: "qrc:/qt/qml/Tessarine/icons/search.svg"
                            icon.color: AppPalette.text
                            onClicked: logic.search(field.text)
                        }
                    }
                }
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 48
                color: AppPalette.headerBar
                RowLayout {
                    anchors.fill: parent
                    spacing: 0
                    BarButton {
                        objectName: "searchTranslationButton"
                        glyph: "translate"
                        text: TranslationController.activeTranslation
                        onClicked: translationSheet.open()
                    }
                    Rectangle {
                        Layout.preferredWidth: 1
                        Layout.preferredHeight: 28
                        color: AppPalette.mutedText
                        opacity: 0.5
                    }
                    BarButton {
                        objectName: "searchFilterButton"
                        glyph: logic.filterChosen ? "book-filled" : "book"
                        text: logic.filterLabel
                        bold: logic.filterChosen && logic.filter !== "All Books"
                        onClicked: filterSheet.show()
                    }
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                BusyIndicator {
                    objectName: "searchSpinner"
                    anchors.centerIn: parent
                    visible: logic.body === SearchLogic.Loading
                    running: visible
                }
                SearchResultsList {
                    id: results
                    anchors.fill: parent
                    visible: logic.body === SearchLogic.Results
                    logic: logic
                    onChosen: (book, chapter, verse) => {
                        page.close()
                        page.chosen(book, chapter, verse)
                    }
                    NumberAnimation {
                        id: toTop
                        target: results
                        property: "contentY"
                        to: results.originY
                        duration: 300
                        easing.type: Easing.OutCubic
                    }
                }
                Column {
                    anchors.centerIn: parent
                    spacing: 16
                    visible: logic.body === SearchLogic.NoResults
                    Label {
                        objectName: "noResults"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "No results found."
                        textFormat: Text.PlainText
                        font.family: FontProvider.fontFamily
                        font.pixelSize: 17
                        color: AppPalette.text
                    }
                    Button {
                        objectName: "tryAnotherTranslation"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Try a different translation"
                        onClicked: translationSheet.open()
                    }
                }
                Label {
                    objectName: "searchPrompt"
                    anchors.centerIn: parent
                    visible: logic.body === SearchLogic.Prompt
                    text: "Enter a search term above"
                    textFormat: Text.PlainText
                    font.family: FontProvider.fontFamily
                    font.pixelSize: 17
                    color: AppPalette.mutedText
                }
            }
        }

        PrimaryTranslationSheet {
            id: translationSheet
            isFromSearch: true
        }
        BookFilterSheet {
            id: filterSheet
            logic: logic
        }
    }

    component BarButton: AbstractButton {
        id: bar
        property string glyph
        property bool bold: false
        Layout.fillWidth: true
        Layout.fillHeight: true
        background: Rectangle {
            color: bar.hovered ? AppPalette.tint(AppPalette.accent, 0.12, AppPalette.headerBar) : "transparent"
        }
        contentItem: Item {
            Row {
                anchors.centerIn: parent
                spacing: 8
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: bar.glyph
                    color: AppPalette.text
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: bar.text
                    textFormat: Text.PlainText
                    font.family: FontProvider.fontFamily
                    font.pixelSize: 15
                    font.bold: bar.bold
                    color: AppPalette.text
                    elide: Text.ElideRight
                }
            }
        }
    }
}
