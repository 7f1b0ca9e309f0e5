import QtQuick
import QtQuick.Controls
import Tessarine

// "Update Available": offers a newer published version. Each screen that can
// start a check has one; only the screen on show answers, so the dialog
// never opens on a hidden page.
ConfirmDialog {
    id: dialog
    objectName: "updateDialog"
    // Whether this dialog's screen is the one on show.
    property bool listening: parent !== null && parent.visible
    property string downloadUrl
    title: "Update Available"
    confirmText: "Download"
    cancelText: "Later"
    onAccepted: UpdateService.openDownload(downloadUrl)

    Connections {
        target: UpdateService
        enabled: dialog.listening
        function onUpdateAvailable(version, running, downloadUrl) {
            dialog.text = UpdateService.updateMessage(version, running)
            dialog.downloadUrl = downloadUrl
            dialog.open()
        }
    }
}
