import QtQuick
import QtQuick.Controls.impl

// One of the application's monochrome icons, tinted with color.
IconImage {
    property string glyph
    source: glyph === "" ? "" : "qrc:/qt/qml/Tessarine/icons/" + glyph + ".svg"
    sourceSize: Qt.size(width * 2, height * 2)
    width: 20
    height: 20
}
