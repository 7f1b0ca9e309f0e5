import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessarine

// One verse of the single-view list: the number circle and the body with
// its highlight, selection outline and bookmark and note markers.
Item {
    id: tile

    required property var modelData
    readonly property var row: modelData
    required property int index
    property bool embedded: false
    readonly property int verse: row.verse
    // Read from the palette as one set, again whenever the theme changes.
    readonly property var colours: {
        AppPalette.dark
        return AppPalette.verseColours(highlightColor, selected)
    }
    // Re-read whenever records, the selection or the chapter change.
    readonly property var decoration: {
        BibleScreenLogic.annotationsRevision
        return BibleScreenLogic.verseDecoration(verse)
    }
    readonly property bool selected: {
        BibleScreenLogic.annotationsRevision
        return BibleScreenLogic.isVerseSelected(verse)
    }
    readonly property bool isTarget: BibleScreenLogic.highlightedVerse === verse
                                     && row.book === BibleScreenLogic.currentBook
                                     && row.chapter === BibleScreenLogic.currentChapter
    readonly property string highlightColor: decoration.highlightColor

    signal bookmarkTapped(int verse)
    signal noteTapped(int verse, string note)
    signal strongsActivated(string link)
    signal longPressed(int verse)

    implicitHeight: body.height + 6

    objectName: "verseTile" + verse

    TapHandler {
        onTapped: if (!tile.embedded) BibleScreenLogic.onVerseTap(tile.verse)
        onLongPressed: tile.longPressed(tile.verse)
    }

    Rectangle {
        id: circle
        objectName: "verseNumberCircle"
        x: 0
        y: 8
        width: 30
        height: 30
        radius: 15
        color: tile.selected ? AppPalette.verseNumberCircle : "transparent"
        border.width: tile.isTarget && !tile.selected ? 2 : 0
        border.color: AppPalette.verseNumberCircle
        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: tile.verse
            font.bold: true
            font.family: FontProvider.fontFamily
            font.pixelSize: 13
            color: { AppPalette.dark; return AppPalette.verseNumber(tile.selected) }
        }
    }

    Rectangle {
        id: body
        objectName: "verseBodyBox"
        anchors.left: circle.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        y: 2
        height: text.implicitHeight + 16
        radius: 10
        color: tile.colours.body
        border.width: tile.selected || tile.isTarget ? 1.5 : 0
        border.color: AppPalette.verseNumberCircle
        Behavior on color { ColorAnimation { duration: 150 } }

        VerseText {
            id: text
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 8
            anchors.rightMargin: markers.visible ? markers.width + 12 : 8
            verseText: tile.row.text || ""
            isStudyMode: BibleScreenLogic.isStudyMode
            isHighlighted: tile.highlightColor !== ""
            textColor: tile.colours.text
            tagColor: tile.colours.tag
            onStrongsActivated: link => tile.strongsActivated(link)
        }

        Column {
            id: markers
            visible: tile.decoration.showBookmark || tile.decoration.showNote
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.topMargin: 4
            anchors.bottomMargin: 4

            Marker {
                objectName: "bookmarkMarker"
                visible: tile.decoration.showBookmark
                icon: "bookmark"
                label: tile.decoration.rangeLabel
                tint: tile.colours.bookmark
                onTapped: tile.bookmarkTapped(tile.verse)
            }
            Item {
                width: 1
                height: Math.max(0, markers.height - (tile.decoration.showBookmark ? 26 : 0)
                                    - (tile.decoration.showNote ? 26 : 0))
            }
            Marker {
                objectName: "noteMarker"
                visible: tile.decoration.showNote
                icon: "note"
                label: tile.decoration.rangeLabel
                tint: tile.colours.note
                onTapped: tile.noteTapped(tile.verse, tile.decoration.note)
            }
        }
    }

    component Marker: Item {
        id: marker
        property string icon
        property string label
        property color tint
        signal tapped()
        implicitWidth: row.implicitWidth
        implicitHeight: 26
        width: implicitWidth
        height: implicitHeight
        Row {
            id: row
            spacing: 2
            height: parent.height
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                glyph: marker.icon
                color: marker.tint
            }
            Text {
                textFormat: Text.PlainText
                visible: marker.label !== ""
                anchors.verticalCenter: parent.verticalCenter
                text: marker.label
                font.pixelSize: 11
                color: marker.tint
            }
        }
        // A MouseArea takes the press for itself, so tapping a marker
        // does not also select the verse under it.
        MouseArea {
            anchors.fill: parent
            anchors.margins: -4
            cursorShape: Qt.PointingHandCursor
            onClicked: marker.tapped()
        }
    }
}
