import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessarine

// "Downloading <name>": the status line over a progress bar while a
// translation downloads and installs. No cancel, and an outside tap does
// not close it; a failure closes it with a short message at the bottom.
AppDialog {
    id: dialog
    objectName: "downloadDialog"

    parent: Overlay.overlay
    closePolicy: Popup.NoAutoClose
    // Drawn while a worker decodes and writes the rows, and every frame is
    // time taken from them on a small machine: no shadow effect, no
    // animation in or out, a backdrop that does not fade.
    Material.elevation: 0
    enter: null
    exit: null
    Overlay.modal: Rectangle {
        objectName: "dialogBackdrop"
        color: AppPalette.backdrop
    }
    background: Rectangle {
        radius: 4
        color: dialog.Material.dialogColor
        border.color: AppPalette.mutedText
        border.width: 1
    }
    title: TranslationDownloads.title

    Column {
        width: dialog.availableWidth
        spacing: 8
        Label {
            id: statusLabel
            objectName: "downloadStatus"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
        }
        ProgressBar {
            id: bar
            objectName: "downloadProgress"
            width: parent.width
        }
    }

    // The window is redrawn four times a second at most while rows are
    // written: every redraw is time taken from the install on a small
    // machine, and no reader follows a faster count.
    function showProgress() {
        statusLabel.text = TranslationDownloads.status
        bar.value = TranslationDownloads.progress
    }
    Timer {
        interval: 250
        repeat: true
        running: dialog.visible
        onTriggered: dialog.showProgress()
    }
    onAboutToShow: showProgress()

    onOpened: if (!TranslationDownloads.open) close()

    property Snackbar failure: Snackbar { host: dialog.parent }
    Connections {
        target: TranslationDownloads
        function onOpenChanged() {
            if (TranslationDownloads.open)
                dialog.open()
            else if (dialog.opened || !dialog.visible)
                dialog.close()
            // A close during the opening animation can leave the popup
            // half drawn: it closes once the animation has ended.
        }
        function onFailureNotice(message) { dialog.failure.showToast(message) }
    }
}
