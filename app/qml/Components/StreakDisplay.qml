import QtQuick
import Tessarine

// The reading streak in the app bar: a glowing flame badge and the day count,
// both painted in the streak's tier colours.
//
// Qt 6.4 has neither text masks nor blur effects without extra modules, so the
// badge glow and the gradient number are drawn with Canvas (its shadow blur
// gives the glow, a gradient fill style paints the glyphs).
Item {
    id: root

    property int streak: 0
    property string fontFamily: ""

    readonly property var colors: ProgressVisuals.streakColors(streak)
    readonly property int badgeSize: 26
    // Room around the badge for the glow, so it is not clipped by the canvas.
    readonly property int glowRadius: 6

    implicitWidth: badgeSize + 6 + number.width
    implicitHeight: Math.max(badgeSize, number.height)

    function withAlpha(color, alpha) {
        const c = Qt.color(color)
        return Qt.rgba(c.r, c.g, c.b, alpha)
    }

    function fillGradient(ctx, x0, x1) {
        const gradient = ctx.createLinearGradient(x0, 0, x1, 0)
        const n = colors.length
        for (let i = 0; i < n; ++i)
            gradient.addColorStop(n > 1 ? i / (n - 1) : 0, colors[i])
        return gradient
    }

    onColorsChanged: {
        badge.requestPaint()
        number.requestPaint()
    }

    Canvas {
        id: badge
        objectName: "streakBadge"
        x: -root.glowRadius
        anchors.verticalCenter: parent.verticalCenter
        width: root.badgeSize + 2 * root.glowRadius
        height: width

        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const r = root.badgeSize / 2
            const c = width / 2
            ctx.shadowColor = root.withAlpha(root.colors[root.colors.length - 1], 0.4)
            ctx.shadowBlur = root.glowRadius * 1.5
            ctx.fillStyle = root.fillGradient(ctx, c - r, c + r)
            ctx.beginPath()
            ctx.arc(c, c, r, 0, 2 * Math.PI)
            ctx.closePath()
            ctx.fill()
        }

        Image {
            objectName: "streakFlame"
            anchors.centerIn: parent
            width: 14
            height: 14
            sourceSize: Qt.size(28, 28)
            opacity: 0.7
            source: "data:image/svg+xml;utf8,"
                    + "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'>"
                    + "<path fill='white' fill-rule='evenodd' d='M12.5 1.5C13.2 5 18.5 8.5 18.5 14.2"
                    + "A6.5 6.5 0 0 1 5.5 14.2C5.5 11.2 7 8.8 8.6 7.4C8.6 9.4 9.4 10.9 10.6 11.4"
                    + "C10.2 7.8 11.4 4.2 12.5 1.5ZM12 13C12 13 15 15.4 15 17.6A3 3 0 0 1 9 17.6"
                    + "C9 15.4 12 13 12 13Z'/></svg>"
        }
    }

    // Sizes the number's canvas; also what a test or screen reader reads.
    TextMetrics {
        id: metrics
        font.family: root.fontFamily
        font.pixelSize: 17
        text: String(root.streak)
    }

    Canvas {
        id: number
        objectName: "streakNumber"
        readonly property string text: metrics.text
        x: root.badgeSize + 6
        anchors.verticalCenter: parent.verticalCenter
        width: Math.ceil(metrics.advanceWidth) + 2
        height: Math.ceil(metrics.height) + 2

        onWidthChanged: requestPaint()
        onTextChanged: requestPaint()

        Connections {
            target: root
            function onFontFamilyChanged() { number.requestPaint() }
        }

        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const family = root.fontFamily.length > 0 ? "\"" + root.fontFamily + "\"" : "sans-serif"
            ctx.font = "17px " + family
            ctx.textBaseline = "middle"
            ctx.fillStyle = root.fillGradient(ctx, 0, width)
            ctx.fillText(text, 1, height / 2)
        }
    }
}
