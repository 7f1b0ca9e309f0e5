import QtQuick
import QtQuick.Controls
import Tessarine

// The translation screen over the whole window, as the settings open it.
Popup {
    id: page
    objectName: "translationsPage"

    readonly property alias screen: content
    signal notice(string title, string message)

    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    focus: true
    padding: 0
    // The content paints the whole window: the style's background would
    // add a window-sized offscreen layer for an unseen shadow to each opening.
    background: null
    closePolicy: Popup.CloseOnEscape
    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 }
        NumberAnimation { property: "scale"; from: 0.96; to: 1; duration: 200; easing.type: Easing.OutCubic }
    }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 } }
    onAboutToShow: content.logic.start()

    contentItem: TranslationManagementScreen {
        id: content
        onCloseRequested: page.close()
        onNotice: (title, message) => page.notice(title, message)
    }
}
