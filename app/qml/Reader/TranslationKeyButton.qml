import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessarine

// A translation's key in bold, widely spaced capitals: tapping it changes
// the translation of its pane.
Button {
    flat: true
    font.bold: true
    font.letterSpacing: 1.5
    font.capitalization: Font.AllUppercase
    Material.foreground: AppPalette.text
    ToolTip.visible: hovered
}
