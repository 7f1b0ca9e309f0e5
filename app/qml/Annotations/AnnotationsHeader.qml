import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessarine

// The annotations screen's bar: back, the search field whose hint counts
// what it would search, and the order.
Rectangle {
    id: header

    required property AnnotationsLogic logic
    readonly property alias field: field
    signal backRequested()

    implicitHeight: 64
    color: AppPalette.headerTop

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 8
        spacing: 4

        ToolButton {
            objectName: "backButton"
            icon.source: "qrc:/qt/qml/Tessarine/icons/arrow-back.svg"
            icon.color: AppPalette.text
            onClicked: header.backRequested()
        }

        TextField {
            id: field
            objectName: "annotationsSearch"
            Layout.fillWidth: true
            leftPadding: 40
            rightPadding: clear.visible ? 40 : 12
            placeholderText: header.logic.hint
            // The hint counts what a search would cover: it must read on the bar.
            placeholderTextColor: AppPalette.readableOn(AppPalette.mutedText, AppPalette.headerTop)
            font.family: FontProvider.fontFamily
            color: AppPalette.text

            Icon {
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                glyph: "search"
                color: AppPalette.mutedText
            }
            ToolButton {
                id: clear
                objectName: "clearSearch"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: field.text !== ""
                icon.source: "qrc:/qt/qml/Tessarine/icons/close.svg"
                icon.color: AppPalette.mutedText
                icon.width: 18
                icon.height: 18
                onClicked: field.clear()
            }
        }

        ToolButton {
            id: sortButton
            objectName: "sortButton"
            icon.source: "qrc:/qt/qml/Tessarine/icons/sort.svg"
            icon.color: AppPalette.text
            ToolTip.visible: hovered
            ToolTip.text: "Sort"
            onClicked: sortMenu.open()

            Menu {
                id: sortMenu
                objectName: "sortMenu"
                y: sortButton.height
                font.family: FontProvider.fontFamily
                Repeater {
                    model: header.logic.sortOptions
                    delegate: MenuItem {
                        required property string modelData
                        objectName: "sort_" + modelData
                        text: modelData
                        checkable: true
                        checked: header.logic.sort === modelData
                        onTriggered: header.logic.setSort(modelData)
                    }
                }
            }
        }
    }
}
