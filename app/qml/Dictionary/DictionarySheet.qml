import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessarine

// One Strong's entry from the dictionary: the word, its short gloss, the
// code and language chips and the titled sections, whose codes are links.
// A link that names a known entry closes the sheet and opens it again on
// that entry, in the same font, so the reader sees the sheet change.
BottomSheet {
    id: sheet
    objectName: "dictionarySheet"
    heightFraction: 0.7
    minFraction: 0.7
    maxFraction: 0.9

    // The entry shown (LexiconEntry keys) and the family it was opened
    // with; the sheet keeps that family even if the setting changes.
    property var entry: ({})
    property string fontFamily: FontProvider.fontFamily
    readonly property string linkColour: AppPalette.readableOn(AppPalette.accent, AppPalette.sheet)
    readonly property var view: DictionarySheetFormatter.content(entry, linkColour)
    // The entry a tapped link named, opened once this sheet has closed.
    property var following: null

    // Opens the sheet on entry in the family given.
    function show(nextEntry, family) {
        fontFamily = family
        entry = nextEntry
        flick.contentY = 0
        if (!opened)
            open()
    }

    function followLink(link) {
        const next = DictionarySheetFormatter.lookUpLink(link)
        if (next.strongs === undefined || !visible)
            return
        following = { entry: next, family: fontFamily }
        close()
    }

    Connections {
        target: sheet
        function onClosed() {
            if (!sheet.following)
                return
            const next = sheet.following
            sheet.following = null
            sheet.show(next.entry, next.family)
        }
    }

    Flickable {
        id: flick
        objectName: "dictionarySheetFlick"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        contentHeight: column.implicitHeight + 40
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 20
            y: 8
            width: flick.width - 40
            spacing: 0

            Label {
                objectName: "sheetWord"
                Layout.fillWidth: true
                text: sheet.view.word
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppPalette.text
                font.family: sheet.fontFamily
                font.pixelSize: 28
                font.bold: true
            }
            Label {
                objectName: "sheetShortGloss"
                Layout.fillWidth: true
                Layout.topMargin: 4
                visible: text !== ""
                text: sheet.view.shortGloss
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppPalette.mutedText
                font.family: sheet.fontFamily
                font.pixelSize: 17
            }
            Flow {
                Layout.fillWidth: true
                Layout.topMargin: 16
                Layout.bottomMargin: 20
                spacing: 8
                Chip {
                    objectName: "sheetCode"
                    text: sheet.view.codeChip
                    fill: AppPalette.fab
                    textColor: AppPalette.fabIcon
                    fontFamily: sheet.fontFamily
                }
                Chip {
                    objectName: "sheetLanguage"
                    text: sheet.view.languageChip
                    fontFamily: sheet.fontFamily
                }
            }

            Repeater {
                model: sheet.view.sections
                ColumnLayout {
                    required property var modelData
                    objectName: "section_" + modelData.title
                    Layout.fillWidth: true
                    Layout.bottomMargin: 20
                    spacing: 6
                    Label {
                        objectName: "sectionTitle"
                        text: modelData.title
                        textFormat: Text.PlainText
                        color: AppPalette.text
                        font.family: sheet.fontFamily
                        font.pixelSize: 18
                        font.weight: Font.DemiBold
                    }
                    // Rich text built from escaped pieces by
                    // DictionarySheetContent; only its links are markup.
                    Text {
                        objectName: "sectionText"
                        Layout.fillWidth: true
                        text: modelData.html
                        textFormat: Text.RichText
                        wrapMode: Text.Wrap
                        color: AppPalette.text
                        font.family: sheet.fontFamily
                        font.pixelSize: 15
                        lineHeight: 1.3
                        onLinkActivated: link => sheet.followLink(link)
                        HoverHandler {
                            cursorShape: parent.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
                        }
                    }
                }
            }
        }
    }

    // A rounded label; the dictionary's rows use it for their language too.
    component Chip: Rectangle {
        property alias text: label.text
        property string fontFamily: FontProvider.fontFamily
        property color fill: AppPalette.headerBar
        property color textColor: AppPalette.text
        implicitWidth: label.implicitWidth + 24
        implicitHeight: 30
        radius: 15
        color: fill
        Label {
            id: label
            anchors.centerIn: parent
            textFormat: Text.PlainText
            color: parent.textColor
            font.family: parent.fontFamily
            font.pixelSize: 13
            font.bold: true
        }
    }
}
