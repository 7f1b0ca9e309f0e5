import QtQuick
import QtQuick.Controls
import Tessarine

// A coach-mark tutorial over the whole reading screen, sheets and all,
// while it runs. run(steps) shows it; ended(skipped) reports how it ended.
Popup {
    id: layer

    property alias overlayName: tutorial.objectName
    readonly property alias overlay: tutorial

    signal ended(bool skipped)

    function run(steps) {
        tutorial.steps = steps
        open()
        tutorial.start()
    }

    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    dim: false
    closePolicy: Popup.NoAutoClose
    background: null
    // The overlay animates its own steps; the layer just comes and goes.
    enter: null
    exit: null
    CoachMarkOverlay {
        id: tutorial
        anchors.fill: parent
        onFinished: {
            layer.close()
            layer.ended(false)
        }
        onSkipped: {
            layer.close()
            layer.ended(true)
        }
    }
}
