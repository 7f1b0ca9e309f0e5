import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessarine

// The second header row in split view: the primary translation on the
// left; closing, orientation, the lock and the secondary translation on
// the right.
Rectangle {
    id: bar

    readonly property alias primaryTranslationButton: primaryButton
    readonly property alias closeButton: closeButton
    readonly property alias lockButton: lockButton
    readonly property alias secondaryTranslationButton: secondaryButton
    readonly property alias searchButton: searchButton
    readonly property bool vertical: SplittedViewSettings.splitViewOrientation !== SplittedViewSettings.Horizontal

    signal primaryTranslationRequested()
    signal secondaryTranslationRequested()
    signal closeRequested()
    signal lockRequested()
    signal searchRequested()

    height: 52
    color: AppPalette.headerBar

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 0

        TranslationKeyButton {
            id: primaryButton
            objectName: "splitPrimaryTranslationButton"
            text: TranslationController.activeTranslation
            ToolTip.text: "Change Primary Translation"
            onClicked: bar.primaryTranslationRequested()
        }
        ToolButton {
            id: searchButton
            objectName: "splitSearchButton"
            icon.source: "qrc:/qt/qml/Tessarine/icons/search.svg"
            icon.color: AppPalette.text
            onClicked: bar.searchRequested()
            ToolTip.visible: hovered
            ToolTip.text: "Search Scriptures"
        }
        Item { Layout.fillWidth: true }
        ToolButton {
            id: closeButton
            objectName: "closeSplitButton"
            icon.source: "qrc:/qt/qml/Tessarine/icons/close.svg"
            icon.color: AppPalette.text
            onClicked: bar.closeRequested()
            ToolTip.visible: hovered
            ToolTip.text: "Close Split View"
        }
        ToolButton {
            objectName: "orientationButton"
            visible: bar.width > 500
            // Shows the layout it switches to.
            icon.source: "qrc:/qt/qml/Tessarine/icons/" + (bar.vertical ? "split-horizontal" : "split-vertical") + ".svg"
            icon.color: AppPalette.text
            onClicked: SplittedViewSettings.toggleOrientation()
            ToolTip.visible: hovered
            ToolTip.text: bar.vertical ? "Switch to Horizontal View" : "Switch to Vertical View"
        }
        ToolButton {
            id: lockButton
            objectName: "lockButton"
            icon.source: "qrc:/qt/qml/Tessarine/icons/"
                         + (SplittedViewSettings.isSecondaryPaneLocked ? "lock" : "lock-open") + ".svg"
            icon.color: SplittedViewSettings.isSecondaryPaneLocked ? AppPalette.accent : AppPalette.text
            onClicked: bar.lockRequested()
            ToolTip.visible: hovered
            ToolTip.text: SplittedViewSettings.isSecondaryPaneLocked ? "Unlock Secondary Pane" : "Lock Secondary Pane"
        }
        TranslationKeyButton {
            id: secondaryButton
            objectName: "secondaryTranslationButton"
            text: SplittedViewSettings.secondaryTranslation
            ToolTip.text: "Change Secondary Translation"
            onClicked: bar.secondaryTranslationRequested()
        }
    }
}
