import QtQuick
import Tessarine

// The reading streak in the app bar: a glowing flame badge and the day count,
// both painted in the streak's tier colours.
//
// Qt 6.4 has no blur effect without extra modules, so the badge and its glow
// are drawn with Canvas (its shadow blur gives the glow).
Item {
    id: root

    property int streak: 0
    property string fontFamily: ""

    readonly property var colors: ProgressVisuals.streakColors(streak)
    // What the display sits on; the count is kept readable against it.
    property color backdrop: AppPalette.headerTop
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

    onColorsChanged: badge.requestPaint()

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
            sourceSize.width: 28
            sourceSize.height: 28
            opacity: 0.7
            source: "data:image/svg+xml;utf8,"
                    + "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'>"
                    + "<path fill='white' fill-rule='evenodd' d='M12.5 1.5C13.2 5 18.5 8.5 18.5 14.2"
                    + "A6.5 6.5 0 0 1 5.5 14.2C5.5 11.2 7 8.8 8.6 7.4C8.6 9.4 9.4 10.9 10.6 11.4"
                    + "C10.2 7.8 11.4 4.2 12.5 1.5ZM12 13C12 13 15 15.4 15 17.6A3 3 0 0 1 9 17.6"
                    + "C9 15.4 12 13 12 13Z'/></svg>"
        }
    }

    // The colour of the tier gradient at t (0 = left edge, 1 = right edge).
    function colorAt(t) {
        const n = colors.length
        if (n === 1)
            return colors[0]
        const pos = Math.max(0, Math.min(1, t)) * (n - 1)
        const i = Math.min(n - 2, Math.floor(pos))
        const f = pos - i
        const a = Qt.color(colors[i])
        const b = Qt.color(colors[i + 1])
        return Qt.rgba(a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, 1)
    }

    // The number is drawn as thin vertical slices of the same text, each
    // clipped to its strip and filled with the gradient colour there. That
    // paints a horizontal gradient across the glyphs in the chosen font
    // without a mask effect (not available in Qt 6.4 without extra modules),
    // and unlike Canvas text it can use the app's own font files.
    Item {
        id: number
        readonly property int sliceWidth: 2
        x: root.badgeSize + 6
        anchors.verticalCenter: parent.verticalCenter
        width: Math.ceil(label.implicitWidth)
        height: Math.ceil(label.implicitHeight)

        // Carries the text and its size; the slices paint it.
        Text {
            id: label
            objectName: "streakNumber"
            textFormat: Text.PlainText
            visible: false
            text: String(root.streak)
            font.family: root.fontFamily
            font.pixelSize: 17
        }

        Repeater {
            model: Math.max(1, Math.ceil(number.width / number.sliceWidth))

            Item {
                required property int index
                x: index * number.sliceWidth
                width: Math.min(number.sliceWidth, number.width - x)
                height: number.height
                clip: true

                Text {
                    textFormat: Text.PlainText
                    x: -parent.x
                    text: label.text
                    font: label.font
                    // The tier's colour, shaded where it would not read on the bar behind.
                    color: AppPalette.readableOn(root.colorAt(number.width > 0 ? (parent.x + parent.width / 2) / number.width : 0),
                                                 root.backdrop)
                }
            }
        }
    }
}
