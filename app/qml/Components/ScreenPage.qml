import QtQuick
import QtQuick.Controls

// A page over the whole window, opened dialog-style: it fades in growing
// slightly and fades out. The page's content paints the whole window; the
// style's own background would add a window-sized offscreen layer, for a
// shadow no one sees, to every opening.
Popup {
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    focus: true
    padding: 0
    background: null
    closePolicy: Popup.CloseOnEscape
    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 }
        NumberAnimation { property: "scale"; from: 0.96; to: 1; duration: 200; easing.type: Easing.OutCubic }
    }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 } }
}
