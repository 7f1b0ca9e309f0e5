import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessarine

// One tab of the translation screen: a spinner while loading, the empty
// text when there is nothing at all, else the rows the query leaves. Pulling
// the list down past its top reloads it.
Item {
    id: tab

    property TranslationListModel model
    property bool loading: false
    property bool catalogue: false
    property string emptyText

    signal refreshRequested()
    signal rowTapped(string key)
    signal markerTapped(string marker)
    signal downloadTapped(string key)
    signal deleteRequested(string key, string name)

    BusyIndicator {
        objectName: "listSpinner"
        anchors.centerIn: parent
        running: tab.loading
        visible: running
    }
    Label {
        objectName: "emptyText"
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        visible: !tab.loading && tab.model !== null && tab.model.totalCount === 0
        text: tab.emptyText
        textFormat: Text.PlainText
        color: AppPalette.mutedText
        font.family: FontProvider.fontFamily
        font.pixelSize: 15
    }
    ListView {
        id: list
        objectName: "translationList"
        anchors.fill: parent
        visible: !tab.loading
        model: tab.model
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: ScrollBar {}
        property bool pulled: false
        onContentYChanged: if (dragging && contentY < originY - 70) pulled = true
        onDraggingChanged: {
            if (!dragging && pulled) {
                pulled = false
                tab.refreshRequested()
            }
        }
        delegate: TranslationRow {
            catalogue: tab.catalogue
            onClicked: tab.rowTapped(key)
            onMarkerTapped: marker => tab.markerTapped(marker)
            onDownloadTapped: tab.downloadTapped(key)
            onDeleteRequested: tab.deleteRequested(key, name)
        }
    }
}
