import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessarine

// Picks the translation of the split view's second pane from the installed
// ones; chosen(key) reports it and the sheet closes.
BottomSheet {
    id: sheet
    objectName: "secondaryTranslationSelector"
    heightFraction: 0.85

    readonly property alias logic: logic
    signal chosen(string key)

    SecondaryTranslationLogic {
        id: logic
        onChosen: key => sheet.chosen(key)
        onCloseRequested: sheet.close()
    }
    onAboutToShow: logic.load()
    onClosed: logic.searchMode = false

    RowLayout {
        Layout.fillWidth: true
        Layout.preferredHeight: 52
        Layout.leftMargin: 16
        Layout.rightMargin: 4
        Label {
            objectName: "selectorTitle"
            visible: !logic.searchMode
            Layout.fillWidth: true
            text: "Secondary Translation"
            textFormat: Text.PlainText
            font.family: FontProvider.fontFamily
            font.pixelSize: 20
            font.bold: true
            color: AppPalette.text
        }
        TextField {
            id: searchField
            objectName: "selectorSearch"
            visible: logic.searchMode
            Layout.fillWidth: true
            placeholderText: "Search by name or key..."
            font.family: FontProvider.fontFamily
            onTextChanged: logic.query = text
            onVisibleChanged: {
                if (visible)
                    forceActiveFocus()
                else
                    text = ""
            }
        }
        ToolButton {
            objectName: "selectorSearchToggle"
            icon.source: "qrc:/qt/qml/Tessarine/icons/" + (logic.searchMode ? "close" : "search") + ".svg"
            icon.color: AppPalette.text
            onClicked: logic.searchMode = !logic.searchMode
        }
    }

    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true
        BusyIndicator {
            anchors.centerIn: parent
            running: logic.loading
            visible: running
        }
        Label {
            objectName: "selectorMessage"
            anchors.centerIn: parent
            width: parent.width - 48
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            visible: !logic.loading && (logic.errorText !== "" || logic.installed.totalCount === 0)
            text: logic.errorText !== "" ? logic.errorText : "No translations installed."
            textFormat: Text.PlainText
            color: AppPalette.mutedText
            font.family: FontProvider.fontFamily
        }
        ListView {
            objectName: "selectorList"
            anchors.fill: parent
            visible: !logic.loading && logic.errorText === ""
            clip: true
            model: logic.installed
            delegate: ItemDelegate {
                id: row
                required property string key
                required property string name
                required property bool isSecondary
                objectName: "selectorRow_" + key
                width: ListView.view.width
                onClicked: logic.choose(key)
                contentItem: RowLayout {
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            text: row.name
                            textFormat: Text.PlainText
                            font.family: FontProvider.fontFamily
                            font.pixelSize: 16
                            font.bold: true
                            color: AppPalette.text
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                        }
                        Label {
                            text: row.key
                            textFormat: Text.PlainText
                            font.family: FontProvider.fontFamily
                            font.pixelSize: 13
                            color: AppPalette.mutedText
                        }
                    }
                    Icon {
                        objectName: "selectorCheck"
                        visible: row.isSecondary
                        glyph: "check"
                        color: AppPalette.secondaryMark
                        Layout.preferredWidth: 20
                        Layout.preferredHeight: 20
                    }
                }
            }
        }
    }
}
