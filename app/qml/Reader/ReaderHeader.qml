import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessarine

// The reader's two header rows: the translation, font and streak row, then
// the control bar in single view or the split controls in split view.
Column {
    id: header

    property bool embedded: false
    readonly property bool split: SplittedViewSettings.isSplitViewEnabled
    // Tutorial anchors.
    readonly property alias translationButton: translationButton
    readonly property alias fontButton: fontButton
    readonly property alias streakDisplay: streakDisplay
    readonly property alias controlBar: controlBar
    readonly property alias splitControls: splitControls

    signal primaryTranslationRequested()
    signal secondaryTranslationRequested()
    signal fontSettingsRequested()
    signal bookPickerRequested()
    signal chapterPickerRequested()
    signal closeSplitRequested()
    signal lockRequested()
    // The search screen; searchVariant from the split view's controls.
    signal searchRequested(bool searchVariant)

    Rectangle {
        width: parent.width
        height: 52
        color: AppPalette.headerTop
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 16
            TranslationKeyButton {
                id: translationButton
                objectName: "primaryTranslationButton"
                visible: !header.embedded && !header.split
                text: TranslationController.activeTranslation
                ToolTip.text: "Change Primary Translation"
                onClicked: header.primaryTranslationRequested()
            }
            ToolButton {
                id: fontButton
                objectName: "fontButton"
                visible: !header.embedded
                icon.source: "qrc:/qt/qml/Tessarine/icons/text-size.svg"
                icon.color: AppPalette.text
                onClicked: header.fontSettingsRequested()
                ToolTip.visible: hovered
                ToolTip.text: "Adjust Font Settings"
            }
            Item { Layout.fillWidth: true }
            StreakDisplay {
                id: streakDisplay
                objectName: "streakDisplay"
                visible: !header.embedded
                streak: AchievementService.currentStreak
                fontFamily: FontProvider.fontFamily
                HoverHandler { id: streakHover }
                ToolTip.visible: streakHover.hovered
                ToolTip.text: "Your Streak: " + streak + (streak === 1 ? " day" : " days")
            }
        }
    }
    ControlBar {
        id: controlBar
        width: parent.width
        visible: !header.split
        showControls: !header.embedded
        onBookPickerRequested: header.bookPickerRequested()
        onChapterPickerRequested: header.chapterPickerRequested()
        onSearchRequested: header.searchRequested(false)
    }
    SplitControls {
        id: splitControls
        width: parent.width
        visible: header.split
        onPrimaryTranslationRequested: header.primaryTranslationRequested()
        onSecondaryTranslationRequested: header.secondaryTranslationRequested()
        onCloseRequested: header.closeSplitRequested()
        onLockRequested: header.lockRequested()
        onSearchRequested: header.searchRequested(true)
    }
}
