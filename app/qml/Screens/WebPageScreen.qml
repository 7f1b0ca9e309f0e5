import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessarine

// A website page shown inside the application, over the whole screen, with
// a bar to close it. When the embedded browser cannot be created the page
// goes to the system browser instead.
Popup {
    id: page

    property string address
    property string heading

    // Shows address inside the application.
    function show(newAddress, newHeading) {
        if (!WebLinks.isOpenable(newAddress))
            return
        page.address = newAddress
        page.heading = newHeading
        page.open()
    }

    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 }
        NumberAnimation { property: "scale"; from: 0.96; to: 1; duration: 200; easing.type: Easing.OutCubic }
    }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 } }
    background: Rectangle { color: AppPalette.page }

    contentItem: Item {
        Rectangle {
            id: bar
            width: parent.width
            height: 52
            color: ThemeController.isDark ? "#0F0F16" : Material.color(Material.Indigo, Material.Shade200)

            RoundButton {
                id: closeButton
                objectName: "webPageClose"
                anchors.verticalCenter: parent.verticalCenter
                x: 6
                flat: true
                icon.source: "qrc:/qt/qml/Tessarine/icons/arrow-back.svg"
                icon.color: ThemeController.isDark ? "white" : "black"
                onClicked: page.close()
                ToolTip.visible: hovered
                ToolTip.text: "Close"
            }
            Label {
                textFormat: Text.PlainText
                anchors.left: closeButton.right
                anchors.leftMargin: 6
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: page.heading
                elide: Text.ElideRight
                font.pixelSize: 18
                font.bold: true
                font.family: FontProvider.fontFamily
                color: ThemeController.isDark ? "white" : "black"
            }
        }

        Loader {
            id: viewLoader
            objectName: "webPageLoader"
            anchors.top: bar.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            active: page.visible
            source: "WebPageView.qml"
            onStatusChanged: {
                if (status === Loader.Error) {
                    DebugLog.write("⚠️ The embedded browser is unavailable; opening " + page.address + " outside")
                    WebLinks.openExternally(page.address)
                    page.close()
                }
            }
            onLoaded: item.url = page.address
        }
    }
}
