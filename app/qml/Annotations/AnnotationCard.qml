import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessarine

// One bookmark, highlight or note. A highlight's card takes a tint of its
// colour; a note shows the verse and the note beneath; bookmarks and notes
// open their passage from a button. Swiping from the end asks to delete.
SwipeDelegate {
    id: card

    required property int index
    required property string key
    required property string kind
    required property string reference
    required property string colour
    required property string note
    required property var tags
    required property string verseText
    required property string verseRichText
    required property string versePlainText
    property string tagFilter: ""
    property bool covered: false

    signal passageRequested()
    signal tagTapped(string tag)

    objectName: "annotation_" + index
    padding: 14
    font.family: FontProvider.fontFamily
    swipe.enabled: true
    swipe.right: Rectangle {
        objectName: "deleteBackground"
        width: card.width
        height: card.height
        radius: 14
        color: AppPalette.danger
        Icon {
            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            width: 26
            height: 26
            glyph: "delete"
            color: "white"
        }
    }
    ListView.onReused: swipe.close()

    // Only highlights are tinted; the palette keeps the text readable on the tint.
    readonly property string tint: kind === "highlight" ? colour : ""

    background: Rectangle {
        radius: 14
        color: { AppPalette.dark; return AppPalette.annotationCard(card.tint) }
        border.color: AppPalette.divider
        border.width: 1
    }

    contentItem: RowLayout {
        spacing: 12

        Icon {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 2
            Layout.preferredWidth: 22
            Layout.preferredHeight: 22
            glyph: card.kind === "note" ? "note" : card.kind === "highlight" ? "highlight" : "bookmark"
            color: card.kind === "highlight" ? card.colour
                 : card.kind === "bookmark" ? AppPalette.bookmarkIcon : AppPalette.accent
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6

            Label {
                objectName: "reference"
                Layout.fillWidth: true
                text: card.reference
                textFormat: Text.PlainText
                font.bold: true
                font.pixelSize: 15
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: { AppPalette.dark; return AppPalette.annotationText(card.tint) }
            }
            Label {
                objectName: "verseText"
                Layout.fillWidth: true
                visible: card.verseText !== ""
                // A note's verse is all italics; the others keep the verse's own.
                text: card.kind === "note" ? card.versePlainText : card.verseRichText
                textFormat: card.kind === "note" ? Text.PlainText : Text.StyledText
                font.italic: card.kind === "note"
                font.family: FontProvider.fontFamily
                font.pixelSize: 14
                wrapMode: Text.Wrap
                maximumLineCount: card.kind === "highlight" ? 8 : 4
                elide: Text.ElideRight
                color: { AppPalette.dark; return AppPalette.annotationMutedText(card.tint) }
            }
            Label {
                objectName: "noteText"
                Layout.fillWidth: true
                visible: card.kind === "note"
                text: card.note
                textFormat: Text.PlainText
                font.family: FontProvider.fontFamily
                font.pixelSize: 15
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                color: AppPalette.text
            }
            Flow {
                Layout.fillWidth: true
                visible: card.tags.length > 0
                spacing: 6
                Repeater {
                    model: card.tags
                    delegate: TagChip {
                        required property string modelData
                        name: modelData
                        selected: card.tagFilter === modelData
                        onClicked: card.tagTapped(modelData)
                    }
                }
            }
        }

        ToolButton {
            objectName: "openPassage"
            Layout.alignment: Qt.AlignTop
            visible: card.kind !== "highlight"
            icon.source: "qrc:/qt/qml/Tessarine/icons/open-in.svg"
            icon.color: AppPalette.mutedText
            ToolTip.visible: hovered && !card.covered
            ToolTip.text: "Open passage"
            onClicked: card.passageRequested()
        }
    }
}
