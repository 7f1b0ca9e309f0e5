import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessarine

// Lists the reader's single-key shortcuts. Onboarding shows it with a button
// that moves on to set-up; the settings screen shows it without.
Page {
    id: shortcutsPage

    property bool showContinueButton: false

    signal continueRequested()

    readonly property color textColor: AppPalette.text

    readonly property var primaryKeys: [
        { key: "a", text: "Open primary book picker" },
        { key: "s", text: "Open primary chapter picker" },
        { key: "q", text: "Go to previous chapter (primary)" },
        { key: "w", text: "Go to next chapter (primary)" },
        { key: "e", text: "Change primary translation" },
        { key: "r", text: "Adjust font settings" },
        { key: "t", text: "Start / pause listening to the current chapter" },
        { key: "y", text: "Stop listening to the current chapter" }
    ]
    readonly property var readingKeys: [
        { key: "Space", text: "Scroll down a page (also Page Down)" },
        { key: "Shift+Space", text: "Scroll up a page (also Page Up)" },
        { key: "\u2193 \u2191", text: "Scroll down or up a line" },
        { key: "Home", text: "Go to the start of the chapter" },
        { key: "End", text: "Go to the end of the chapter" }
    ]
    readonly property var splitKeys: [
        { key: "k", text: "Open secondary book picker" },
        { key: "l", text: "Open secondary chapter picker" },
        { key: "o", text: "Go to previous chapter (secondary)" },
        { key: "p", text: "Go to next chapter (secondary)" },
        { key: "i", text: "Change secondary translation" }
    ]

    title: "Keyboard Shortcuts"

    background: Rectangle {
        color: AppPalette.page
    }

    header: ToolBar {
        Material.foreground: ThemeController.isDark ? "white" : "black"
        Material.elevation: 1
        background: Rectangle {
            implicitHeight: 56
            color: AppPalette.headerTop
        }

        Label {
            objectName: "shortcutsTitle"
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 16
            text: shortcutsPage.title
            font.pixelSize: 20
            font.weight: Font.Medium
        }
    }

    // Anchored rather than a RowLayout: a wrapping label in a RowLayout
    // reports its height before its width is known, and the rows overlap.
    component KeyRow: Item {
        id: keyRow
        required property string keyText
        required property string description
        objectName: "shortcut_" + keyText
        Layout.fillWidth: true
        Layout.bottomMargin: 10
        implicitHeight: Math.max(cap.height, descriptionLabel.implicitHeight)

        Rectangle {
            id: cap
            anchors.verticalCenter: parent.verticalCenter
            // The cap keeps a square shape for one letter and widens for "Esc".
            width: Math.max(40, capLabel.implicitWidth + 20)
            height: 40
            radius: 8
            color: ThemeController.isDark ? Qt.rgba(1, 1, 1, 0.1) : Qt.rgba(0.96, 0.96, 0.96, 0.85)
            border.width: 1
            border.color: ThemeController.isDark ? Qt.rgba(1, 1, 1, 0.3) : Qt.rgba(0, 0, 0, 0.2)

            Label {
                id: capLabel
                objectName: "keyCap"
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: keyRow.keyText
                font.bold: true
                font.pixelSize: 16
                color: shortcutsPage.textColor
            }
        }
        Label {
            id: descriptionLabel
            objectName: "keyDescription"
            textFormat: Text.PlainText
            anchors.left: cap.right
            anchors.leftMargin: 16
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: keyRow.description
            wrapMode: Text.WordWrap
            font.pixelSize: 15
            color: shortcutsPage.textColor
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ScrollView {
            id: scroller
            objectName: "shortcutsList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            clip: true

            ColumnLayout {
                width: scroller.availableWidth
                spacing: 0

                Item { implicitHeight: 16 }

                Label {
                    textFormat: Text.PlainText
                    text: "Navigate faster with these keyboard shortcuts:"
                    font.pixelSize: 18
                    font.bold: true
                    wrapMode: Text.WordWrap
                    color: shortcutsPage.textColor
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.bottomMargin: 20
                }

                Repeater {
                    model: shortcutsPage.primaryKeys
                    KeyRow {
                        required property var modelData
                        keyText: modelData.key
                        description: modelData.text
                        Layout.leftMargin: 16
                        Layout.rightMargin: 16
                    }
                }

                Label {
                    textFormat: Text.PlainText
                    text: "While Reading:"
                    font.pixelSize: 16
                    font.bold: true
                    color: shortcutsPage.textColor
                    Layout.leftMargin: 16
                    Layout.topMargin: 20
                    Layout.bottomMargin: 10
                }

                Repeater {
                    model: shortcutsPage.readingKeys
                    KeyRow {
                        required property var modelData
                        keyText: modelData.key
                        description: modelData.text
                        Layout.leftMargin: 16
                        Layout.rightMargin: 16
                    }
                }

                Label {
                    textFormat: Text.PlainText
                    text: "In Split View:"
                    font.pixelSize: 16
                    font.bold: true
                    color: shortcutsPage.textColor
                    Layout.leftMargin: 16
                    Layout.topMargin: 20
                    Layout.bottomMargin: 10
                }

                Repeater {
                    model: shortcutsPage.splitKeys
                    KeyRow {
                        required property var modelData
                        keyText: modelData.key
                        description: modelData.text
                        Layout.leftMargin: 16
                        Layout.rightMargin: 16
                    }
                }

                KeyRow {
                    keyText: "Esc"
                    description: "Close any open sheet or dialog"
                    Layout.topMargin: 20
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                }

                Item { implicitHeight: 8 }
            }
        }

        Button {
            objectName: "continueButton"
            visible: shortcutsPage.showContinueButton
            text: "Continue to Setup"
            font.capitalization: Font.MixedCase
            highlighted: true
            Material.accent: Material.Indigo
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            Layout.bottomMargin: 24
            onClicked: shortcutsPage.continueRequested()
        }
    }
}
