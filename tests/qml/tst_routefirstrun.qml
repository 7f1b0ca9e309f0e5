import QtQuick
import QtQuick.Controls
import QtTest
import Tessarine

// No flags: the slides, the first-run shortcuts, the set-up, then the main
// screen on the Bible tab; each step writes its flag when it is done.
Item {
    width: 900
    height: 760

    RouterView {
        id: router
        anchors.fill: parent
    }

    TestCase {
        name: "RouteFirstRun"
        when: windowShown
        visible: true

        function current() { return router.stack.currentItem }
        function showing(name) {
            tryVerify(() => current() !== null && current().objectName === name && !router.stack.busy, 10000,
                      name + " shows")
        }

        function test_firstRunToTheMainScreen() {
            compare(AppRouter.route, AppRouter.Onboarding)
            showing("onboardingScreen")
            verify(!KeyboardShortcuts.onMainPage, "no reader shortcuts on the slides")
            const next = findChild(current(), "onboardingNext")
            for (let i = 0; i < 5; ++i)
                mouseClick(next)
            tryVerify(() => next.text === "Let's go!", 3000)
            compare(AppRouter.route, AppRouter.Onboarding, "nothing is recorded before the last slide")
            mouseClick(next)
            compare(AppRouter.route, AppRouter.Setup, "the slides are recorded as seen")

            showing("shortcutsPage")
            const proceed = findChild(current(), "continueButton")
            verify(proceed !== null)
            compare(proceed.text, "Continue to Setup")
            mouseClick(proceed)

            showing("mainScreen")
            compare(AppRouter.route, AppRouter.Main, "the set-up is recorded as completed")
            compare(current().selectedIndex, 1)
            tryVerify(() => BibleScreenLogic.currentBook === "Genesis" && BibleScreenLogic.currentChapter === 1
                      && BibleScreenLogic.verses.length === 31, 60000, "Genesis 1 shows")
            compare(router.stack.depth, 1, "nothing to go back to")
            verify(KeyboardShortcuts.onMainPage)
        }
    }
}
