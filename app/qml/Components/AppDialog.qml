import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessarine

// The application's modal dialog: centred over its parent, in the reading
// font, with button texts shown as written (Material would upper-case them)
// and a backdrop that darkens the page in both themes.
Dialog {
    anchors.centerIn: parent
    width: Math.max(280, Math.min(parent ? parent.width - 48 : 480, 480))
    modal: true
    closePolicy: Popup.CloseOnPressOutside
    font.family: FontProvider.fontFamily
    // Every control inside takes this up, the footer's buttons included.
    font.capitalization: Font.MixedCase

    Overlay.modal: Rectangle {
        objectName: "dialogBackdrop"
        color: AppPalette.backdrop
        Behavior on opacity { NumberAnimation { duration: 150 } }
    }
}
