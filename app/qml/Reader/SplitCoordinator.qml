import QtQuick
import Tessarine

// Keeps the split view's second pane in step with the reader: a locked
// pane follows every chapter change of the primary pane, the pane loads
// when the split view opens or its translation changes, and read-aloud
// stops, since the split view has no read-aloud controls.
QtObject {
    id: coordinator

    property bool active: false
    property bool embedded: false

    signal splitOpened()

    onActiveChanged: {
        if (!active)
            return
        if (!embedded)
            splitOpened()
        Qt.callLater(refresh)
    }

    function refresh() {
        if (!active)
            return
        BibleScreenLogic.stopReadAloud()
        if (SplittedViewSettings.isSecondaryPaneLocked)
            SecondaryPaneLogic.syncSecondaryStateWithPrimary()
        SecondaryPaneLogic.maybeLoadSecondaryVerses(SplittedViewSettings.secondaryTranslation)
    }

    property Connections readerChanges: Connections {
        target: BibleScreenLogic
        function onNavigationChanged() { Qt.callLater(coordinator.refresh) }
        function onTtsStateChanged() { if (coordinator.active) BibleScreenLogic.stopReadAloud() }
    }
    // Stepping a locked pane by its keys moves it for a moment; once its
    // rows are in, it goes back to the reader's chapter.
    property Connections paneChanges: Connections {
        target: SecondaryPaneLogic
        function onPaneVersesChanged() {
            if (SplittedViewSettings.isSecondaryPaneLocked)
                Qt.callLater(coordinator.refresh)
        }
    }
    property Connections settingsChanges: Connections {
        target: SplittedViewSettings
        function onChanged() { Qt.callLater(coordinator.refresh) }
    }
}
