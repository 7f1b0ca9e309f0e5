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

    FontSettingsSheet {
        id: fontSheet
    }

    TestCase {
        name: "FontSettingsSheet"
        when: windowShown
        visible: true

        function wheel() { return findChild(fontSheet.contentItem, "fontWheel") }
        function slider() { return findChild(fontSheet.contentItem, "fontSizeSlider") }

        function openSheet() {
            fontSheet.open()
            tryCompare(fontSheet, "opened", true)
            wait(50)
        }

        function closeSheet() {
            fontSheet.close()
            tryCompare(fontSheet, "visible", false)
        }

        function itemOf(family) {
            return findChild(wheel(), "fontItem_" + family)
        }

        // Tests share one data folder per run: put the defaults back.
        function cleanup() {
            closeSheet()
            FontProvider.fontFamily = "Actor"
            FontSizeProvider.setSize(17)
        }

        function test_opensOnTheCurrentFamily() {
            compare(FontProvider.fontFamily, "Actor")
            openSheet()
            compare(wheel().currentIndex, 1)
            compare(wheel().count, 15)
            const actor = itemOf("Actor")
            verify(actor !== null)
            verify(actor.font.bold, "the current family is drawn bold")
            verify(!itemOf("Aclonica").font.bold)
            verify(actor.font.pixelSize > itemOf("Aclonica").font.pixelSize)
            closeSheet()

            FontProvider.fontFamily = "Roboto"
            openSheet()
            compare(wheel().currentIndex, 13)
        }

        function centreOffset(item) {
            const p = item.mapToItem(wheel(), 0, item.height / 2)
            return p.y - wheel().height / 2
        }

        Component {
            id: freshSheet
            FontSettingsSheet {}
        }

        function test_firstOpeningOfANewSheetCentresTheCurrentFamily() {
            FontProvider.fontFamily = "Roboto"
            const sheet = createTemporaryObject(freshSheet, root)
            sheet.open()
            tryCompare(sheet, "opened", true)
            const w = findChild(sheet.contentItem, "fontWheel")
            compare(w.currentIndex, 13)
            const roboto = findChild(w, "fontItem_Roboto")
            verify(roboto !== null)
            const p = roboto.mapToItem(w, 0, roboto.height / 2)
            fuzzyCompare(p.y, w.height / 2, 1)
            verify(roboto.font.bold)
            sheet.close()
            tryCompare(sheet, "visible", false)
        }

        function test_tappingAnEntryAppliesItAndScrollsThere() {
            FontProvider.fontFamily = "Poppins"
            openSheet()
            compare(wheel().currentIndex, 11)
            const roboto = itemOf("Roboto")
            verify(roboto !== null && roboto.visible)
            const startOffset = centreOffset(roboto)
            verify(startOffset > roboto.height, "Roboto starts two rows below the centre: " + startOffset)

            mouseClick(roboto)
            compare(FontProvider.fontFamily, "Roboto", "applied on the tap itself")
            verify(roboto.font.bold)
            // The wheel travels there instead of jumping: some frame on the
            // way shows it between where it started and the centre. Sampled
            // frame by frame, so a busy machine cannot step past the travel.
            const seen = []
            for (let i = 0; i < 200 && Math.abs(centreOffset(roboto)) >= 1; ++i) {
                seen.push(centreOffset(roboto))
                wait(10)
            }
            verify(seen.some(offset => offset > 1 && offset < startOffset), "moved through: " + seen.join(", "))
            tryVerify(() => Math.abs(centreOffset(roboto)) < 1, 2000, "Roboto ends centred")
            compare(wheel().currentIndex, 13)
            compare(FontProvider.fontFamily, "Roboto")
        }

        function test_unknownFamilyShowsTheFirstEntryWithoutApplyingIt() {
            FontProvider.fontFamily = "NoSuchFamily"
            openSheet()
            compare(wheel().currentIndex, 0)
            for (const family of FontProvider.families)
                verify(!itemOf(family) || !itemOf(family).font.bold, family + " is not drawn current")
            wait(300)
            compare(FontProvider.fontFamily, "NoSuchFamily", "opening applies nothing")
        }

        function test_flickingAppliesOnlyWhereTheWheelSettles() {
            openSheet()
            let applied = []
            const spyFn = () => applied.push(FontProvider.fontFamily)
            FontProvider.fontFamilyChanged.connect(spyFn)
            const w = wheel()
            // Drag up by three rows in small steps, passing over the entries
            // in between.
            const row = w.height / w.visibleItemCount
            const x = w.width / 2
            let y = w.height * 0.8
            mousePress(w, x, y)
            for (let i = 0; i < 12; ++i) {
                y -= row / 4
                mouseMove(w, x, y, 10)
            }
            mouseRelease(w, x, y)
            tryVerify(() => !w.moving, 3000)
            wait(200)
            FontProvider.fontFamilyChanged.disconnect(spyFn)
            verify(w.currentIndex > 1, "the wheel moved, now at " + w.currentIndex)
            compare(FontProvider.fontFamily, FontProvider.families[w.currentIndex])
            compare(applied.length, 1, "only the resting entry was applied: " + applied)
        }

        function test_mouseWheelScrollingSettlesOnAnEntryAndAppliesIt() {
            openSheet()
            const w = wheel()
            for (let i = 0; i < 3; ++i)
                mouseWheel(w, w.width / 2, w.height / 2, 0, -120)
            tryVerify(() => w.currentIndex > 1, 2000, "the wheel turned")
            tryVerify(() => !w.moving, 3000)
            const family = FontProvider.families[w.currentIndex]
            tryCompare(FontProvider, "fontFamily", family, 3000)
            tryVerify(() => Math.abs(centreOffset(itemOf(family))) < 1, 3000, family + " rests centred")
        }

        function test_sliderGivesWholeSizesBetweenTheEnds() {
            openSheet()
            const sl = slider()
            compare(sl.value, 17)
            const value = findChild(fontSheet.contentItem, "fontSizeValue")
            compare(value.text, "17")

            // Drag the handle far past each end.
            const hy = sl.height / 2
            const hx = sl.leftPadding + sl.visualPosition * sl.availableWidth
            mouseDrag(sl, hx, hy, -sl.width, 0, Qt.LeftButton, Qt.NoModifier, 20)
            tryCompare(FontSizeProvider, "fontSize", 14)
            compare(value.text, "14")
            const hx2 = sl.leftPadding + sl.visualPosition * sl.availableWidth
            mouseDrag(sl, hx2, hy, sl.width * 2, 0, Qt.LeftButton, Qt.NoModifier, 20)
            tryCompare(FontSizeProvider, "fontSize", 24)
            compare(value.text, "24")

            // Positions between ticks snap to whole sizes.
            const seen = []
            const track = (fraction) => {
                mousePress(sl, sl.leftPadding + fraction * sl.availableWidth, hy)
                mouseRelease(sl, sl.leftPadding + fraction * sl.availableWidth, hy)
                seen.push(FontSizeProvider.fontSize)
            }
            for (const f of [0.03, 0.27, 0.46, 0.51, 0.88])
                track(f)
            for (const size of seen)
                compare(size, Math.round(size), "size " + size + " is whole")
            compare(seen[2], 19)
            compare(seen[3], 19)
        }

        function test_closeButtonClosesTheSheet() {
            openSheet()
            mouseClick(findChild(fontSheet.contentItem, "fontSheetClose"))
            tryCompare(fontSheet, "visible", false)
        }

        // The shipped files are registered by path, and each catalogue name
        // maps to the family its files report. The fonts taken from npm are
        // the ones no system has installed, so only our registration can
        // give text their faces. Families are compared without spaces, as
        // fontconfig names one file "Sansita Swashed Light".
        function test_catalogueNamesDrawWithTheirOwnFiles_data() {
            return [
                { tag: "same name", family: "SansitaSwashed", reported: "SansitaSwashed", bold: false },
                { tag: "substitute, bold", family: "Madsense", reported: "Comfortaa", bold: true },
            ]
        }
        function test_catalogueNamesDrawWithTheirOwnFiles(row) {
            const registered = () => Qt.fontFamilies().filter(f => f.replace(/ /g, "").startsWith(row.reported))
            tryVerify(() => registered().length > 0, 5000, row.family + " is not registered")
            const probe = createTemporaryQmlObject("import QtQuick; Text { text: \"Blessed\" }", fontSheet.parent)
            probe.font.family = row.family
            probe.font.bold = row.bold
            verify(registered().indexOf(probe.fontInfo.family) >= 0,
                   row.family + " drew in " + probe.fontInfo.family)
            compare(probe.fontInfo.bold, row.bold)
        }
    }
}
