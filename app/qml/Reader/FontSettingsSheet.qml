import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessarine

// Modal sheet for the reading font family and size. Every change is stored by
// the providers as it is made, so closing the sheet saves nothing.
BottomSheet {
    id: fontSheet

    heightFraction: 0.62
    minFraction: 0.62
    maxFraction: 0.62
    modal: true

    readonly property color captionColor: ThemeController.isDark ? Qt.rgba(1, 1, 1, 0.6) : Qt.rgba(0, 0, 0, 0.54)
    readonly property color textColor: ThemeController.isDark ? "white" : Qt.rgba(0, 0, 0, 0.87)
    readonly property int kTapScrollMs: 600

    // Scrolls the wheel to a family the reader tapped and applies it at once,
    // without waiting for the wheel to arrive.
    function chooseIndex(index) {
        const families = FontProvider.families
        if (index < 0 || index >= families.length)
            return
        FontProvider.fontFamily = families[index]
        wheelView.highlightMoveDuration = kTapScrollMs
        wheel.currentIndex = index
    }

    // Puts the wheel on the stored family without animating or applying
    // anything; a family outside the list leaves it on the first entry.
    function positionWheel() {
        wheelView.highlightMoveDuration = 0
        const index = Math.max(0, FontProvider.familyIndex)
        wheel.currentIndex = index
        wheelView.positionViewAtIndex(index, ListView.Center)
    }

    onAboutToShow: positionWheel()

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 24
        Layout.rightMargin: 12

        Label {
            textFormat: Text.PlainText
            text: "Font Settings"
            font.bold: true
            font.pixelSize: 20
            color: fontSheet.textColor
            Layout.fillWidth: true
        }
        ToolButton {
            objectName: "fontSheetClose"
            text: "\u2715"
            font.pixelSize: 18
            Material.foreground: fontSheet.textColor
            onClicked: fontSheet.close()
            ToolTip.visible: hovered
            ToolTip.text: "Close"
        }
    }

    Label {
        textFormat: Text.PlainText
        text: "Scroll to change"
        font.pixelSize: 12
        color: fontSheet.captionColor
        Layout.leftMargin: 24
        Layout.topMargin: 4
    }

    Tumbler {
        id: wheel
        objectName: "fontWheel"
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.minimumHeight: 150
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        model: FontProvider.families
        wrap: false
        visibleItemCount: 5

        readonly property real rowHeight: availableHeight / visibleItemCount

        // Only a wheel that comes to rest after the reader moved it applies
        // its family; positioning it on open must not change anything.
        onMovingChanged: {
            if (moving)
                return
            const family = FontProvider.families[currentIndex]
            if (family !== undefined && family !== FontProvider.fontFamily)
                FontProvider.fontFamily = family
        }

        contentItem: ListView {
            id: wheelView
            model: wheel.model
            delegate: wheel.delegate
            clip: true
            snapMode: ListView.SnapToItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            preferredHighlightBegin: height / 2 - wheel.rowHeight / 2
            preferredHighlightEnd: height / 2 + wheel.rowHeight / 2
            highlightMoveDuration: 0
            boundsBehavior: Flickable.StopAtBounds
        }

        delegate: Label {
            id: familyItem
            required property var modelData
            required property int index
            readonly property bool isCurrent: modelData === FontProvider.fontFamily

            objectName: "fontItem_" + modelData
            width: wheel.availableWidth
            height: wheel.rowHeight
            text: modelData
            font.family: modelData
            font.pixelSize: isCurrent ? 26 : 16
            font.bold: isCurrent
            color: isCurrent ? fontSheet.textColor : "#9E9E9E"
            opacity: 1.0 - Math.min(0.6, Math.abs(Tumbler.displacement) / wheel.visibleItemCount)
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight

            TapHandler {
                onTapped: fontSheet.chooseIndex(familyItem.index)
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 24
        Layout.rightMargin: 24

        Label {
            textFormat: Text.PlainText
            text: "Drag to resize"
            font.pixelSize: 12
            color: fontSheet.captionColor
            Layout.fillWidth: true
        }
        Label {
            objectName: "fontSizeValue"
            textFormat: Text.PlainText
            text: Math.round(sizeSlider.value)
            font.bold: true
            color: fontSheet.textColor
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        Layout.bottomMargin: 24
        spacing: 8

        Label {
            textFormat: Text.PlainText
            text: "14"
            color: fontSheet.textColor
        }
        Slider {
            id: sizeSlider
            objectName: "fontSizeSlider"
            Layout.fillWidth: true
            from: 14
            to: 24
            stepSize: 1
            snapMode: Slider.SnapAlways
            value: FontSizeProvider.fontSize
            onValueChanged: {
                if (Math.round(value) !== FontSizeProvider.fontSize)
                    FontSizeProvider.setSize(Math.round(value))
            }

            ToolTip {
                parent: sizeSlider.handle
                visible: sizeSlider.pressed
                text: Math.round(sizeSlider.value)
            }
        }
        Label {
            textFormat: Text.PlainText
            text: "24"
            color: fontSheet.textColor
        }
    }
}
