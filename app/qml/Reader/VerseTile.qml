import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessarine

// One verse of the single-view list: the number circle and the body with
// its highlight, selection outline and bookmark and note markers.
Item {
    id: tile

    // The row's roles from VerseListModel.
    required property int index
    required property int verse
    required property string text
    required property string book
    required property int chapter
    required property string highlightColor
    required property string note
    required property bool showBookmark
    required property bool showNote
    required property string rangeLabel
    required property bool selected

    property bool embedded: false
    // The reader controller this shows: the tab's own, or an embedded reader's.
    property QtObject logic: BibleScreenLogic
    // Only the reader's own list selects verses on a tap.
    property bool tappable: true
    // A split pane: no target outline, the pane marker colours and a
    // slower cross-fade.
    property bool paneStyle: false
    property bool showTarget: true
    // Read from the palette as one set, again whenever the theme changes.
    readonly property var colours: {
        AppPalette.dark
        return AppPalette.verseColours(highlightColor, selected, paneStyle)
    }
    readonly property bool isTarget: showTarget && tile.logic.highlightedVerse === verse
                                     && book === tile.logic.currentBook
                                     && chapter === tile.logic.currentChapter

    // A tile handed over to another verse takes its colour at once; only a
    // change to its own verse's highlight fades.
    property bool fadesColour: true
    ListView.onReused: {
        fadesColour = false
        Qt.callLater(() => tile.fadesColour = true)
    }

    signal bookmarkTapped(int verse)
    signal noteTapped(int verse, string note)
    signal strongsActivated(string link)
    signal longPressed(int verse, string book, int chapter)

    implicitHeight: body.height + 6

    objectName: "verseTile" + verse

    TapHandler {
        onTapped: if (tile.tappable) tile.logic.onVerseTap(tile.verse)
        onLongPressed: tile.longPressed(tile.verse, tile.book, tile.chapter)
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
        height: verseBody.implicitHeight + 16
        radius: 10
        color: tile.colours.body
        border.width: tile.selected || tile.isTarget ? 1.5 : 0
        border.color: AppPalette.verseNumberCircle
        Behavior on color {
            enabled: tile.fadesColour
            ColorAnimation { duration: 150 }
        }

        VerseText {
            id: verseBody
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 8
            anchors.rightMargin: markers.visible ? markers.width + 12 : 8
            verseText: tile.text
            isStudyMode: tile.logic.isStudyMode
            isHighlighted: tile.highlightColor !== ""
            fadeMs: tile.paneStyle ? 350 : 250
            textColor: tile.colours.text
            tagColor: tile.colours.tag
            onStrongsActivated: link => tile.strongsActivated(link)
        }

        Column {
            id: markers
            visible: tile.showBookmark || tile.showNote
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.topMargin: 4
            anchors.bottomMargin: 4

            Marker {
                objectName: "bookmarkMarker"
                visible: tile.showBookmark
                icon: "bookmark"
                label: tile.rangeLabel
                tint: tile.colours.bookmark
                onTapped: tile.bookmarkTapped(tile.verse)
            }
            Item {
                width: 1
                height: Math.max(0, markers.height - (tile.showBookmark ? 26 : 0)
                                    - (tile.showNote ? 26 : 0))
            }
            Marker {
                objectName: "noteMarker"
                visible: tile.showNote
                icon: "note"
                label: tile.rangeLabel
                tint: tile.colours.note
                onTapped: tile.noteTapped(tile.verse, tile.note)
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
