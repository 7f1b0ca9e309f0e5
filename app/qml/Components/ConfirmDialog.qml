import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessarine

// A question with a cancel and a confirming button; accepted() on confirm.
AppDialog {
    id: dialog
    property alias text: body.text
    property string confirmText: "OK"
    property string cancelText: "Cancel"
    width: Math.max(280, Math.min(parent ? parent.width - 48 : 400, 420))

    Label {
        id: body
        objectName: "confirmText"
        textFormat: Text.PlainText
        width: dialog.availableWidth
        wrapMode: Text.Wrap
    }
    footer: DialogButtonBox {
        Button {
            objectName: "confirmCancel"
            text: dialog.cancelText
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        Button {
            objectName: "confirmAccept"
            text: dialog.confirmText
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }
}
