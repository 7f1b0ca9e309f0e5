// route: setup
import QtQuick
import QtQuick.Controls
import QtTest
import Tessarine

// The slides were seen but the set-up never finished (the last launch
// stopped during it): the set-up runs again, then the main screen.
Item {
    id: root
    width: 900
    height: 760
    // The set-up may finish before the test starts: remember what opened.
    property string firstPage

    RouterView {
        id: router
        anchors.fill: parent
        Component.onCompleted: root.firstPage = stack.currentItem ? stack.currentItem.objectName : ""
    }

    TestCase {
        name: "RouteSetup"
        when: windowShown
        visible: true

        function test_setupRunsAgainThenTheMainScreen() {
            compare(root.firstPage, "setupScreen", "the set-up is the first page")
            verify(findChild(router, "onboardingScreen") === null, "no slides")
            tryVerify(() => router.stack.currentItem.objectName === "mainScreen" && !router.stack.busy, 60000,
                      "the main screen follows the set-up")
            compare(AppRouter.route, AppRouter.Main)
            compare(router.stack.depth, 1)
        }
    }
}
