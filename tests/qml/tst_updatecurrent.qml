// site: /
import QtQuick
import QtTest
import Tessarine

// The published version is the running one: the silent check shows nothing.
Item {
    width: 900
    height: 760

    BibleScreen {
        id: screen
        anchors.fill: parent
    }

    SignalSpy {
        id: checking
        target: UpdateService
        signalName: "checkingChanged"
    }

    SignalSpy {
        id: notices
        target: UpdateService
        signalName: "notice"
    }

    TestCase {
        name: "UpdateCurrent"
        when: windowShown
        visible: true

        function test_silentCheckSaysNothing() {
            // The check starts on the first frame and ends with a second change.
            tryVerify(() => checking.count >= 2 && !UpdateService.checking, 20000, "the check ran to its end")
            wait(200)
            verify(!findChild(screen, "updateDialog").visible, "no dialog for the running version")
            compare(notices.count, 0, "and no notice")

            // The same site asked openly answers "Up to Date": the silent
            // check above did reach it.
            UpdateService.checkForUpdate(false)
            tryVerify(() => notices.count === 1, 20000)
            compare(notices.signalArguments[0][0], "Up to Date")
            compare(notices.signalArguments[0][1], "You are running the latest version (" + AppInfo.appVersion + ")")
        }
    }
}
