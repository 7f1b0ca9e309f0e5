import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessarine

// Narrows the search results to one book: the primary translation's books
// with "All Books" first, filtered by what is typed.
BottomSheet {
    id: sheet
    objectName: "bookFilterSheet"
    heightFraction: 0.75

    required property var logic
    property var names: []

    function show() {
        field.text = ""
        names = logic.filterOptions("")
        open()
        field.forceActiveFocus()
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 8
        Label {
            objectName: "filterTitle"
            Layout.fillWidth: true
            text: "Filter by Book"
            textFormat: Text.PlainText
            font.family: FontProvider.fontFamily
            font.pixelSize: 20
            font.bold: true
            color: AppPalette.text
        }
        ToolButton {
            objectName: "filterClose"
            icon.source: "qrc:/qt/qml/Tessarine/icons/close.svg"
            icon.color: AppPalette.text
            onClicked: sheet.close()
        }
    }
    TextField {
        id: field
        objectName: "filterSearch"
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        placeholderText: "Search books"
        font.family: FontProvider.fontFamily
        onTextChanged: sheet.names = sheet.logic.filterOptions(text)
        Keys.onEscapePressed: sheet.close()
    }
    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true
        Label {
            objectName: "filterEmpty"
            anchors.centerIn: parent
            visible: sheet.names.length === 0
            text: "No books found."
            textFormat: Text.PlainText
            font.family: FontProvider.fontFamily
            font.pixelSize: 16
            color: AppPalette.mutedText
        }
        ListView {
            id: list
            objectName: "filterList"
            anchors.fill: parent
            clip: true
            model: sheet.names
            ScrollBar.vertical: ScrollBar {}
            delegate: ItemDelegate {
                id: row
                required property string modelData
                readonly property bool current: modelData === sheet.logic.filter
                objectName: "filterRow_" + modelData
                width: list.width
                height: 48
                onClicked: {
                    sheet.close()
                    sheet.logic.chooseFilter(modelData)
                }
                background: Rectangle {
                    color: row.current ? AppPalette.tint(AppPalette.accent, 0.15, AppPalette.sheet)
                                       : row.hovered ? AppPalette.tint(AppPalette.accent, 0.06, AppPalette.sheet)
                                                     : "transparent"
                }
                contentItem: RowLayout {
                    Text {
                        Layout.fillWidth: true
                        Layout.leftMargin: 8
                        text: row.modelData
                        textFormat: Text.PlainText
                        font.family: FontProvider.fontFamily
                        font.pixelSize: 16
                        font.bold: row.current
                        color: row.current ? AppPalette.readableOn(AppPalette.accent, AppPalette.tint(AppPalette.accent, 0.15, AppPalette.sheet))
                                           : AppPalette.text
                        elide: Text.ElideRight
                    }
                    Icon {
                        visible: row.current
                        glyph: "check"
                        color: AppPalette.accent
                        Layout.rightMargin: 8
                    }
                }
            }
        }
    }
}
