// site: /
import QtQuick
import QtTest
import Tessarine

// The settings tab against the development site: the update tile and the
// website pages.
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
    SignalSpy {
        id: checks
        target: UpdateService
        signalName: "checkingChanged"
    }

    TestCase {
        name: "SettingsWithSite"
        when: windowShown
        visible: true

        function child(name) {
            const found = findChild(settings, name)
            verify(found !== null, "no item named " + name)
            return found
        }

        function test_twoQuickPressesGiveOneCheck() {
            const tile = settings.showTile("update")
            mouseClick(tile)
            mouseClick(tile, tile.width / 2, tile.height / 3)
            tryVerify(() => notices.count === 1 && !UpdateService.checking, 20000, "the check answers")
            wait(500)
            compare(notices.count, 1, "one message")
            compare(checks.count, 2, "one check started and ended")
            compare(notices.signalArguments[0][0], "Up to Date")
            tryVerify(() => child("snackbar").visible && child("snackbarTitle").text === "Up to Date", 3000)
            compare(child("snackbarMessage").text, "You are running the latest version (" + AppInfo.appVersion + ")")
            verify(!child("snackbar").isError)
        }

        function test_websitePageLoadsInside() {
            mouseClick(settings.showTile("privacy"))
            const page = child("webPage")
            tryVerify(() => page.opened, 3000)
            const view = findChild(page.contentItem, "webPageView")
            verify(view !== null, "the page is shown inside the application")
            tryVerify(() => view.title === "Privacy Policy", 20000, "the site's privacy page loads")
            compare(view.url.toString(), WebLinks.pageUrl("/privacy"))
            mouseClick(findChild(page.contentItem, "webPageClose"))
            tryVerify(() => !page.visible, 2000)
        }
    }
}
