import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessarine

// One translation in a list: its name over its key, and at the end the
// check mark of the primary or secondary translation, or the catalogue's
// installed mark or download button. Swiping it from the end asks to delete
// it; the row itself never goes away with the swipe.
SwipeDelegate {
    id: row

    required property string key
    required property string name
    required property string subtitle
    required property bool isInstalled
    required property bool isCompatible
    required property string marker
    required property bool canDelete
    // The catalogue's form: download button and installed mark, no markers.
    property bool catalogue: false

    signal markerTapped(string marker)
    signal downloadTapped()
    signal deleteRequested()

    objectName: "translationRow_" + key
    implicitHeight: 64
    width: ListView.view ? ListView.view.width : implicitWidth
    swipe.enabled: !catalogue && canDelete
    font.family: FontProvider.fontFamily
    background: Rectangle { color: row.down ? Qt.rgba(0.5, 0.5, 0.5, 0.12) : "transparent" }

    contentItem: RowLayout {
        spacing: 12
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                objectName: "rowTitle"
                Layout.fillWidth: true
                text: row.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 16
                font.bold: true
                color: row.isCompatible ? AppPalette.text : AppPalette.mutedText
            }
            Label {
                objectName: "rowSubtitle"
                Layout.fillWidth: true
                text: row.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 13
                color: AppPalette.mutedText
            }
        }
        ToolButton {
            objectName: "rowMarker"
            visible: !row.catalogue && row.marker !== ""
            icon.source: "qrc:/qt/qml/Tessarine/icons/" + (row.marker === "both" ? "check-double" : "check") + ".svg"
            icon.color: row.marker === "secondary" ? AppPalette.secondaryMark : AppPalette.primaryMark
            onClicked: row.markerTapped(row.marker)
            ToolTip.visible: hovered
            ToolTip.text: "What’s This?"
        }
        Icon {
            objectName: "rowInstalled"
            visible: row.catalogue && row.isInstalled
            glyph: "check"
            color: AppPalette.primaryMark
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20
            Layout.rightMargin: 12
        }
        ToolButton {
            objectName: "rowDownload"
            visible: row.catalogue && !row.isInstalled && row.isCompatible
            icon.source: "qrc:/qt/qml/Tessarine/icons/download.svg"
            icon.color: AppPalette.accent
            onClicked: row.downloadTapped()
        }
    }

    swipe.right: Rectangle {
        width: row.width
        height: row.height
        anchors.right: parent.right
        color: AppPalette.danger
        Icon {
            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            glyph: "delete"
            color: AppPalette.dangerText
        }
    }
    swipe.onCompleted: {
        row.deleteRequested()
        swipe.close()
    }
}
