import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessarine

// The last twelve weeks, one square a day in columns of seven, shaded by
// the chapters completed that day.
ColumnLayout {
    id: calendar
    required property ReadingDaysModel days
    spacing: 8

    Label {
        text: "Last 12 weeks"
        textFormat: Text.PlainText
        font.family: FontProvider.fontFamily
        font.bold: true
        color: AppPalette.text
    }
    Grid {
        objectName: "readingCalendar"
        flow: Grid.TopToBottom
        rows: 7
        spacing: 4
        Repeater {
            model: calendar.days
            delegate: Rectangle {
                required property int level
                required property string label
                width: 14
                height: 14
                radius: 3
                color: AppPalette.calendarShade(level)
                ToolTip.visible: hover.hovered
                ToolTip.text: label
                HoverHandler { id: hover }
            }
        }
    }
}
