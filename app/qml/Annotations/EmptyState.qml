import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessarine

// What an empty list says: the kind's icon, a title and a message.
ColumnLayout {
    id: empty
    objectName: "emptyState"

    property string kind: "bookmark"
    property alias title: titleLabel.text
    property alias message: messageLabel.text

    spacing: 12

    Icon {
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 56
        Layout.preferredHeight: 56
        glyph: empty.kind === "note" ? "note" : empty.kind === "highlight" ? "highlight" : "bookmark-outline"
        color: AppPalette.mutedText
    }
    Label {
        id: titleLabel
        objectName: "emptyTitle"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        textFormat: Text.PlainText
        font.family: FontProvider.fontFamily
        font.pixelSize: 20
        font.bold: true
        color: AppPalette.text
        wrapMode: Text.Wrap
    }
    Label {
        id: messageLabel
        objectName: "emptyMessage"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        textFormat: Text.PlainText
        font.family: FontProvider.fontFamily
        font.pixelSize: 15
        color: AppPalette.mutedText
        wrapMode: Text.Wrap
    }
}
