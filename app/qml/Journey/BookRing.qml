import QtQuick
import QtQuick.Controls
import Tessarine

// One book: a ring filled to its share of chapters read, the count inside,
// the name beneath (bold once every chapter is read).
Item {
    id: tile
    required property string shortName
    required property int completed
    required property int total
    required property real percent
    required property bool done
    property bool wide: true

    objectName: "ring_" + shortName

    Canvas {
        id: ring
        readonly property real diameter: Math.min(tile.wide ? 135 : 110, tile.width - 8)
        width: diameter
        height: diameter
        anchors.horizontalCenter: parent.horizontalCenter
        y: 8
        property real value: tile.percent
        property string track: AppPalette.divider
        property string start: AppPalette.progressStart
        property string end: AppPalette.progressEnd
        onValueChanged: requestPaint()
        onTrackChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const r = width / 2 - 6
            ctx.lineWidth = 8
            ctx.lineCap = "round"
            ctx.strokeStyle = track
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, r, 0, 2 * Math.PI)
            ctx.stroke()
            if (value <= 0)
                return
            const gradient = ctx.createLinearGradient(0, 0, width, height)
            gradient.addColorStop(0, start)
            gradient.addColorStop(1, end)
            ctx.strokeStyle = gradient
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, r, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * value / 100)
            ctx.stroke()
        }
        Label {
            anchors.centerIn: parent
            text: tile.completed + "/" + tile.total
            textFormat: Text.PlainText
            font.family: FontProvider.fontFamily
            color: AppPalette.text
        }
    }
    Label {
        anchors.horizontalCenter: parent.horizontalCenter
        y: ring.y + ring.height + (tile.wide ? 20 : 10)
        text: tile.shortName
        textFormat: Text.PlainText
        font.family: FontProvider.fontFamily
        font.bold: tile.done
        color: AppPalette.text
    }
}
