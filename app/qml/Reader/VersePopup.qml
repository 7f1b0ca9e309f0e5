import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessarine

// What a long press on a verse offers: asking the AI about it, opening the
// split view, and copying a verse of the second pane while it moves on its own.
Popup {
    id: popup
    objectName: "versePopup"

    property int verse: 0
    property string book
    property int chapter: 1
    // The verse is in the split view's primary pane.
    property bool fromPrimaryPane: false
    property bool embedded: false
    readonly property bool split: SplittedViewSettings.isSplitViewEnabled

    signal aiRequested(string book, int chapter, int verse)
    signal splitViewRequested()
    signal copyRequested(int verse)

    function show(verse, book, chapter, fromPrimaryPane) {
        popup.verse = verse
        popup.book = book
        popup.chapter = chapter
        popup.fromPrimaryPane = fromPrimaryPane
        open()
    }

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    dim: true
    padding: 0
    background: null
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.5) }
    enter: Transition {
        NumberAnimation { target: content; property: "scale"; from: 0.85; to: 1; duration: 200; easing.type: Easing.OutBack }
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 120 }
    }

    // A tap beside the items closes it.
    MouseArea {
        anchors.fill: parent
        onClicked: popup.close()
    }

    Column {
        id: content
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.round(parent.height * 0.18)
        spacing: 14

        Pill {
            objectName: "askAiItem"
            glyph: "chat"
            text: "Ask AI about verse " + popup.verse
            onClicked: {
                popup.close()
                popup.aiRequested(popup.book, popup.chapter, popup.verse)
            }
        }
        Pill {
            objectName: "openSplitViewItem"
            visible: !popup.split && !popup.embedded
            glyph: "split-vertical"
            text: "Open Split View"
            onClicked: {
                popup.close()
                popup.splitViewRequested()
            }
        }
        Pill {
            objectName: "copyVerseItem"
            visible: !popup.fromPrimaryPane && popup.split && !SplittedViewSettings.isSecondaryPaneLocked
            glyph: "copy"
            text: "Copy verse " + popup.verse
            onClicked: {
                popup.copyRequested(popup.verse)
                popup.close()
            }
        }
        RoundButton {
            objectName: "versePopupClose"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 48
            height: 48
            icon.source: "qrc:/qt/qml/Tessarine/icons/close.svg"
            icon.color: AppPalette.text
            Material.background: AppPalette.raised
            onClicked: popup.close()
            ToolTip.visible: hovered
            ToolTip.text: "Close"
        }
    }

    component Pill: AbstractButton {
        id: pill
        property string glyph
        anchors.horizontalCenter: parent.horizontalCenter
        implicitHeight: 48
        implicitWidth: row.implicitWidth + 40
        background: Rectangle {
            radius: height / 2
            color: pill.hovered ? AppPalette.tint(AppPalette.accent, 0.15, AppPalette.raised) : AppPalette.raised
        }
        contentItem: Item {
            Row {
                id: row
                anchors.centerIn: parent
                spacing: 10
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: pill.glyph
                    color: AppPalette.text
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: pill.text
                    textFormat: Text.PlainText
                    font.pixelSize: 16
                    font.bold: true
                    font.family: FontProvider.fontFamily
                    color: AppPalette.text
                }
            }
        }
    }
}
