import QtQuick
import QtQuick.Controls
import QtTest
import Tessarine

Item {
    id: root
    width: 480
    height: 700

    ShortcutsScreen {
        id: screen
        anchors.fill: parent
    }

    SignalSpy { id: continueSpy; target: screen; signalName: "continueRequested" }

    TestCase {
        name: "ShortcutsScreen"
        when: windowShown
        visible: true

        readonly property var expected: [
            ["a", "Open primary book picker"],
            ["s", "Open primary chapter picker"],
            ["q", "Go to previous chapter (primary)"],
            ["w", "Go to next chapter (primary)"],
            ["e", "Change primary translation"],
            ["r", "Adjust font settings"],
            ["t", "Start / pause listening to the current chapter"],
            ["y", "Stop listening to the current chapter"],
            ["k", "Open secondary book picker"],
            ["l", "Open secondary chapter picker"],
            ["o", "Go to previous chapter (secondary)"],
            ["p", "Go to next chapter (secondary)"],
            ["i", "Change secondary translation"],
            ["Esc", "Close any open sheet or dialog"]
        ]

        function cleanup() {
            screen.showContinueButton = false
            continueSpy.clear()
            root.height = 700
            findChild(screen, "shortcutsList").contentItem.contentY = 0
        }

        function test_titleAndEveryShortcutRowInOrder() {
            compare(findChild(screen, "shortcutsTitle").text, "Keyboard Shortcuts")
            let previousY = -Infinity
            for (const [key, description] of expected) {
                const row = findChild(screen, "shortcut_" + key)
                verify(row !== null, "row for " + key)
                const cap = findChild(row, "keyCap")
                compare(cap.text, key)
                verify(cap.font.bold, key + " is bold")
                compare(findChild(row, "keyDescription").text, description)
                const y = row.mapToItem(root, 0, 0).y
                verify(y > previousY, key + " comes after the previous row")
                previousY = y
            }
        }

        function test_continueButtonOnlyWhenAsked() {
            const button = findChild(screen, "continueButton")
            compare(button.visible, false)

            screen.showContinueButton = true
            tryCompare(button, "visible", true)
            compare(button.text, "Continue to Setup")
            // Centred below the list.
            const list = findChild(screen, "shortcutsList")
            tryVerify(() => Math.abs(button.mapToItem(root, button.width / 2, 0).x - root.width / 2) < 2,
                      1000, "centred")
            verify(button.mapToItem(root, 0, 0).y >= list.mapToItem(root, 0, list.height).y)

            mouseClick(button)
            compare(continueSpy.count, 1)
        }

        function test_listScrollsToTheLastRowInASmallWindow() {
            screen.showContinueButton = true
            root.height = 300
            const list = findChild(screen, "shortcutsList")
            const flick = list.contentItem
            verify(flick.contentHeight > list.height, "the rows do not fit")
            flick.contentY = flick.contentHeight - flick.height
            const esc = findChild(screen, "shortcut_Esc")
            const y = esc.mapToItem(list, 0, 0).y
            verify(y >= 0 && y + esc.height <= list.height + 1, "Esc row reachable at " + y)
        }
    }
}
