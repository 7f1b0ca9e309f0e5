import QtQuick
import QtQuick.Controls
import QtQuick.Particles
import Tessarine

// The full-window card shown when a badge unlocks: a dimmed cover, confetti,
// the medal and the badge's texts. "Awesome!" fades it out and then emits
// dismissed(); whoever created the overlay removes it.
Item {
    id: root
    objectName: "celebrationOverlay"

    property string badgeId: ""
    // Starts true; turns false when the reader closes the overlay.
    property bool shown: true

    signal dismissed()

    readonly property var badge: AchievementService.badgeConfig(badgeId)
    readonly property bool known: badge !== undefined && badge !== null && badge.title !== undefined
    readonly property bool dark: ThemeController.isDark
    readonly property string family: FontProvider.fontFamily

    // An unknown badge has nothing to celebrate: draw nothing and let input
    // through until the next celebration replaces this one.
    visible: known
    opacity: shown ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: 500 } }
    // Fade as one picture, so confetti does not show through the card.
    layer.enabled: !shown

    function close() {
        if (!shown)
            return
        shown = false
        confetti.stop()
        dismissTimer.start()
    }

    Timer {
        id: dismissTimer
        interval: 400
        onTriggered: root.dismissed()
    }

    Rectangle {
        objectName: "celebrationCover"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.7)
    }

    // Swallows clicks and wheel events meant for the screen underneath.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onWheel: (wheel) => wheel.accepted = true
    }

    // Confetti bursts from the top centre for three seconds: 25 pieces every
    // 80 ms, flung in every direction, slowed by drag and pulled down by gravity.
    Item {
        id: confetti
        objectName: "celebrationConfetti"
        anchors.fill: parent

        readonly property bool running: burstTimer.running
        readonly property var palette: ["#4CAF50", "#2196F3", "#FFC107", "#9C27B0", "#F44336", "#FFFFFF"]

        function stop() {
            burstTimer.stop()
            stopTimer.stop()
        }

        ParticleSystem {
            id: particles
            running: root.known
        }

        Emitter {
            id: emitter
            system: particles
            x: parent.width / 2
            y: 0
            width: 1
            height: 1
            enabled: false
            lifeSpan: 4000
            lifeSpanVariation: 800
            velocity: AngleDirection {
                angle: 0
                angleVariation: 180
                magnitude: 375
                magnitudeVariation: 225
            }
        }

        Gravity {
            system: particles
            angle: 90
            magnitude: 380
        }

        Friction {
            system: particles
            factor: 1.8
        }

        ItemParticle {
            system: particles
            fade: true
            delegate: Rectangle {
                readonly property real piece: 20 + Math.random() * 10
                width: piece
                height: piece / 2
                color: confetti.palette[Math.floor(Math.random() * confetti.palette.length)]
                rotation: Math.random() * 360
                antialiasing: true
            }
        }

        Timer {
            id: burstTimer
            interval: 80
            repeat: true
            triggeredOnStart: true
            running: root.known
            onTriggered: emitter.burst(25)
        }

        Timer {
            id: stopTimer
            interval: 3000
            running: root.known
            onTriggered: burstTimer.stop()
        }
    }

    Item {
        id: card
        objectName: "celebrationCard"
        anchors.centerIn: parent
        width: Math.min(350, root.width - 48)
        height: content.implicitHeight + 2 * padding
        readonly property int padding: 24
        readonly property int shadowRoom: 24

        scale: 0.9
        opacity: 0
        Component.onCompleted: enter.start()

        ParallelAnimation {
            id: enter
            NumberAnimation { target: card; property: "scale"; from: 0.9; to: 1; duration: 400; easing.type: Easing.OutCubic }
            NumberAnimation { target: card; property: "opacity"; from: 0; to: 1; duration: 400; easing.type: Easing.OutCubic }
        }

        // Rounded, diagonally shaded card with its drop shadow, in one canvas
        // (Rectangle gradients are only vertical or horizontal).
        Canvas {
            id: cardBackground
            x: -card.shadowRoom
            y: -card.shadowRoom
            width: card.width + 2 * card.shadowRoom
            height: card.height + 2 * card.shadowRoom
            // Dark enough at both ends for the white texts to read on the whole card.
            readonly property color fromColor: root.dark ? "#1A237E" : "#3949AB"
            readonly property color toColor: "#5C6BC0"
            onFromColorChanged: requestPaint()
            onWidthChanged: requestPaint()
            onHeightChanged: requestPaint()

            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                const x = card.shadowRoom
                const y = card.shadowRoom
                const w = card.width
                const h = card.height
                const r = 24
                ctx.beginPath()
                ctx.moveTo(x + r, y)
                ctx.arcTo(x + w, y, x + w, y + h, r)
                ctx.arcTo(x + w, y + h, x, y + h, r)
                ctx.arcTo(x, y + h, x, y, r)
                ctx.arcTo(x, y, x + w, y, r)
                ctx.closePath()
                const gradient = ctx.createLinearGradient(x, y, x + w, y + h)
                gradient.addColorStop(0, fromColor)
                gradient.addColorStop(1, toColor)
                ctx.fillStyle = gradient
                ctx.shadowColor = Qt.rgba(0, 0, 0, 0.45)
                ctx.shadowBlur = 20
                ctx.shadowOffsetY = 8
                ctx.fill()
            }
        }

        Column {
            id: content
            x: card.padding
            y: card.padding
            width: card.width - 2 * card.padding
            spacing: 12

            Image {
                id: reward
                objectName: "celebrationImage"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 120
                height: 120
                sourceSize.width: 240
                sourceSize.height: 240
                fillMode: Image.PreserveAspectFit
                source: AppInfo.assetUrl("images/reward.png")
                scale: 0
                opacity: 0
                Component.onCompleted: rewardIn.start()

                ParallelAnimation {
                    id: rewardIn
                    NumberAnimation { target: reward; property: "scale"; from: 0; to: 1; duration: 3000; easing.type: Easing.OutElastic; easing.amplitude: 1; easing.period: 0.45 }
                    NumberAnimation { target: reward; property: "opacity"; from: 0; to: 1; duration: 5000 }
                }
            }

            Label {
                objectName: "celebrationHeading"
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTr("Achievement Unlocked!")
                color: "white"
                font.family: root.family
                font.pixelSize: 22
                font.bold: true
            }

            Label {
                objectName: "celebrationTitle"
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.known ? String(root.badge.title).toUpperCase() : ""
                // Material yellow 100: reads as pale gold on every shade of the card.
                color: "#FFF9C4"
                font.family: root.family
                font.pixelSize: 18
                font.letterSpacing: 1
            }

            Label {
                objectName: "celebrationDescription"
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.known ? root.badge.description : ""
                color: Qt.rgba(1, 1, 1, 0.9)
                font.family: root.family
                font.pixelSize: 14
            }

            Label {
                objectName: "celebrationReference"
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.known ? "\u2014 " + root.badge.reference : ""
                color: Qt.rgba(1, 1, 1, 0.9)
                font.family: root.family
                font.pixelSize: 14
                font.italic: true
            }

            Item { width: 1; height: 4 }

            Button {
                id: awesome
                objectName: "awesomeButton"
                anchors.horizontalCenter: parent.horizontalCenter
                leftPadding: 32
                rightPadding: 32
                topPadding: 12
                bottomPadding: 12
                text: qsTr("Awesome!")
                enabled: root.shown
                onClicked: root.close()

                contentItem: Text {
                    text: awesome.text
                    color: "white"
                    font.family: root.family
                    font.pixelSize: 16
                    font.bold: true
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    implicitWidth: 140
                    implicitHeight: 44
                    radius: height / 2
                    // Material indigo, a shade darker while pressed.
                    color: awesome.down ? "#303F9F" : "#3F51B5"
                    border.color: Qt.rgba(1, 1, 1, 0.25)
                    border.width: 1
                }
            }
        }
    }

    Component.onDestruction: {
        confetti.stop()
        particles.stop()
    }
}
