import QtQuick
import QtQuick.Controls
import Tessarine

// The AI screen and the conversation list over the window, each leading to
// the other: the list replaces the screen and a chosen conversation
// replaces the list. The list is built the first time it is asked for, so
// the AI screen opens without waiting for it.
Item {
    id: host

    property Snackbar snackbar: null
    readonly property alias chat: chat
    readonly property var chatList: listLoader.item ? listLoader.item.page : null

    function openChat(book, chapter, verse) {
        chat.show(book, chapter, verse)
    }
    function openList() {
        listLoader.active = true
        listLoader.item.page.open()
    }

    AiScreen {
        id: chat
        parent: Overlay.overlay
        snackbar: host.snackbar
        onChatListRequested: host.openList()
    }
    Loader {
        id: listLoader
        active: false
        // A Loader builds items only: the list is a popup, so it rides in one.
        sourceComponent: Item {
            readonly property alias page: page
            ChatListScreen {
                id: page
                parent: Overlay.overlay
                snackbar: host.snackbar
                onConversationRequested: (book, chapter, verse) => chat.show(book, chapter, verse)
            }
        }
    }
}
