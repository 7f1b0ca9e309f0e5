import QtQuick
import QtQuick.Controls
import QtTest
import Tessarine

Item {
    id: root
    width: 800
    height: 600

    BottomSheet {
        id: plainSheet
        heightFraction: 0.5
        minFraction: 0.4
        maxFraction: 0.9
        Rectangle {
            objectName: "plainContent"
            implicitWidth: 100
            implicitHeight: 40
            color: "red"
        }
    }

    // A page control under the sheets, to see whether taps reach the page.
    MouseArea {
        id: pageArea
        property int taps: 0
        x: 0; y: 0; width: parent.width; height: 100
        onClicked: taps++
    }

    BottomSheet {
        id: dockedSheet
        modal: false
        heightFraction: 0.3
        Button {
            objectName: "dockedCloseButton"
            text: "Done"
            onClicked: dockedSheet.close()
        }
    }

    SignalSpy { id: dockedDismissedSpy; target: dockedSheet; signalName: "dismissed" }
    SignalSpy { id: dismissedSpy; target: plainSheet; signalName: "dismissed" }
    SignalSpy { id: closedSpy; target: plainSheet; signalName: "closed" }

    TestCase {
        name: "BottomSheet"
        when: windowShown
        visible: true

        function init() {
            dismissedSpy.clear()
            closedSpy.clear()
        }

        function cleanup() {
            plainSheet.close()
            tryCompare(plainSheet, "visible", false)
        }

        function openPlain() {
            plainSheet.open()
            tryCompare(plainSheet, "opened", true)
            return findChild(plainSheet.contentItem, "sheetHandle")
        }

        function test_opensAtItsInitialHeightAlongTheBottomEdge() {
            openPlain()
            const win = plainSheet.parent
            compare(plainSheet.height, Math.round(win.height * 0.5))
            compare(plainSheet.y + plainSheet.height, win.height)
            compare(plainSheet.width, win.width)
            const content = findChild(plainSheet.contentItem, "plainContent")
            verify(content !== null, "children go into the sheet's column")
            const p = content.mapToItem(win, 0, 0)
            verify(p.y >= plainSheet.y, "content sits inside the sheet")
        }

        function test_handleDragResizesWithinItsRange() {
            const handle = openPlain()
            const win = plainSheet.parent
            // Upwards past the maximum stops at the maximum.
            mouseDrag(handle, handle.width / 2, handle.height / 2, 0, -win.height, Qt.LeftButton, Qt.NoModifier, 20)
            tryVerify(() => Math.abs(plainSheet.height - win.height * 0.9) <= 1, 2000,
                      "grows to 90% only, is " + plainSheet.height)
            compare(plainSheet.opened, true)
            compare(dismissedSpy.count, 0)
            // A short drag down shrinks it but keeps it open.
            mouseDrag(handle, handle.width / 2, handle.height / 2, 0, 60, Qt.LeftButton, Qt.NoModifier, 20)
            wait(300)
            compare(plainSheet.opened, true)
            verify(plainSheet.height < win.height * 0.9 - 40, "shrank to " + plainSheet.height)
        }

        function test_draggingDownFarClosesAsADismissal() {
            const handle = openPlain()
            const win = plainSheet.parent
            mouseDrag(handle, handle.width / 2, handle.height / 2, 0, win.height * 0.45, Qt.LeftButton, Qt.NoModifier, 20)
            tryCompare(plainSheet, "visible", false)
            compare(dismissedSpy.count, 1)
            compare(closedSpy.count, 1)
        }

        function test_outsideTapDismissesButCloseDoesNot() {
            openPlain()
            const win = plainSheet.parent
            mouseClick(win, win.width / 2, 20)
            tryCompare(plainSheet, "visible", false)
            compare(dismissedSpy.count, 1)

            openPlain()
            // A tap on the sheet itself keeps it open.
            mouseClick(win, win.width / 2, win.height - 20)
            wait(300)
            compare(plainSheet.opened, true)
            plainSheet.close()
            tryCompare(plainSheet, "visible", false)
            compare(dismissedSpy.count, 1, "a programmatic close is no dismissal")
            compare(closedSpy.count, 2)
        }

        function test_dockedSheetLeavesThePageUsable() {
            dockedDismissedSpy.clear()
            pageArea.taps = 0
            dockedSheet.open()
            tryCompare(dockedSheet, "opened", true)
            const win = dockedSheet.parent
            mouseClick(win, win.width / 2, 50)
            compare(pageArea.taps, 1, "the tap reached the page")
            wait(250)
            compare(dockedSheet.opened, true, "and the docked sheet stayed")

            // A button inside the sheet that closes it is a programmatic close.
            mouseClick(findChild(dockedSheet.contentItem, "dockedCloseButton"))
            tryCompare(dockedSheet, "visible", false)
            compare(dockedDismissedSpy.count, 0)
        }

        function test_escapeIsLeftToTheWindow() {
            openPlain()
            keyClick(Qt.Key_Escape)
            wait(300)
            compare(plainSheet.opened, true)
        }

        function test_reopeningRestoresTheInitialHeight() {
            const handle = openPlain()
            const win = plainSheet.parent
            mouseDrag(handle, handle.width / 2, handle.height / 2, 0, -win.height, Qt.LeftButton, Qt.NoModifier, 20)
            tryVerify(() => plainSheet.height > win.height * 0.8)
            plainSheet.close()
            tryCompare(plainSheet, "visible", false)
            openPlain()
            compare(plainSheet.height, Math.round(win.height * 0.5))
        }
    }
}
