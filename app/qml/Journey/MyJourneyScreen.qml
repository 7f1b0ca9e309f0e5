import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessarine

// The reader's progress through Scripture: the total and its quotation,
// the last twelve weeks of reading, a ring per book, and the reset of all
// chapter progress behind two questions.
ScreenPage {
    id: page
    objectName: "journeyPage"

    property Snackbar snackbar: null
    readonly property alias logic: logic
    readonly property alias confirmReset: confirmReset
    readonly property alias reallyReset: reallyReset

    onOpened: PageCover.cover()
    onAboutToHide: PageCover.uncover()

    JourneyLogic { id: logic }

    ConfirmDialog {
        id: confirmReset
        objectName: "confirmResetDialog"
        parent: Overlay.overlay
        title: "Confirm Reset"
        text: "Are you sure you want to reset your progress?"
        confirmText: "Yes"
        onAccepted: reallyReset.open()
    }
    ConfirmDialog {
        id: reallyReset
        objectName: "reallyResetDialog"
        parent: Overlay.overlay
        title: "Are you really sure?"
        text: "This will permanently erase all your progress and cannot be undone."
        confirmText: "Reset"
        onAccepted: {
            logic.resetProgress()
            if (page.snackbar)
                page.snackbar.show("Progress Reset", "Your journey has been reset.")
        }
    }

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
                    anchors.rightMargin: 8
                    ToolButton {
                        objectName: "journeyBack"
                        icon.source: "qrc:/qt/qml/Tessarine/icons/arrow-back.svg"
                        icon.color: AppPalette.text
                        onClicked: page.close()
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "My Journey"
                        textFormat: Text.PlainText
                        font.family: FontProvider.fontFamily
                        font.bold: true
                        font.pixelSize: 20
                        color: AppPalette.text
                    }
                    ToolButton {
                        objectName: "resetProgress"
                        icon.source: "qrc:/qt/qml/Tessarine/icons/refresh.svg"
                        icon.color: AppPalette.text
                        ToolTip.visible: hovered && !confirmReset.visible && !reallyReset.visible
                        ToolTip.text: "Reset Progress"
                        onClicked: confirmReset.open()
                    }
                }
            }

            Flickable {
                id: flick
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentHeight: column.implicitHeight + 40
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                ColumnLayout {
                    id: column
                    x: 20
                    y: 20
                    width: flick.width - 40
                    spacing: 20

                    JourneySummary { Layout.fillWidth: true; logic: logic }
                    ReadingCalendar { Layout.fillWidth: true; days: logic.days }

                    Grid {
                        id: rings
                        objectName: "bookRings"
                        readonly property int cells: Math.max(1, Math.ceil((column.width + 20) / (220 + 20)))
                        readonly property real cellWidth: (column.width - (cells - 1) * 20) / cells
                        Layout.fillWidth: true
                        columns: cells
                        spacing: 20
                        Repeater {
                            model: logic.books
                            delegate: BookRing {
                                width: rings.cellWidth
                                height: rings.cellWidth / 0.8
                                wide: page.width > 600
                            }
                        }
                    }
                }
            }
        }
    }
}
