import QtQuick
import QtQuick.Controls
import QtTest
import Tessarine

Item {
    id: root
    width: 800
    height: 600

    // Three small targets that count the taps that reach them.
    component Target: Rectangle {
        property int taps: 0
        width: 40
        height: 30
        color: "steelblue"
        MouseArea {
            anchors.fill: parent
            onClicked: parent.taps++
        }
    }

    Target { id: first; x: 40; y: 40 }
    Target { id: hidden; x: 200; y: 40; visible: false }
    Target { id: second; x: 400; y: 200 }
    Target { id: third; x: 700; y: 520 }

    CoachMarkOverlay {
        id: coach
    }

    SignalSpy { id: skippedSpy; target: coach; signalName: "skipped" }
    SignalSpy { id: finishedSpy; target: coach; signalName: "finished" }

    TestCase {
        name: "CoachMarkOverlay"
        when: windowShown
        visible: true

        function title() { return findChild(coach, "coachTitle") }
        function body() { return findChild(coach, "coachText") }

        function init() {
            skippedSpy.clear()
            finishedSpy.clear()
            for (const t of [first, second, third])
                t.taps = 0
            coach.steps = [
                { id: "one", target: first, title: "First", text: "The first target.", above: false },
                { id: "gone", target: hidden, title: "Hidden", text: "Never shown.", above: false },
                { id: "two", target: second, title: "Second", text: "The second target.", above: false },
                { id: "three", target: third, title: "Third", text: "The last target.", above: true }
            ]
            coach.start()
        }

        function cleanup() {
            coach.skip()
        }

        function tapCentre(item) {
            const p = item.mapToItem(root, item.width / 2, item.height / 2)
            mouseClick(root, p.x, p.y)
        }

        function test_firstStepIsExplainedBelowItsTarget() {
            verify(coach.visible)
            compare(coach.currentIndex, 0)
            compare(title().text, "First")
            compare(body().text, "The first target.")
            verify(title().font.bold)
            const top = title().mapToItem(root, 0, 0).y
            verify(top > first.y + first.height, "text below the target, at " + top)
        }

        function test_tappingTheTargetMovesOnWithoutReachingIt() {
            tapCentre(first)
            // The hidden target's step is passed over.
            compare(coach.currentIndex, 2)
            compare(title().text, "Second")
            compare(first.taps, 0, "the tap was kept from the target")

            // A tap elsewhere, even on another target, changes nothing.
            tapCentre(third)
            compare(coach.currentIndex, 2)
            compare(third.taps, 0)
        }

        function test_lastStepPlacesTextAboveAndFinishes() {
            tapCentre(first)
            wait(300)
            tapCentre(second)
            compare(title().text, "Third")
            tryVerify(() => {
                const r = body().mapToItem(root, 0, 0, body().width, body().height)
                return r.y + r.height < third.y
            }, 1000, "text above the target")
            wait(300)
            tapCentre(third)
            compare(finishedSpy.count, 1)
            compare(skippedSpy.count, 0)
            compare(coach.visible, false)
            compare(coach.currentIndex, -1)
            compare(third.taps, 0)
        }

        function test_skipEndsAtOnce() {
            mouseClick(findChild(coach, "coachSkip"))
            compare(skippedSpy.count, 1)
            compare(finishedSpy.count, 0)
            compare(coach.visible, false)
            // Taps go to the page again.
            tapCentre(first)
            compare(first.taps, 1)
        }

        function test_noUsableTargetFinishesRightAway() {
            coach.skip()
            skippedSpy.clear()
            coach.steps = [{ id: "gone", target: hidden, title: "Hidden", text: "", above: false },
                           { id: "none", target: null, title: "None", text: "", above: false }]
            coach.start()
            compare(finishedSpy.count, 1)
            compare(coach.visible, false)
        }
    }
}
