import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessarine

// The installed translations (choose the primary one, delete one) and the
// catalogue (download one), in two tabs under a searchable bar. Shown as a
// full screen from the settings and inside a sheet from the reader; the
// host calls logic.start() each time it shows the screen.
Item {
    id: screen
    objectName: "translationManagementScreen"

    property bool isSheet: false
    property bool isFromSearch: false
    readonly property alias logic: logic
    readonly property alias currentTab: tabs.currentIndex

    // The back button, or a choice made in the sheet.
    signal closeRequested()
    // A notice for the top of the window; the host shows it, so it stays
    // after a sheet holding this screen has closed.
    signal notice(string title, string message)

    TranslationManagementLogic {
        id: logic
        isSheet: screen.isSheet
        isFromSearch: screen.isFromSearch
        onNotice: (title, message) => screen.notice(title, message)
        onCloseRequested: screen.closeRequested()
        onCelebrationRequested: badgeId => OverlayHelper.showCelebration(screen, badgeId)
        onUpdateRequired: (name, version) => {
            updateDialog.text = logic.updateQuestion(version)
            updateDialog.open()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: AppPalette.sheet
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            color: AppPalette.headerTop
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 4
                anchors.rightMargin: 4
                ToolButton {
                    objectName: "backButton"
                    visible: !screen.isSheet
                    icon.source: "qrc:/qt/qml/Tessarine/icons/arrow-back.svg"
                    icon.color: AppPalette.text
                    onClicked: screen.closeRequested()
                }
                Label {
                    objectName: "screenTitle"
                    visible: !logic.searchMode
                    Layout.fillWidth: true
                    Layout.leftMargin: screen.isSheet ? 12 : 0
                    text: logic.title
                    textFormat: Text.PlainText
                    font.family: FontProvider.fontFamily
                    font.pixelSize: 20
                    font.bold: true
                    color: AppPalette.text
                }
                TextField {
                    id: searchField
                    objectName: "searchField"
                    visible: logic.searchMode
                    Layout.fillWidth: true
                    placeholderText: "Search by name or key..."
                    font.family: FontProvider.fontFamily
                    onTextChanged: logic.query = text
                    onVisibleChanged: if (visible) forceActiveFocus()
                }
                ToolButton {
                    objectName: "searchToggle"
                    icon.source: "qrc:/qt/qml/Tessarine/icons/" + (logic.searchMode ? "close" : "search") + ".svg"
                    icon.color: AppPalette.text
                    onClicked: {
                        if (logic.searchMode)
                            searchField.text = ""
                        logic.searchMode = !logic.searchMode
                    }
                    ToolTip.visible: hovered
                    ToolTip.text: logic.searchMode ? "Close search" : "Search"
                }
            }
        }

        TabBar {
            id: tabs
            objectName: "translationTabs"
            Layout.fillWidth: true
            font.family: FontProvider.fontFamily
            font.capitalization: Font.MixedCase
            // The selected tab in the text colour: the theme's indigo is
            // too faint on the bar.
            Material.accent: AppPalette.text
            background: Rectangle { color: AppPalette.headerBar }
            TabButton { objectName: "installedTab"; text: "Installed"; font.bold: checked }
            TabButton { objectName: "availableTab"; text: "Available"; font.bold: checked }
        }

        NetworkBanner { Layout.fillWidth: true }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tabs.currentIndex

            TranslationList {
                objectName: "installedList"
                model: logic.installed
                loading: logic.installedLoading
                emptyText: "No translations downloaded yet"
                onRefreshRequested: logic.reloadInstalled()
                onRowTapped: key => logic.makePrimary(key)
                onMarkerTapped: marker => {
                    markerDialog.text = logic.markerExplanation(marker)
                    markerDialog.open()
                }
                onDeleteRequested: (key, name) => {
                    deleteDialog.key = key
                    deleteDialog.text = logic.deleteQuestion(name)
                    deleteDialog.open()
                }
            }
            TranslationList {
                objectName: "availableList"
                model: logic.available
                loading: logic.availableLoading
                catalogue: true
                emptyText: "No translations available for download"
                onRefreshRequested: logic.reloadAvailable()
                onRowTapped: key => logic.chooseAvailable(key)
                onDownloadTapped: key => logic.chooseAvailable(key)
            }
        }
    }

    AppDialog {
        id: markerDialog
        objectName: "markerDialog"
        property alias text: markerText.text
        parent: Overlay.overlay
        title: "What’s This?"
        Label {
            id: markerText
            objectName: "markerText"
            width: markerDialog.availableWidth
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
        footer: DialogButtonBox {
            Button { objectName: "markerOk"; text: "OK"; flat: true; DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole }
        }
    }

    ConfirmDialog {
        id: deleteDialog
        objectName: "deleteDialog"
        property string key
        parent: Overlay.overlay
        title: "Delete Translation"
        confirmText: "Delete"
        onAccepted: logic.deleteTranslation(key)
    }

    ConfirmDialog {
        id: updateDialog
        objectName: "updateDialog"
        parent: Overlay.overlay
        title: "Update Required"
        confirmText: "Download Latest"
        onAccepted: logic.openDownloadPage()
    }
}
