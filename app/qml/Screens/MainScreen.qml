import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessarine

// Home after the first run: the devotional, the reader and the settings as
// three whole pages, switched by a floating bar. The reader opens first.
Item {
    id: main
    objectName: "mainScreen"

    property int selectedIndex: 1
    property bool navBarVisible: true
    // The devotional and the settings are built the first time they are
    // shown, then kept, so the reader does not pay for them at launch.
    property bool devotionalBuilt: false
    property bool settingsBuilt: false

    readonly property bool dark: ThemeController.isDark
    readonly property alias bibleScreen: bible

    function onTabSelected(index) {
        // Leaving the reader for the devotional (or tapping it again) drops
        // its selection; the settings leave it as it is.
        if (selectedIndex === 1 && index !== 2) {
            BibleScreenLogic.closeSheet()
            BibleScreenLogic.closeMostRecentSheet()
        }
        if (index === 0)
            devotionalBuilt = true
        if (index === 2)
            settingsBuilt = true
        selectedIndex = index
        navBarVisible = true
    }

    // The reader asks for the bar to hide while the reader reads.
    function updateVisibility(visible) {
        navBarVisible = selectedIndex === 1 ? visible : true
    }

    onSelectedIndexChanged: DebugLog.write("MainScreen: build called, selected index: " + selectedIndex)
    Component.onCompleted: DebugLog.write("MainScreen: build called, selected index: " + selectedIndex)

    // The pages stand one above the other; only the bar moves between them.
    Item {
        id: pages
        width: main.width
        height: main.height * 3
        y: -main.selectedIndex * main.height
        Behavior on y {
            enabled: main.height > 0
            NumberAnimation { id: slide; duration: 300; easing.type: Easing.OutCubic }
        }

        // A page off the screen is neither painted nor reachable.
        component Page: Item {
            required property int index
            y: index * main.height
            width: main.width
            height: main.height
            visible: Math.abs(pages.y + y) < main.height - 0.5
        }

        Page {
            index: 0
            objectName: "devotionalPage"
            Loader {
                objectName: "devotionalLoader"
                anchors.fill: parent
                active: main.devotionalBuilt
                source: "RhapsodyScreen.qml"
            }
        }
        Page {
            index: 1
            objectName: "biblePage"
            BibleScreen {
                id: bible
                anchors.fill: parent
                isActive: main.selectedIndex === 1
                sheetBottomInset: main.navBarVisible ? navHolder.height + 20 : 0
                onBottomBarVisibilityRequested: visible => main.updateVisibility(visible)
            }
        }
        Page {
            index: 2
            objectName: "settingsPage"
            Loader {
                objectName: "settingsLoader"
                anchors.fill: parent
                active: main.settingsBuilt
                // By file, so its dialog modules load with it and not at launch.
                source: "SettingsScreen.qml"
            }
        }
    }

    // --- The floating navigation bar ---

    Item {
        id: navHolder
        objectName: "navBar"
        width: bar.width
        height: bar.height
        anchors.horizontalCenter: parent.horizontalCenter
        y: main.height - height - 12 + (main.navBarVisible ? 0 : 100)
        opacity: main.navBarVisible ? 1 : 0
        visible: opacity > 0
        Behavior on y { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }
        Behavior on opacity { NumberAnimation { duration: 300 } }

        Rectangle {
            id: bar
            width: row.width + 16
            height: 56
            radius: 28
            color: main.dark ? "#25233A" : "white"
            border.width: 1
            border.color: main.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.06)

            Row {
                id: row
                anchors.centerIn: parent
                spacing: 4
                Repeater {
                    model: [
                        { icon: "news", filled: "news-filled", label: "Rhapsody" },
                        { icon: "book", filled: "book-filled", label: "Bible" },
                        { icon: "settings", filled: "settings-filled", label: "Settings" }
                    ]
                    delegate: AbstractButton {
                        id: tab
                        required property var modelData
                        required property int index
                        readonly property bool selected: main.selectedIndex === index
                        objectName: "navTab" + index
                        width: 92
                        height: 46
                        hoverEnabled: true
                        Accessible.name: modelData.label
                        onClicked: main.onTabSelected(index)
                        background: Rectangle {
                            radius: 23
                            color: tab.selected ? Qt.rgba(accent.r, accent.g, accent.b, main.dark ? 0.22 : 0.14)
                                   : tab.hovered ? Qt.rgba(accent.r, accent.g, accent.b, 0.06) : "transparent"
                            readonly property color accent: Material.color(Material.Indigo,
                                                                          main.dark ? Material.Shade200 : Material.Shade500)
                            Behavior on color { ColorAnimation { duration: 200 } }
                        }
                        contentItem: Column {
                            spacing: 2
                            topPadding: 4
                            Icon {
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 22
                                height: 22
                                glyph: tab.selected ? tab.modelData.filled : tab.modelData.icon
                                color: tab.selected ? Material.color(Material.Indigo, main.dark ? Material.Shade200 : Material.Shade500)
                                                    : (main.dark ? Qt.rgba(1, 1, 1, 0.7) : Qt.rgba(0, 0, 0, 0.6))
                            }
                            Text {
                                textFormat: Text.PlainText
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: tab.modelData.label
                                font.pixelSize: 11
                                font.bold: tab.selected
                                font.family: FontProvider.fontFamily
                                color: tab.selected ? Material.color(Material.Indigo, main.dark ? Material.Shade200 : Material.Shade500)
                                                    : (main.dark ? Qt.rgba(1, 1, 1, 0.7) : Qt.rgba(0, 0, 0, 0.6))
                            }
                        }
                    }
                }
            }
        }
    }
}
