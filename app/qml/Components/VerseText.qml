import QtQuick
import QtQuick.Controls
import Tessarine

// One verse: its number and its text. The text arrives already escaped by
// VerseFormatter; raw verse text must never reach the RichText item.
Item {
    id: root

    required property int verseNumber
    required property string verseText
    property bool studyMode: false
    property bool dark: false
    property string fontFamily: ""
    property real fontSize: 17

    // A Strong's link was activated; the screen shows the entry.
    signal strongsActivated(string link)

    implicitHeight: Math.max(number.implicitHeight, body.implicitHeight) + 12

    Label {
        id: number
        objectName: "verseNumber"
        x: 0
        y: 6
        width: 36
        horizontalAlignment: Text.AlignRight
        text: root.verseNumber
        font.pixelSize: root.fontSize * 0.7
        font.bold: true
        opacity: 0.6
    }

    Text {
        id: body
        objectName: "verseBody"
        anchors.left: number.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        y: 4
        textFormat: Text.RichText
        wrapMode: Text.Wrap
        color: root.dark ? "#ececec" : "#1d1b20"
        linkColor: root.dark ? "#9fa8da" : "#3949ab"
        font.family: root.fontFamily
        font.pixelSize: root.fontSize
        text: VerseFormatter.format(root.verseText, root.studyMode, root.dark)
        onLinkActivated: link => root.strongsActivated(link)

        HoverHandler {
            cursorShape: body.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
        }
    }
}
