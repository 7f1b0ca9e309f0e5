import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessarine

// The application's bottom sheet: a Popup over the whole window that slides up
// from the bottom edge.
//
// Children declared inside a BottomSheet are placed in a column that fills the
// sheet below the handle. The sheet does not scroll by itself: content taller
// than the sheet should bring its own Flickable/ListView/ScrollView and give it
// `Layout.fillHeight: true` (the column is a ColumnLayout), so that the sheet's
// height, which the user can change by dragging, bounds the scrolling area.
//
// Escape is deliberately not handled here: the window has a single Escape
// handler that closes whatever is on top, and it calls close() on the sheet.
// Outside taps (modal sheets only), drags on the handle and closeByUser()
// emit dismissed() before closing; close() alone emits only closed().
Popup {
    id: sheet

    // Initial height as a fraction of the window; clamped to the drag range.
    property real heightFraction: 0.5
    // When the two differ, the handle drags the sheet between these heights.
    property real minFraction: heightFraction
    property real maxFraction: heightFraction
    property bool showHandle: true
    property color sheetColor: AppPalette.sheet
    property real cornerRadius: 24
    // How far below its minimum height the sheet must be dragged to close.
    property real dismissDistance: 80
    // Space kept free under the sheet (the main screen's floating bar); with
    // it the sheet floats with all four corners rounded.
    property real sheetInset: 0
    // Fraction currently shown; follows drags, restored on every open.
    property real currentFraction: heightFraction

    default property alias content: body.data
    // The column the children live in, for callers that need its geometry.
    readonly property alias contentColumn: body

    signal dismissed()

    // Closes the sheet as a user action (outside tap, drag). close() on its
    // own is for programmatic closes, which do not count as dismissals.
    function closeByUser() {
        if (!visible)
            return
        userClosing = true
        close()
    }

    readonly property real windowHeight: parent ? parent.height : 0
    readonly property real lowFraction: Math.min(minFraction, maxFraction)
    readonly property real highFraction: Math.max(minFraction, maxFraction)
    readonly property bool resizable: highFraction > lowFraction

    // Extra downward offset while the user drags below the minimum height.
    property real dragOffset: 0

    // The overlay does not inherit from the page that declares the sheet, so
    // the sheet's controls take the theme from the controller directly.
    Material.theme: ThemeController.isDark ? Material.Dark : Material.Light
    Material.accent: ThemeController.isDark ? Material.color(Material.Indigo, Material.Shade200) : Material.Indigo
    // Buttons show their texts as written; Material would upper-case them.
    font.capitalization: Font.MixedCase
    modal: true
    dim: modal
    focus: modal
    // Escape belongs to the window; a docked sheet ignores outside presses so
    // the page under it stays usable.
    closePolicy: modal ? Popup.CloseOnPressOutside : Popup.NoAutoClose
    padding: 0
    topPadding: 0
    bottomPadding: 0

    x: 0
    width: parent ? parent.width : 0
    height: Math.round(windowHeight * Math.max(lowFraction, Math.min(highFraction, currentFraction)))
    y: windowHeight - sheetInset - height + dragOffset

    onAboutToShow: {
        currentFraction = Math.max(lowFraction, Math.min(highFraction, heightFraction))
        dragOffset = 0
    }
    onClosed: {
        dragOffset = 0
        userClosing = false
    }

    Overlay.modal: Rectangle {
        color: AppPalette.backdrop
    }

    // Set while the window is handling a press. A modal sheet's own
    // outside-press policy closes it during that same press, which is how
    // such a close is told apart from a programmatic close().
    property bool pressInFlight: false
    property bool userClosing: false

    Connections {
        target: sheet.Overlay.overlay
        function onPressed() {
            sheet.pressInFlight = true
            Qt.callLater(() => { sheet.pressInFlight = false })
        }
        function onReleased() {
            sheet.pressInFlight = false
        }
    }

    onAboutToHide: {
        if (userClosing || (pressInFlight && modal))
            dismissed()
        userClosing = false
        pressInFlight = false
    }

    enter: Transition {
        NumberAnimation {
            property: "y"
            from: sheet.windowHeight
            to: sheet.windowHeight - sheet.sheetInset - sheet.height
            duration: 200
            easing.type: Easing.OutCubic
        }
    }
    exit: Transition {
        NumberAnimation {
            property: "y"
            to: sheet.windowHeight
            duration: 200
            easing.type: Easing.InCubic
        }
    }

    background: Item {
        // The bottom corners are hidden below the window edge by the second
        // rectangle, which leaves only the top two rounded.
        Rectangle {
            anchors.fill: parent
            radius: sheet.cornerRadius
            color: sheet.sheetColor
        }
        Rectangle {
            visible: sheet.sheetInset === 0
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: Math.min(parent.height, sheet.cornerRadius)
            color: sheet.sheetColor
        }
    }

    contentItem: Item {
        // Eats presses that miss the content so they never reach the dimmer.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onWheel: (wheel) => { wheel.accepted = true }
        }

        Item {
            id: handleArea
            objectName: "sheetHandle"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: sheet.showHandle ? 28 : 12

            Rectangle {
                visible: sheet.showHandle
                anchors.centerIn: parent
                width: 40
                height: 4
                radius: 2
                color: ThemeController.isDark ? Qt.rgba(1, 1, 1, 0.35) : Qt.rgba(0, 0, 0, 0.25)
            }

            DragHandler {
                id: handleDrag
                enabled: sheet.showHandle
                target: null
                xAxis.enabled: false
                property real startFraction: 0
                onActiveChanged: {
                    if (active) {
                        startFraction = sheet.currentFraction
                        return
                    }
                    if (sheet.dragOffset > sheet.dismissDistance) {
                        sheet.closeByUser()
                    } else {
                        settle.restart()
                    }
                }
                onTranslationChanged: {
                    if (!active || sheet.windowHeight <= 0)
                        return
                    // Dragging up grows the sheet up to its maximum; dragging
                    // down shrinks it to its minimum and then moves it down.
                    const wanted = startFraction - translation.y / sheet.windowHeight
                    const clamped = Math.max(sheet.lowFraction, Math.min(sheet.highFraction, wanted))
                    sheet.currentFraction = clamped
                    sheet.dragOffset = Math.max(0, (clamped - wanted) * sheet.windowHeight)
                }
            }
        }

        NumberAnimation {
            id: settle
            target: sheet
            property: "dragOffset"
            to: 0
            duration: 150
            easing.type: Easing.OutCubic
        }

        ColumnLayout {
            spacing: 0
            id: body
            anchors.top: handleArea.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
        }
    }
}
