import QtQuick
import QtTest
import Tessarine

// The first-run slides as a new reader steps through them.
Item {
    id: root
    width: 900
    height: 760

    OnboardingScreen {
        id: onboarding
        anchors.fill: parent
    }

    SignalSpy {
        id: finishedSpy
        target: onboarding
        signalName: "finished"
    }

    TestCase {
        name: "Onboarding"
        when: windowShown
        visible: true

        function test_buttonsFollowTheSlides() {
            const pages = findChild(onboarding, "onboardingPages")
            const back = findChild(onboarding, "onboardingBack")
            const next = findChild(onboarding, "onboardingNext")
            compare(pages.count, 6)
            compare(pages.currentIndex, 0)
            verify(!back.visible, "the first slide has an empty space where Back would be")
            compare(next.text, "Next")

            mouseClick(next)
            tryCompare(pages, "currentIndex", 1)
            verify(back.visible)
            mouseClick(back)
            tryCompare(pages, "currentIndex", 0)

            for (let i = 1; i < 6; ++i) {
                mouseClick(next)
                tryCompare(pages, "currentIndex", i)
            }
            compare(next.text, "Let's go!")
            compare(finishedSpy.count, 0)
            mouseClick(next)
            compare(finishedSpy.count, 1, "Let's go! ends the onboarding")
        }
    }
}
