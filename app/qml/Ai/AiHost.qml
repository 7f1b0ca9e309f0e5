import QtQuick
import QtQuick.Controls
import Tessarine

// The AI screen and the conversation list over the window, each leading to
// the other: the list replaces the screen and a chosen conversation
// replaces the list.
Item {
    id: host

    property Snackbar snackbar: null
    readonly property alias chat: chat
    readonly property alias chatList: chatList

    function openChat(book, chapter, verse) {
        chat.show(book, chapter, verse)
    }
    function openList() {
        chatList.open()
    }

    AiScreen {
        id: chat
        parent: Overlay.overlay
        snackbar: host.snackbar
        onChatListRequested: chatList.open()
    }
    ChatListScreen {
        id: chatList
        parent: Overlay.overlay
        snackbar: host.snackbar
        onConversationRequested: (book, chapter, verse) => chat.show(book, chapter, verse)
    }
}
