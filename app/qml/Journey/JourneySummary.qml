import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessarine

// Total completion: the percentage, the chapters and books, a bar and the
// quotation for how far the reader has come.
Rectangle {
    id: card
    required property JourneyLogic logic

    implicitHeight: column.implicitHeight + 40
    radius: 16
    color: AppPalette.raised
    border.color: AppPalette.divider

    ColumnLayout {
        id: column
        x: 20
        y: 20
        width: card.width - 40
        spacing: 10

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "TOTAL COMPLETION"
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.letterSpacing: 2
            color: AppPalette.mutedText
        }
        Label {
            objectName: "journeyPercent"
            Layout.alignment: Qt.AlignHCenter
            text: card.logic.percent + "%"
            textFormat: Text.PlainText
            font.pixelSize: 44
            font.bold: true
            font.family: FontProvider.fontFamily
            color: AppPalette.text
        }
        Label {
            objectName: "journeySummary"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: card.logic.summary
            textFormat: Text.PlainText
            font.family: FontProvider.fontFamily
            color: AppPalette.text
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 6
            radius: 3
            color: AppPalette.divider
            Rectangle {
                objectName: "journeyBar"
                width: parent.width * card.logic.fraction
                height: parent.height
                radius: 3
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: AppPalette.progressStart }
                    GradientStop { position: 0.5; color: AppPalette.progressMiddle }
                    GradientStop { position: 1; color: AppPalette.progressEnd }
                }
            }
        }
        Label {
            objectName: "journeyQuotation"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: card.logic.quotation
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.italic: true
            font.family: FontProvider.fontFamily
            color: AppPalette.mutedText
        }
    }
}
