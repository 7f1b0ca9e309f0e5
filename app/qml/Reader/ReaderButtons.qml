import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessarine

// The floating buttons over the verses: previous and next chapter (single
// view), study mode and the AI assistant. They appear with a fade and vanish at once.
Row {
    id: fabs

    property bool showButtons: true
    // The translation of the split view's second pane: a King James pane
    // makes study mode available there.
    property string secondaryKey: ""
    readonly property bool split: SplittedViewSettings.isSplitViewEnabled
    readonly property bool studyModeAvailable: {
        BibleScreenLogic.translationKey
        return BibleScreenLogic.studyModeAvailable(split, secondaryKey)
    }
    readonly property alias previousButton: previousFab
    readonly property alias studyButton: studyFab
    readonly property alias nextButton: nextFab
    readonly property alias aiButton: aiFab
    // A tap asks about the chapter; a long press lists every conversation.
    signal aiRequested()
    signal chatListRequested()

    objectName: "floatingButtons"
    visible: showButtons && BibleScreenLogic.fabsVisible
    spacing: Math.max(24, ((parent ? parent.width : 400) - 4 * 48) / 8)
    opacity: visible ? 1 : 0
    onVisibleChanged: if (visible) fadeIn.restart()
    NumberAnimation { id: fadeIn; target: fabs; property: "opacity"; from: 0; to: 1; duration: 300 }

    Fab {
        id: previousFab
        objectName: "previousChapterButton"
        visible: !fabs.split
        iconName: "chevron-left"
        tip: "Previous Chapter"
        onClicked: BibleScreenLogic.goToPrevChapter()
    }
    Fab {
        id: studyFab
        objectName: "studyModeButton"
        iconName: BibleScreenLogic.isStudyMode ? "document-filled" : "document-outline"
        opacity: fabs.studyModeAvailable ? 1 : 0.4
        tip: fabs.studyModeAvailable ? "Toggle Study mode" : "Study mode requires KJV"
        onClicked: if (fabs.studyModeAvailable) BibleScreenLogic.toggleReadMode()
    }
    Fab {
        id: aiFab
        objectName: "aiButton"
        iconName: "chat"
        tip: "Ask Tessarine AI"
        onClicked: fabs.aiRequested()
        onPressAndHold: fabs.chatListRequested()
    }
    Fab {
        id: nextFab
        objectName: "nextChapterButton"
        visible: !fabs.split
        iconName: "chevron-right"
        tip: "Next Chapter"
        onClicked: BibleScreenLogic.goToNextChapter()
    }

    component Fab: RoundButton {
        property string iconName
        property string tip
        width: 48
        height: 48
        icon.source: "qrc:/qt/qml/Tessarine/icons/" + iconName + ".svg"
        icon.color: AppPalette.fabIcon
        Material.background: AppPalette.fab
        Material.elevation: 3
        ToolTip.visible: hovered
        ToolTip.text: tip
    }
}
