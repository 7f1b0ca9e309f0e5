pragma Singleton
import QtQuick

// How many full-window pages stand over the screens. Qt Quick draws every
// visible item, covered or not, so the window hides what such a page
// covers: each keystroke on the page then redraws the page alone.
QtObject {
    property int count: 0
    readonly property bool covered: count > 0

    function cover() { count += 1 }
    function uncover() { count = Math.max(0, count - 1) }
}
