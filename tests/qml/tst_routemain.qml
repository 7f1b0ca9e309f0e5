// route: main
import QtQuick
import QtQuick.Controls
import QtTest
import Tessarine

// Both first-run steps done: a launch opens the main screen at once.
Item {
    width: 900
    height: 760

    RouterView {
        id: router
        anchors.fill: parent
    }

    TestCase {
        name: "RouteMain"
        when: windowShown
        visible: true

        function test_opensTheMainScreenDirectly() {
            compare(AppRouter.route, AppRouter.Main)
            compare(router.stack.depth, 1)
            compare(router.stack.currentItem.objectName, "mainScreen")
            compare(router.stack.currentItem.selectedIndex, 1)
            verify(KeyboardShortcuts.onMainPage)
            tryVerify(() => BibleScreenLogic.verses.length === 31, 60000, "Genesis 1 shows")
        }
    }
}
