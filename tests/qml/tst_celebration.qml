import QtQuick
import QtTest
import Tessarine

Item {
    id: root
    width: 800
    height: 600

    Rectangle {
        id: screen
        anchors.fill: parent
        color: "white"

        StreakDisplay {
            id: streak
            x: 20
            y: 20
            fontFamily: FontProvider.fontFamily
        }
    }

    TestCase {
        name: "Celebration"
        when: windowShown

        function overlaysOnScreen() {
            const host = OverlayHelper._topItem(screen)
            let count = 0
            for (let i = 0; i < host.children.length; ++i) {
                const child = host.children[i]
                if (child.objectName === "celebrationOverlay")
                    ++count
            }
            return count
        }

        function textOf(name) {
            const item = findChild(OverlayHelper.current, name)
            verify(item !== null, name + " exists")
            return item.text
        }

        function cleanup() {
            OverlayHelper._removeCurrent()
            tryVerify(() => overlaysOnScreen() === 0, 2000)
        }

        function test_showsTheBadgeTheReaderUnlocked() {
            const overlay = OverlayHelper.showCelebration(screen, "first_highlight")
            compare(OverlayHelper.current, overlay)
            verify(overlay.visible)
            const window = root.Window.window
            compare(overlay.width, window.width)
            compare(overlay.height, window.height)

            compare(textOf("celebrationHeading"), "Achievement Unlocked!")
            compare(textOf("celebrationTitle"), "ILLUMINATED PATH")
            compare(textOf("celebrationDescription"), "Highlighted your first verse")
            compare(textOf("celebrationReference"), "\u2014 Matthew 5:14")

            // The card settles at full size and opacity, within the window's sides.
            const card = findChild(overlay, "celebrationCard")
            tryCompare(card, "opacity", 1, 2000)
            tryCompare(card, "scale", 1, 2000)
            compare(card.width, 350)
        }

        function test_aNarrowWindowKeepsTheCardOffTheSides() {
            const window = root.Window.window
            const wide = window.width
            const overlay = OverlayHelper.showCelebration(screen, "first_note")
            const card = findChild(overlay, "celebrationCard")
            try {
                window.width = 300
                tryCompare(overlay, "width", 300)
                compare(card.width, 300 - 48)
            } finally {
                window.width = wide
            }
            tryCompare(card, "width", 350)
        }

        function test_aSecondCelebrationReplacesTheFirst() {
            const first = OverlayHelper.showCelebration(screen, "first_highlight")
            const second = OverlayHelper.showCelebration(screen, "first_search")
            verify(first !== second)
            compare(OverlayHelper.current, second)
            compare(overlaysOnScreen(), 1)
            compare(textOf("celebrationTitle"), "SEEKER")
            compare(textOf("celebrationReference"), "\u2014 Jeremiah 29:13")
            // The replaced overlay must not linger behind the new one.
            wait(50)
            compare(overlaysOnScreen(), 1)
        }

        function test_awesomeFadesOutThenRemovesTheOverlay() {
            const overlay = OverlayHelper.showCelebration(screen, "first_bookmark")
            const button = findChild(overlay, "awesomeButton")
            compare(button.text, "Awesome!")
            tryCompare(findChild(overlay, "celebrationCard"), "opacity", 1, 2000)

            mouseClick(button)
            // Still there right after the press, fading rather than vanishing.
            compare(OverlayHelper.current, overlay)
            compare(overlay.shown, false)
            tryVerify(() => OverlayHelper.current === null || overlay.opacity < 1, 1000,
                      "the overlay starts to fade")

            tryVerify(() => OverlayHelper.current === null, 3000, "dismissed clears the slot")
            tryVerify(() => overlaysOnScreen() === 0, 2000, "the overlay is removed")
        }

        function test_clickingTheCoverDoesNotDismiss() {
            const overlay = OverlayHelper.showCelebration(screen, "first_copy")
            mouseClick(overlay, 10, 10)
            wait(600)
            compare(OverlayHelper.current, overlay)
            verify(overlay.shown)
        }

        function test_unknownBadgeShowsNoCardUntilReplaced() {
            const overlay = OverlayHelper.showCelebration(screen, "no_such_badge")
            compare(OverlayHelper.current, overlay)
            compare(overlay.visible, false)
            compare(findChild(overlay, "celebrationCard").visible, false)
            compare(findChild(overlay, "celebrationTitle").text, "")

            // It never closes by itself; the next celebration takes its place.
            wait(600)
            compare(OverlayHelper.current, overlay)
            OverlayHelper.showCelebration(screen, "first_tts")
            compare(overlaysOnScreen(), 1)
            compare(textOf("celebrationTitle"), "VOICE OF THE WORD")
        }
    }

    TestCase {
        name: "StreakDisplay"
        when: windowShown

        function near(pixel, expected) {
            const e = Qt.color(expected)
            return Math.abs(pixel.r - e.r) < 0.15 && Math.abs(pixel.g - e.g) < 0.15
                && Math.abs(pixel.b - e.b) < 0.15
        }

        function test_tierColoursReachTheDisplay_data() {
            return [
                { tag: "2 days", streak: 2, first: "#607D8B", last: "#607D8B" },
                { tag: "3 days", streak: 3, first: "#A1887F", last: "#A1887F" },
                { tag: "7 days", streak: 7, first: "#2196F3", last: "#448AFF" },
                { tag: "100 days", streak: 100, first: "#F44336", last: "#FF9800" },
                { tag: "365 days", streak: 365, first: "#7C4DFF", last: "#7C4DFF" },
            ]
        }

        function test_tierColoursReachTheDisplay(data) {
            streak.streak = data.streak
            compare(findChild(streak, "streakNumber").text, String(data.streak))

            // Sample the badge on the left and right of the flame: the
            // gradient runs from the tier's first colour to its last.
            const badge = findChild(streak, "streakBadge")
            const centre = badge.height / 2
            const left = badge.mapToItem(root, streak.glowRadius + 5, centre)
            const right = badge.mapToItem(root, badge.width - streak.glowRadius - 5, centre)
            tryVerify(() => {
                const image = grabImage(root)
                const l = image.pixel(left.x, left.y)
                const r = image.pixel(right.x, right.y)
                return near(l, data.first) && near(r, data.last)
            }, 2000, "badge gradient " + data.first + " .. " + data.last)
        }

        function test_widerNumbersWidenTheDisplay() {
            streak.streak = 7
            const narrow = streak.implicitWidth
            streak.streak = 1234
            verify(streak.implicitWidth > narrow, streak.implicitWidth + " > " + narrow)
        }
    }
}
