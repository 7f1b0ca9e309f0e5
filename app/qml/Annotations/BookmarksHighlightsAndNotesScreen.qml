import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessarine

// The reader's bookmarks, highlights or notes over the whole window: a
// search field that counts what it finds, the order, the tags to filter
// by, and the rows, each opening its detail sheet, its passage, or a
// question before it is deleted.
ScreenPage {
    id: page
    objectName: "annotationsPage"

    // "bookmark", "highlight" or "note".
    property string tab: "bookmark"
    // Opened from a note: a notice says how tags are added.
    property bool showTagHint: false
    property Snackbar snackbar: null
    readonly property alias logic: logic
    readonly property alias list: list
    readonly property alias detailSheet: detailSheet
    readonly property alias readerSheet: readerSheet
    readonly property alias deleteDialog: deleteDialog
    readonly property alias noteDialog: noteDialog

    function show(kind, tagHint) {
        tab = kind
        showTagHint = tagHint
        searchField.text = ""
        logic.setTagFilter("")
        logic.setSort("Default")
        open()
    }

    function goBack() {
        if (snackbar && snackbar.showing)
            snackbar.hide()
        close()
    }

    function openPassage(book, chapter, firstVerse) {
        readerSheet.show(book, chapter, firstVerse)
    }

    onOpened: {
        PageCover.cover()
        if (showTagHint && snackbar)
            snackbar.show("Add a Tag", "Select a note to add a tag to it.")
    }
    onAboutToHide: PageCover.uncover()

    AnnotationsLogic {
        id: logic
        kind: page.tab === "highlight" ? AnnotationsLogic.Highlight
                                       : page.tab === "note" ? AnnotationsLogic.Note : AnnotationsLogic.Bookmark
        onClipboardRequested: text => AppInfo.copyText(text)
    }

    AnnotationDetailSheet {
        id: detailSheet
        parent: Overlay.overlay
        logic: logic
    }
    EmbeddedReaderSheet {
        id: readerSheet
        parent: Overlay.overlay
    }
    NoteDialog {
        id: noteDialog
        parent: Overlay.overlay
        property string recordKey: ""
        onSaved: text => logic.editNote(recordKey, text)
    }
    ConfirmDialog {
        id: deleteDialog
        objectName: "deleteItemDialog"
        parent: Overlay.overlay
        property int row: -1
        title: "Delete item?"
        text: "This will be removed permanently."
        confirmText: "Delete"
        onAccepted: logic.deleteRow(row)
        onClosed: list.closeSwipes()
    }

    contentItem: Item {
        Rectangle {
            anchors.fill: parent
            color: AppPalette.page
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            AnnotationsHeader {
                id: header
                Layout.fillWidth: true
                logic: logic
                field.onTextChanged: logic.setQuery(field.text)
                onBackRequested: page.goBack()
            }

            Flow {
                objectName: "tagFilters"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: visible ? 8 : 0
                spacing: 8
                visible: tagRepeater.count > 0
                Repeater {
                    id: tagRepeater
                    model: logic.availableTags
                    delegate: TagChip {
                        required property string modelData
                        name: modelData
                        selected: logic.tagFilter === modelData
                        onClicked: logic.toggleTagFilter(modelData)
                    }
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                AnnotationsList {
                    id: list
                    anchors.fill: parent
                    logic: logic
                    covered: readerSheet.visible || detailSheet.visible || deleteDialog.visible || noteDialog.visible
                    onOpenRequested: row => {
                        const data = logic.rowData(row)
                        if (data.verseText !== "" && page.tab !== "bookmark")
                            detailSheet.show(data)
                    }
                    onEditRequested: row => {
                        const data = logic.rowData(row)
                        noteDialog.recordKey = data.key
                        noteDialog.openToEdit(data.firstVerse, data.note)
                    }
                    onPassageRequested: row => {
                        const data = logic.rowData(row)
                        page.openPassage(data.book, data.chapter, data.firstVerse)
                    }
                    onDeleteRequested: row => {
                        deleteDialog.row = row
                        deleteDialog.open()
                    }
                }

                EmptyState {
                    anchors.centerIn: parent
                    width: Math.min(parent.width - 48, 420)
                    visible: logic.empty && !logic.busy
                    kind: page.tab
                    title: logic.emptyTitle
                    message: logic.emptyMessage
                }

                BusyIndicator {
                    objectName: "annotationsBusy"
                    anchors.centerIn: parent
                    running: logic.busy
                    visible: running
                }
            }
        }
    }
    readonly property alias searchField: header.field
}
