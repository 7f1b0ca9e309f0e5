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
    title: TranslationDownloads.title

    Column {
        width: dialog.availableWidth
        spacing: 8
        Label {
            objectName: "downloadStatus"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: TranslationDownloads.status
            textFormat: Text.PlainText
        }
        ProgressBar {
            objectName: "downloadProgress"
            width: parent.width
            value: TranslationDownloads.progress
        }
    }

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
