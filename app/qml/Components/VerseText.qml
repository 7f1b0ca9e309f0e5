import QtQuick
import Tessarine

// One verse's text in reading or study mode. The text arrives escaped by
// VerseFormatter; raw verse text never reaches the rich-text item.
Text {
    id: root

    property string verseText: ""
    property bool isStudyMode: false
    property bool isHighlighted: false
    property bool dark: ThemeController.isDark
    // Chosen by the tile from AppPalette so both read on the verse's body.
    property color textColor: isHighlighted || dark ? "white" : "#212121"
    property string tagColor: ""
    property int fadeMs: 250

    // A Strong's number was tapped: "strongs:<tag>".
    signal strongsActivated(string link)

    objectName: "verseBody"
    textFormat: Text.RichText
    wrapMode: Text.Wrap
    color: textColor
    font.family: FontProvider.fontFamily
    font.pixelSize: FontSizeProvider.fontSize
    font.letterSpacing: 0.1
    lineHeight: 1.5
    text: VerseFormatter.format(verseText, isStudyMode, dark, isHighlighted, tagColor)
    onLinkActivated: link => strongsActivated(link)

    // A mode change cross-fades the text.
    onIsStudyModeChanged: fade.restart()
    NumberAnimation {
        id: fade
        target: root
        property: "opacity"
        from: 0.2
        to: 1
        duration: root.fadeMs
    }

    HoverHandler {
        cursorShape: root.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
