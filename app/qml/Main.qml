import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessarine

ApplicationWindow {
    id: window
    width: 900
    height: 760
    visible: true
    title: "Tessarine"

    Material.theme: ThemeController.isDark ? Material.Dark : Material.Light
    Material.accent: Material.Indigo
    Material.primary: Material.Indigo

    BibleScreen {
        anchors.fill: parent
    }
}
