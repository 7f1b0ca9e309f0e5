import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessarine

// A question with a cancel and a confirming button; accepted() on confirm.
Dialog {
    id: dialog
    property alias text: body.text
    property string confirmText: "OK"
    property string cancelText: "Cancel"
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 400, 420)
    modal: true
    closePolicy: Popup.CloseOnPressOutside
    font.family: FontProvider.fontFamily

    Label {
        id: body
        width: dialog.availableWidth
        wrapMode: Text.Wrap
    }
    footer: DialogButtonBox {
        Button {
            objectName: "confirmCancel"
            text: dialog.cancelText
            flat: true
            font.capitalization: Font.MixedCase
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        Button {
            objectName: "confirmAccept"
            text: dialog.confirmText
            flat: true
            font.capitalization: Font.MixedCase
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }
}
