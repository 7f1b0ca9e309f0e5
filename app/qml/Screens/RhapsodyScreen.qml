import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtWebEngine
import Tessarine

// The daily devotional tab: the devotional website in a web view under a
// heading, with back, forward and reload buttons. A page that fails to
// load, or an address the view may not open (not http or https), shows the
// error screen with Retry.
Page {
    id: screen
    objectName: "rhapsodyScreen"

    // The page opened on creation; the configured devotional by default.
    property string address: AppInfo.devotionalUrl
    // A page is being loaded; starts true because the first one is.
    property bool isLoading: true
    // No page has finished loading yet; false too once the address is refused.
    property bool isInitializing: true
    // The web view could not open or reload the address.
    property bool hasError: false

    readonly property bool dark: ThemeController.isDark
    readonly property color pageColor: AppPalette.devotionalPage
    readonly property color buttonColor: Qt.alpha(dark ? "#32304B" : Material.color(Material.Indigo, Material.Shade400), 0.4)

    // Why address may not be opened, or "" when it may. Only http and https
    // addresses with a host are opened, so neither the settings nor a page
    // can send the view to local files or other schemes.
    function refusalOf(address) {
        const text = String(address)
        const refused = "refused address \"" + text + "\": "
        if (/[\x00-\x20\x7f]/.test(text))
            return refused + "it contains spaces or control characters"
        const parts = /^(https?):\/\/([^\/?#]*)([\/?#].*)?$/i.exec(text)
        if (!parts)
            return refused + "only http and https addresses may be opened"
        const authority = parts[2]
        const hostAndPort = authority.slice(authority.lastIndexOf("@") + 1)
        if (!/^(\[[0-9A-Fa-f:.]+\]|[A-Za-z0-9._~%-]+)(:[0-9]{1,5})?$/.test(hostAndPort))
            return refused + "it has no valid host"
        return ""
    }

    // Reloads the page shown (the reload button and Retry).
    function reload() {
        screen.isLoading = true
        const refusal = screen.refusalOf(screen.address)
        if (refusal !== "") {
            DebugLog.write("Windows WebView reload error: " + refusal)
            screen.isLoading = false
            screen.hasError = true
            return
        }
        if (view.url.toString() === "")
            view.url = screen.address
        else
            view.reload()
    }

    Component.onCompleted: {
        const refusal = screen.refusalOf(screen.address)
        if (refusal !== "") {
            DebugLog.write("WebView initialization error: " + refusal)
            screen.isLoading = false
            screen.hasError = true
            screen.isInitializing = false
            return
        }
        view.url = screen.address
    }

    background: Rectangle { color: screen.pageColor }

    NetworkBanner {
        id: networkBanner
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
    }

    // The heading and the page appear together once the first page is in;
    // until then the view loads unseen under the busy layer.
    Item {
        id: pageArea
        anchors.top: networkBanner.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: !screen.hasError && !screen.isInitializing

        Label {
            id: heading
            objectName: "rhapsodyHeading"
            textFormat: Text.PlainText
            x: 16
            y: 20
            width: parent.width - 32
            text: "Rhapsody of Realities - Daily Devotional"
            color: AppPalette.devotionalHeading
            elide: Text.ElideRight
            font.pixelSize: 20
            font.family: FontProvider.fontFamily
        }

        Item {
            anchors.top: heading.bottom
            anchors.topMargin: 16
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            clip: true

            WebEngineView {
                id: view
                objectName: "rhapsodyWebView"
                anchors.fill: parent

                onLoadingChanged: loadingInfo => {
                    if (loadingInfo.status === WebEngineView.LoadStartedStatus) {
                        screen.isLoading = true
                        screen.hasError = false
                        return
                    }
                    screen.isLoading = false
                    screen.isInitializing = false
                    // The engine's own error page ("This site can't be
                    // reached") is no page for a reader: any failed load of
                    // the page itself shows our error screen and Retry.
                    if (loadingInfo.status === WebEngineView.LoadFailedStatus) {
                        DebugLog.write("Windows WebView load error: " + loadingInfo.errorString
                                       + " (" + loadingInfo.errorCode + ") for " + loadingInfo.url)
                        screen.hasError = true
                    }
                }
                // There are no other windows: a page that opens one gets
                // its address in this view, if it is one we open at all.
                onNewWindowRequested: request => {
                    if (screen.refusalOf(request.requestedUrl) === "")
                        view.url = request.requestedUrl
                }
            }

            // Rounds the view's top corners: a frame in the page colour whose
            // inner edge has radius 20. It reaches past the sides and the
            // bottom, which the clip cuts off, so only the top corners show.
            Rectangle {
                x: -20
                y: -20
                width: parent.width + 40
                height: parent.height + 80
                radius: 40
                border.width: 20
                border.color: screen.pageColor
                color: "transparent"
            }
        }
    }

    Column {
        objectName: "rhapsodyError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 400)
        visible: screen.hasError
        spacing: 16

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 96
            height: 96
            glyph: "cloud-off"
            color: AppPalette.devotionalHeading
        }
        Label {
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Couldn't load Rhapsody."
            color: AppPalette.devotionalHeading
            font.pixelSize: 18
            font.family: FontProvider.fontFamily
        }
        Button {
            objectName: "rhapsodyRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Retry"
            font.capitalization: Font.MixedCase
            // The palette's button colours: the dark theme's pale accent
            // would leave the white label unreadable.
            Material.background: AppPalette.fab
            Material.foreground: AppPalette.fabIcon
            onClicked: screen.reload()
        }
    }

    Rectangle {
        objectName: "rhapsodyOverlay"
        anchors.fill: parent
        visible: screen.isLoading || screen.isInitializing
        color: Qt.rgba(0, 0, 0, 0.5)

        BusyIndicator {
            anchors.centerIn: parent
            running: parent.visible
        }
    }

    // Drawn by hand: the style's round button drops a see-through
    // background colour.
    component NavigationButton: RoundButton {
        id: button
        property string glyph
        property string tip
        width: 40
        height: 40
        padding: 10
        icon.source: "qrc:/qt/qml/Tessarine/icons/" + glyph + ".svg"
        icon.color: "white"
        icon.width: 20
        icon.height: 20
        background: Rectangle {
            radius: width / 2
            color: button.down ? Qt.alpha(screen.buttonColor, 0.7)
                               : button.hovered ? Qt.alpha(screen.buttonColor, 0.55) : screen.buttonColor
        }
        ToolTip.visible: hovered
        ToolTip.text: tip
    }

    Column {
        anchors.right: parent.right
        anchors.rightMargin: 5
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 80
        spacing: 10

        NavigationButton {
            objectName: "rhapsodyBack"
            glyph: "arrow-back"
            tip: "Back"
            onClicked: {
                if (view.canGoBack)
                    view.goBack()
            }
        }
        NavigationButton {
            objectName: "rhapsodyForward"
            glyph: "arrow-forward"
            tip: "Forward"
            onClicked: {
                if (view.canGoForward)
                    view.goForward()
            }
        }
        NavigationButton {
            objectName: "rhapsodyReload"
            glyph: "refresh"
            tip: "Reload"
            onClicked: screen.reload()
        }
    }
}
