import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessarine

// The window: the first-run steps the router chooses, then the main screen.
ApplicationWindow {
    id: window
    width: 900
    height: 760
    visible: true
    title: "Tessarine"
    // Shown and given the keyboard as soon as it exists.
    Component.onCompleted: requestActivate()

    Material.theme: ThemeController.isDark ? Material.Dark : Material.Light
    Material.accent: Material.Indigo
    Material.primary: Material.Indigo
    // Texts are shown as written everywhere; Material upper-cases buttons.
    font.capitalization: Font.MixedCase

    RouterView {
        anchors.fill: parent
    }

    DownloadProgressDialog {}
}
