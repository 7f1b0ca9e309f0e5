// site: /variant/newer
import QtQuick
import QtQuick.Controls
import QtTest
import Tessarine

// A newer version is published: the reader's first frame offers it.
Item {
    width: 900
    height: 760

    BibleScreen {
        id: screen
        anchors.fill: parent
    }

    TestCase {
        name: "UpdateNewer"
        when: windowShown
        visible: true

        function test_readerOffersTheNewerVersion() {
            const dialog = findChild(screen, "updateDialog")
            tryVerify(() => dialog.opened, 20000, "the Update Available dialog opens")
            compare(dialog.title, "Update Available")
            const parts = AppInfo.appVersion.split(".")
            const newer = parts[0] + "." + parts[1] + "." + (Number(parts[2]) + 1)
            compare(dialog.text, "Version " + newer + " is available. You are on " + AppInfo.appVersion)
            mouseClick(findChild(dialog.footer, "confirmCancel"))
            tryVerify(() => !dialog.visible, 2000, "Later closes it")
        }
    }
}
