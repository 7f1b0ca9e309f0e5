// site: /variant/newer
import QtQuick
import QtTest
import Tessarine

// A newer version is published: the settings tile offers it in the
// settings' own dialog, and says nothing else.
Item {
    width: 900
    height: 760

    SettingsScreen {
        id: settings
        anchors.fill: parent
    }

    SignalSpy {
        id: notices
        target: UpdateService
        signalName: "notice"
    }

    TestCase {
        name: "SettingsNewer"
        when: windowShown
        visible: true

        function test_tileOffersTheNewerVersion() {
            mouseClick(settings.showTile("update"))
            const dialog = findChild(settings, "updateDialog")
            tryVerify(() => dialog.opened, 20000, "Update Available opens on the settings")
            const parts = AppInfo.appVersion.split(".")
            compare(dialog.text, "Version " + parts[0] + "." + parts[1] + "." + (Number(parts[2]) + 1)
                    + " is available. You are on " + AppInfo.appVersion)
            tryVerify(() => !UpdateService.checking, 5000)
            compare(notices.count, 0, "no Up to Date notice besides")
            mouseClick(findChild(dialog.footer, "confirmCancel"))
            tryVerify(() => !dialog.visible, 2000)
        }
    }
}
