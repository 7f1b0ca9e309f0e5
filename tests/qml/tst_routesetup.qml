// route: setup
import QtQuick
import QtQuick.Controls
import QtTest
import Tessarine

// The slides were seen but the set-up never finished (the last launch
// stopped during it): the set-up runs again, then the main screen.
Item {
    width: 900
    height: 760

    RouterView {
        id: router
        anchors.fill: parent
    }

    TestCase {
        name: "RouteSetup"
        when: windowShown
        visible: true

        function test_setupRunsAgainThenTheMainScreen() {
            compare(AppRouter.route, AppRouter.Setup)
            tryVerify(() => router.stack.currentItem && (router.stack.currentItem.objectName === "setupScreen"
                                                        || router.stack.currentItem.objectName === "mainScreen"),
                      5000)
            // The set-up screen is the first page; it leads on by itself.
            verify(findChild(router, "onboardingScreen") === null, "no slides")
            tryVerify(() => router.stack.currentItem.objectName === "mainScreen" && !router.stack.busy, 60000,
                      "the main screen follows the set-up")
            compare(AppRouter.route, AppRouter.Main)
            compare(router.stack.depth, 1)
        }
    }
}
