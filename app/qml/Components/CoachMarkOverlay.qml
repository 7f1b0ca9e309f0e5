import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A coach-mark tutorial: dims the window except for a rounded hole around one
// target at a time and explains it. Place it as the last child of the window
// content (it fills its parent and stacks above everything there).
//
// steps: [{ id, target: Item, title, text, above: bool }]. Steps whose target
// is missing, hidden or has no size are passed over. A tap inside the hole
// moves on (the tap is not passed to the target); "SKIP" ends at once.
Item {
    id: coach

    property var steps: []
    // Index into steps of the step shown; -1 when not running.
    property int currentIndex: -1
    readonly property bool running: currentIndex >= 0
    readonly property var currentStep: running ? steps[currentIndex] : null

    property real holePadding: 8
    property real holeRadius: 12
    property color dimColor: Qt.rgba(0, 0, 0, 0.75)
    property int transitionMs: 250

    signal skipped()
    signal finished()

    // Shows the first usable step. Ends with finished() at once when no step
    // has a usable target.
    function start() {
        holeAnimated = false
        advanceFrom(0)
    }

    // Moves to the next usable step, or finishes after the last one.
    function next() {
        if (!running)
            return
        holeAnimated = true
        advanceFrom(currentIndex + 1)
    }

    // Ends the tutorial without finishing it.
    function skip() {
        if (!running)
            return
        currentIndex = -1
        skipped()
    }

    function usable(step) {
        const t = step ? step.target : null
        return !!t && t.visible && t.width > 0 && t.height > 0
    }

    function advanceFrom(index) {
        for (let i = index; i < steps.length; ++i) {
            if (usable(steps[i])) {
                currentIndex = i
                placeHole()
                textFade.restart()
                return
            }
        }
        currentIndex = -1
        finished()
    }

    // The hole follows the target's rectangle in this item's coordinates.
    function placeHole() {
        const step = currentStep
        if (!step || !usable(step))
            return
        const r = step.target.mapToItem(coach, 0, 0, step.target.width, step.target.height)
        hole.x = r.x - holePadding
        hole.y = r.y - holePadding
        hole.width = r.width + 2 * holePadding
        hole.height = r.height + 2 * holePadding
    }

    property bool holeAnimated: false

    anchors.fill: parent
    z: 100000
    visible: running

    onWidthChanged: placeHole()
    onHeightChanged: placeHole()

    Item {
        id: hole
        Behavior on x { enabled: coach.holeAnimated; NumberAnimation { duration: coach.transitionMs; easing.type: Easing.InOutCubic } }
        Behavior on y { enabled: coach.holeAnimated; NumberAnimation { duration: coach.transitionMs; easing.type: Easing.InOutCubic } }
        Behavior on width { enabled: coach.holeAnimated; NumberAnimation { duration: coach.transitionMs; easing.type: Easing.InOutCubic } }
        Behavior on height { enabled: coach.holeAnimated; NumberAnimation { duration: coach.transitionMs; easing.type: Easing.InOutCubic } }
    }

    // The dim is the border of a rectangle whose inside is the hole: a border
    // wider than the window covers all of it, and the inner corners come out
    // rounded by holeRadius.
    Rectangle {
        readonly property real reach: 2 * Math.max(coach.width, coach.height, 1)
        x: hole.x - reach
        y: hole.y - reach
        width: hole.width + 2 * reach
        height: hole.height + 2 * reach
        color: "transparent"
        border.width: reach
        border.color: coach.dimColor
        radius: coach.holeRadius + reach
    }

    // Takes every press so nothing under the tutorial reacts; only a tap in
    // the hole means "next".
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onClicked: (mouse) => {
            if (mouse.x >= hole.x && mouse.x <= hole.x + hole.width
                    && mouse.y >= hole.y && mouse.y <= hole.y + hole.height)
                coach.next()
        }
        onWheel: (wheel) => { wheel.accepted = true }
    }

    Column {
        id: explanation
        readonly property bool placeAbove: coach.currentStep ? !!coach.currentStep.above : false
        readonly property real gap: 16

        width: Math.min(coach.width - 32, 420)
        spacing: 8
        x: Math.max(16, Math.min(coach.width - width - 16, hole.x + hole.width / 2 - width / 2))
        y: placeAbove ? Math.max(16, hole.y - gap - height)
                      : Math.min(coach.height - height - 16, hole.y + hole.height + gap)

        Label {
            objectName: "coachTitle"
            textFormat: Text.PlainText
            width: parent.width
            text: coach.currentStep ? coach.currentStep.title : ""
            color: "white"
            font.bold: true
            font.pixelSize: 20
            wrapMode: Text.WordWrap
        }
        Label {
            objectName: "coachText"
            textFormat: Text.PlainText
            width: parent.width
            text: coach.currentStep ? coach.currentStep.text : ""
            color: "white"
            font.pixelSize: 15
            wrapMode: Text.WordWrap
            lineHeight: 1.15
        }
    }

    NumberAnimation {
        id: textFade
        target: explanation
        property: "opacity"
        from: 0
        to: 1
        duration: coach.transitionMs
    }

    // Kept at the bottom right unless the hole is there, then at the top.
    Button {
        id: skipButton
        objectName: "coachSkip"
        readonly property bool holeBelow: hole.y + hole.height > coach.height - height - 48
                                          && hole.x + hole.width > coach.width - width - 48
        text: "SKIP"
        flat: true
        font.bold: true
        font.letterSpacing: 1.2
        Material.foreground: "white"
        anchors.right: parent.right
        anchors.rightMargin: 16
        y: holeBelow ? 16 : coach.height - height - 16
        onClicked: coach.skip()
    }
}
