import QtQuick
import QtQuick.Controls
import Tessarine

// The results of a search: the count line, then one card per verse with the
// searched words marked. Only the cards in view are built.
ListView {
    id: list
    objectName: "searchResults"

    required property var logic
    signal chosen(string book, int chapter, int verse)

    clip: true
    spacing: 10
    leftMargin: 16
    rightMargin: 16
    topMargin: 12
    bottomMargin: 100
    boundsBehavior: Flickable.StopAtBounds
    reuseItems: true
    model: logic.results
    ScrollBar.vertical: ScrollBar {}

    header: Text {
        objectName: "resultsHeader"
        width: list.width - list.leftMargin - list.rightMargin
        bottomPadding: 12
        horizontalAlignment: Text.AlignHCenter
        text: list.logic.header
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: FontProvider.fontFamily
        font.pixelSize: 15
        color: AppPalette.mutedText
    }

    delegate: AbstractButton {
        id: card
        required property string book
        required property int chapter
        required property int verse
        required property string reference
        required property string verseHtml
        objectName: "resultCard_" + reference
        width: list.width - list.leftMargin - list.rightMargin
        implicitHeight: column.implicitHeight
        onClicked: list.chosen(book, chapter, verse)
        background: Rectangle {
            radius: 14
            color: card.hovered ? AppPalette.tint(AppPalette.accent, 0.08, AppPalette.raised) : AppPalette.raised
        }
        contentItem: Column {
            id: column
            padding: 14
            spacing: 6
            Text {
                objectName: "resultReference"
                width: card.width - 28
                text: card.reference
                textFormat: Text.PlainText
                font.family: FontProvider.fontFamily
                font.pixelSize: 16
                font.bold: true
                color: AppPalette.text
            }
            Text {
                objectName: "resultText"
                width: card.width - 28
                // Escaped by the controller; only its own marks are markup.
                text: card.verseHtml
                textFormat: Text.RichText
                wrapMode: Text.Wrap
                font.family: FontProvider.fontFamily
                font.pixelSize: 16
                lineHeight: 1.3
                color: AppPalette.text
            }
        }
    }
}
