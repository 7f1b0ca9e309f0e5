import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessarine

// Every conversation with the assistant, newest first: a tap reopens one,
// a swipe deletes it after asking.
ScreenPage {
    id: page
    objectName: "chatListPage"

    property Snackbar snackbar: null
    readonly property alias list: list
    readonly property alias deleteDialog: deleteDialog
    signal conversationRequested(string book, int chapter, int verse)

    enter: Transition {
        NumberAnimation { property: "x"; from: page.width; to: 0; duration: 300; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 }
    }
    onOpened: PageCover.cover()
    onAboutToHide: PageCover.uncover()

    ChatSessionListModel { id: sessions }

    ConfirmDialog {
        id: deleteDialog
        objectName: "deleteChatDialog"
        parent: Overlay.overlay
        property string sessionId: ""
        title: "Delete Chat"
        text: "Are you sure you want to delete this chat? This cannot be undone."
        confirmText: "Delete"
        onAccepted: {
            sessions.deleteSession(sessionId)
            if (page.snackbar)
                page.snackbar.notify("Deleted", "Chat has been removed", true, 0)
        }
        onClosed: {
            for (let i = 0; i < list.count; ++i) {
                const row = list.itemAtIndex(i)
                if (row)
                    row.swipe.close()
            }
        }
    }

    contentItem: Rectangle {
        color: AppPalette.page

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
                    ToolButton {
                        objectName: "chatListBack"
                        icon.source: "qrc:/qt/qml/Tessarine/icons/arrow-back.svg"
                        icon.color: AppPalette.text
                        onClicked: page.close()
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "All Chats"
                        textFormat: Text.PlainText
                        font.family: FontProvider.fontFamily
                        font.bold: true
                        font.pixelSize: 20
                        color: AppPalette.text
                    }
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                Label {
                    objectName: "noConversations"
                    anchors.centerIn: parent
                    visible: sessions.count === 0
                    text: "No conversations yet"
                    textFormat: Text.PlainText
                    font.family: FontProvider.fontFamily
                    color: AppPalette.mutedText
                }

                ListView {
                    id: list
                    objectName: "chatList"
                    anchors.fill: parent
                    anchors.margins: 12
                    model: sessions
                    spacing: 8
                    clip: true
                    ScrollBar.vertical: ScrollBar {}
                    delegate: SwipeDelegate {
                        id: row
                        required property int index
                        required property string sessionId
                        required property string title
                        required property string preview
                        required property string book
                        required property int chapter
                        required property int verse
                        objectName: "chatRow_" + index
                        width: ListView.view.width
                        font.family: FontProvider.fontFamily
                        background: Rectangle { radius: 12; color: AppPalette.raised; border.color: AppPalette.divider }
                        swipe.right: Rectangle {
                            width: row.width
                            height: row.height
                            radius: 12
                            color: AppPalette.danger
                            Icon {
                                anchors.right: parent.right
                                anchors.rightMargin: 24
                                anchors.verticalCenter: parent.verticalCenter
                                glyph: "delete"
                                color: AppPalette.dangerText
                            }
                        }
                        swipe.onCompleted: {
                            deleteDialog.sessionId = sessionId
                            deleteDialog.open()
                        }
                        onClicked: {
                            page.close()
                            page.conversationRequested(book, chapter, verse)
                        }
                        contentItem: ColumnLayout {
                            spacing: 4
                            Label {
                                Layout.fillWidth: true
                                text: row.title
                                textFormat: Text.PlainText
                                font.bold: true
                                color: AppPalette.text
                            }
                            Label {
                                Layout.fillWidth: true
                                text: row.preview
                                textFormat: Text.PlainText
                                maximumLineCount: 2
                                wrapMode: Text.Wrap
                                elide: Text.ElideRight
                                color: AppPalette.mutedText
                            }
                        }
                    }
                }
            }
        }
    }
}
