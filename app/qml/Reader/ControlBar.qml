import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessarine

// The second header row in single view: the book and chapter chips, and
// the read-aloud, stop and split buttons.
Rectangle {
    id: bar

    // False in the embedded reader: only the stop button can show.
    property bool showControls: true
    readonly property alias bookChip: chips.bookChip
    readonly property alias chapterChip: chips.chapterChip
    readonly property alias readAloudButton: readAloudButton
    readonly property alias splitButton: splitButton
    readonly property alias searchButton: searchButton

    signal bookPickerRequested()
    signal chapterPickerRequested()
    signal searchRequested()

    height: 52
    color: AppPalette.headerBar

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 8
        spacing: 0

        ReaderChips {
            id: chips
            visible: bar.showControls
            book: BibleScreenLogic.currentBook
            chapter: BibleScreenLogic.currentChapter
            maxBookWidth: bar.width * 0.45
            onBookClicked: bar.bookPickerRequested()
            onChapterClicked: bar.chapterPickerRequested()
        }
        Item { Layout.fillWidth: true }
        ToolButton {
            id: readAloudButton
            objectName: "readAloudButton"
            visible: BibleScreenLogic.isTtsAvailable && bar.showControls
            icon.source: "qrc:/qt/qml/Tessarine/icons/"
                         + (BibleScreenLogic.isPaused ? "play" : BibleScreenLogic.isSpeaking ? "pause" : "speaker")
                         + ".svg"
            icon.color: BibleScreenLogic.isPaused && AppPalette.dark ? Material.color(Material.Amber)
                        : AppPalette.dark ? Qt.rgba(1, 1, 1, 0.7) : "black"
            onClicked: BibleScreenLogic.toggleReadAloud()
            ToolTip.visible: hovered
            ToolTip.text: BibleScreenLogic.isSpeaking ? "Pause" : "Read Chapter"
        }
        ToolButton {
            objectName: "stopReadingButton"
            visible: BibleScreenLogic.isTtsAvailable && (BibleScreenLogic.isSpeaking || BibleScreenLogic.isPaused)
            icon.source: "qrc:/qt/qml/Tessarine/icons/stop.svg"
            icon.color: Material.color(Material.Red)
            onClicked: BibleScreenLogic.stopReadAloud()
            ToolTip.visible: hovered
            ToolTip.text: "Stop Reading"
        }
        ToolButton {
            id: splitButton
            objectName: "splitButton"
            visible: bar.showControls && !SplittedViewSettings.isSplitViewEnabled
            icon.source: "qrc:/qt/qml/Tessarine/icons/"
                         + (SplittedViewSettings.splitViewOrientation === SplittedViewSettings.Horizontal
                            ? "split-horizontal" : "split-vertical") + ".svg"
            icon.color: AppPalette.text
            onClicked: SplittedViewSettings.toggleSplitView()
            ToolTip.visible: hovered
            ToolTip.text: "Enable Split View"
        }
        ToolButton {
            id: searchButton
            objectName: "searchButton"
            visible: bar.showControls
            icon.source: "qrc:/qt/qml/Tessarine/icons/search.svg"
            icon.color: AppPalette.text
            onClicked: bar.searchRequested()
            ToolTip.visible: hovered
            ToolTip.text: "Search Scriptures"
        }
    }
}
