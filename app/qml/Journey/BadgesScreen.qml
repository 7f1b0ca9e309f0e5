import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessarine

// The 24 badges: those earned glowing in indigo, the others grey, each
// with its title, what earns it and its verse.
ScreenPage {
    id: page
    objectName: "badgesPage"

    readonly property alias badges: badges

    onOpened: PageCover.cover()
    onAboutToHide: PageCover.uncover()

    BadgeListModel { id: badges }

    contentItem: Rectangle {
        color: AppPalette.page

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 56
                color: AppPalette.headerTop
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 4
                    anchors.rightMargin: 20
                    ToolButton {
                        objectName: "badgesBack"
                        icon.source: "qrc:/qt/qml/Tessarine/icons/arrow-back.svg"
                        icon.color: AppPalette.text
                        onClicked: page.close()
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "Achievements"
                        textFormat: Text.PlainText
                        font.family: FontProvider.fontFamily
                        font.bold: true
                        font.pixelSize: 20
                        color: AppPalette.text
                    }
                    Label {
                        objectName: "badgeCount"
                        text: badges.unlocked + " / " + badges.count
                        textFormat: Text.PlainText
                        font.family: FontProvider.fontFamily
                        font.bold: true
                        color: AppPalette.text
                    }
                }
            }

            GridView {
                id: grid
                objectName: "badgeGrid"
                Layout.fillWidth: true
                Layout.fillHeight: true
                // Each cell keeps 20 free on its right: the last column's
                // makes the right-hand margin.
                leftMargin: 20
                rightMargin: 0
                topMargin: 20
                bottomMargin: 20
                clip: true
                readonly property real usable: width - 20
                readonly property int columns: Math.max(1, Math.ceil(usable / (220 + 20)))
                cellWidth: usable / columns
                cellHeight: cellWidth / (page.width > 600 ? 0.8 : 0.7)
                model: badges
                ScrollBar.vertical: ScrollBar {}
                delegate: BadgeTile {
                    width: grid.cellWidth - 20
                    height: grid.cellHeight - 20
                }
            }
        }
    }
}
