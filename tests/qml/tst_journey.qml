import QtQuick
import QtQuick.Controls
import QtTest
import Tessarine

// My Journey and the badges from their settings tiles: Ruth's ring and the
// total follow the chapters completed, the reset asks twice and empties
// everything, and the badges screen counts what was unlocked.
Item {
    id: root
    width: 900
    height: 760

    SettingsScreen {
        id: settings
        anchors.fill: parent
    }

    TestCase {
        name: "Journey"
        when: windowShown
        visible: true

        function child(item, name) {
            const found = findChild(item, name)
            verify(found !== null, "no item named " + name)
            return found
        }
        function journey() {
            mouseClick(settings.showTile("journey"))
            const loader = child(settings, "journeyLoader")
            tryVerify(() => loader.item !== null && loader.item.page.opened, 5000, "My Journey opens")
            return loader.item.page
        }
        function ring(page, name) {
            return child(page.contentItem, "ring_" + name)
        }

        function initTestCase() {
            tryVerify(() => BibleScreenLogic.verses.length === 31, 60000, "the database is in place")
        }

        function test_ruthsRingTheTotalAndTheReset() {
            const page = journey()
            tryCompare(ring(page, "Ruth"), "completed", 0)
            compare(ring(page, "Ruth").total, 4)
            compare(child(page.contentItem, "journeyPercent").text, "0%")
            for (const chapter of [1, 2, 3])
                ProgressService.markChapterCompleted(7, chapter)
            tryCompare(ring(page, "Ruth"), "completed", 3)
            verify(!ring(page, "Ruth").done)
            compare(child(page.contentItem, "journeySummary").text, "You’ve completed 3 chapters\n& 0 books")
            verify(child(page.contentItem, "journeyBar").width > 0)

            // Cancel on the second question keeps everything.
            mouseClick(child(page.contentItem, "resetProgress"))
            tryVerify(() => page.confirmReset.opened, 2000, "Confirm Reset")
            compare(page.confirmReset.title, "Confirm Reset")
            mouseClick(findChild(page.confirmReset.footer, "confirmAccept"))
            tryVerify(() => page.reallyReset.opened, 2000, "Are you really sure?")
            mouseClick(findChild(page.reallyReset.footer, "confirmCancel"))
            tryVerify(() => !page.reallyReset.visible, 2000)
            compare(ring(page, "Ruth").completed, 3)

            mouseClick(child(page.contentItem, "resetProgress"))
            tryVerify(() => page.confirmReset.opened, 2000)
            mouseClick(findChild(page.confirmReset.footer, "confirmAccept"))
            tryVerify(() => page.reallyReset.opened, 2000)
            compare(page.reallyReset.title, "Are you really sure?")
            mouseClick(findChild(page.reallyReset.footer, "confirmAccept"))
            tryCompare(ring(page, "Ruth"), "completed", 0)
            compare(child(page.contentItem, "journeySummary").text, "You’ve completed 0 chapters\n& 0 books")
            tryCompare(child(settings, "snackbarTitle"), "text", "Progress Reset")
            compare(child(settings, "snackbarMessage").text, "Your journey has been reset.")
            page.close()
            tryVerify(() => !page.visible, 2000)
        }

        function test_theBadgesScreenCountsWhatWasUnlocked() {
            // Taps on two tiles in quick succession would make a double click.
            wait(600)
            mouseClick(settings.showTile("badges"))
            const loader = child(settings, "journeyLoader")
            tryVerify(() => loader.item !== null && loader.item.badges.opened, 5000, "Badges opens")
            const page = loader.item.badges
            const count = child(page.contentItem, "badgeCount")
            compare(count.text, AchievementService.unlockedBadgeCount + " / 24")
            const before = AchievementService.unlockedBadgeCount
            // A bookmark, as the reader makes one, earns Treasure Finder.
            BibleScreenLogic.clearSelection()
            BibleScreenLogic.onVerseTap(1)
            BibleScreenLogic.bookmarkSelection()
            BibleScreenLogic.closeSheet()
            tryCompare(count, "text", (before + 1) + " / 24")
            const grid = child(page.contentItem, "badgeGrid")
            compare(grid.count, 24)
            page.close()
            tryVerify(() => !page.visible, 2000)
        }
    }
}
