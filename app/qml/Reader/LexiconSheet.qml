import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessarine

// One Strong's entry: number and language chips, the word, its short gloss,
// the linked "Gloss" section and the titled sections. A reference in the
// gloss replaces the entry with the one it names.
BottomSheet {
    id: sheet
    objectName: "lexiconSheet"
    heightFraction: 0.7
    minFraction: 0.7
    maxFraction: 0.9
    sheetColor: dark ? "#161520" : "#5C6BC0"
    readonly property bool dark: ThemeController.isDark
    property var entryView: ({})

    // Opens the sheet for entry (a lexicon entry map).
    function show(entry) {
        entryView = VerseFormatter.lexiconSheet(entry, dark)
        flick.contentY = 0
        if (!opened)
            open()
    }

    Flickable {
        id: flick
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

            Row {
                spacing: 8
                Chip {
                    objectName: "lexiconNumber"
                    text: sheet.entryView.numberLabel || ""
                    fill: sheet.dark ? "#37474F" : "#43A047"
                    textColor: "white"
                }
                Chip {
                    objectName: "lexiconLanguage"
                    text: sheet.entryView.language || ""
                    fill: "white"
                    textColor: Qt.rgba(0, 0, 0, 0.87)
                }
            }
            Item { implicitHeight: 16 }
            Label {
                objectName: "lexiconWord"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: sheet.entryView.word || ""
                color: "white"
                font.pixelSize: 22
                font.bold: true
                font.family: FontProvider.fontFamily
                wrapMode: Text.Wrap
            }
            Item { implicitHeight: 4 }
            Label {
                objectName: "lexiconShortGloss"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: sheet.entryView.shortGloss || ""
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 16
                font.family: FontProvider.fontFamily
                wrapMode: Text.Wrap
            }
            Item { implicitHeight: 25 }

            ColumnLayout {
                visible: (sheet.entryView.glossHtml || "") !== ""
                Layout.fillWidth: true
                spacing: 6
                Label {
                    textFormat: Text.PlainText
                    text: "Gloss"
                    color: "white"
                    font.pixelSize: 20
                    font.bold: true
                    font.family: FontProvider.fontFamily
                }
                Text {
                    objectName: "lexiconGloss"
                    Layout.fillWidth: true
                    Layout.bottomMargin: 20
                    textFormat: Text.RichText
                    wrapMode: Text.Wrap
                    color: Qt.rgba(1, 1, 1, 0.85)
                    font.pixelSize: 16
                    font.family: FontProvider.fontFamily
                    text: sheet.entryView.glossHtml || ""
                    onLinkActivated: link => {
                        const entry = VerseFormatter.lookUpLink(link)
                        if (entry.strongs !== undefined)
                            sheet.show(entry)
                    }
                    HoverHandler {
                        cursorShape: parent.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
                    }
                }
            }

            Repeater {
                model: sheet.entryView.sections || []
                ColumnLayout {
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.bottomMargin: 20
                    spacing: 6
                    Label {
                        textFormat: Text.PlainText
                        text: modelData.title
                        color: "white"
                        font.pixelSize: 18
                        font.weight: Font.DemiBold
                        font.family: FontProvider.fontFamily
                    }
                    Label {
                        Layout.fillWidth: true
                        text: modelData.body
                        color: Qt.rgba(1, 1, 1, 0.7)
                        font.pixelSize: 15
                        lineHeight: 1.4
                        font.family: FontProvider.fontFamily
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                    }
                }
            }
        }
    }

    component Chip: Rectangle {
        property alias text: label.text
        property color fill
        property color textColor
        implicitWidth: label.implicitWidth + 28
        implicitHeight: 36
        radius: 18
        color: fill
        border.color: "white"
        border.width: 1
        Label {
            id: label
            textFormat: Text.PlainText
            anchors.centerIn: parent
            font.bold: true
            font.family: FontProvider.fontFamily
            color: parent.textColor
        }
    }
}
