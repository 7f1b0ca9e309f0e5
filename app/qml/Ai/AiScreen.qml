import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessarine

// The conversation with the AI assistant about a verse or a chapter,
// sliding up over the window: the answers as bubbles, a question field and
// the way to every other conversation.
Popup {
    id: page
    objectName: "aiPage"

    property Snackbar snackbar: null
    readonly property alias logic: logic
    readonly property alias list: messages
    readonly property alias field: input.field
    signal chatListRequested()

    function show(book, chapter, verse) {
        if (warming)
            endWarmUp()
        logic.open(book, chapter, verse)
        if (!opened)
            open()
    }

    // Drawn once when built, out of sight below the window and without
    // taking the keyboard: the first real opening then finds its glyphs,
    // icons and shaders made, which kept its first frame within budget.
    property bool warming: false
    function warmUp() {
        if (visible)
            return
        warming = true
        open()
    }
    function endWarmUp() {
        warmFrame.enabled = false
        close()
        warming = false
    }
    Connections {
        id: warmFrame
        target: page.contentItem.Window.window
        enabled: page.warming
        function onFrameSwapped() { page.endWarmUp() }
    }

    x: 0
    y: warming ? (parent ? parent.height : 0) : 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    // It covers the window anyway; not modal, so the first question's
    // celebration shown over it takes its own taps.
    modal: false
    // The page takes the keyboard, the question field does not: giving a
    // text field the keyboard wakes the platform's input method, which held
    // a frame for a quarter of a second; the reader's first tap on it does
    // that. Drawn at rest, the page leaves the keyboard where it is.
    focus: !warming
    padding: 0
    // The content paints the whole window. The style's own background
    // would put a window-sized offscreen layer under it for a shadow no one
    // sees, and drawing that layer cost 50-80 ms on every opening.
    background: null
    closePolicy: Popup.CloseOnEscape
    enter: warming ? null : slideIn
    exit: warming ? null : slideOut
    Transition {
        id: slideIn
        NumberAnimation { property: "y"; from: page.height; to: 0; duration: 300; easing.type: Easing.OutCubic }
    }
    Transition {
        id: slideOut
        NumberAnimation { property: "y"; from: 0; to: page.height; duration: 250; easing.type: Easing.InCubic }
    }
    // The bubbles are made in the frame after the screen's first one, so
    // that the two together do not make one long frame.
    onAboutToShow: firstFrame.enabled = !warming
    Connections {
        id: firstFrame
        target: page.contentItem.Window.window
        enabled: false
        function onFrameSwapped() {
            firstFrame.enabled = false
            messages.ready = true
        }
    }
    onOpened: if (!warming) PageCover.cover()
    onAboutToHide: if (!warming) PageCover.uncover()
    onClosed: {
        logic.close()
        messages.ready = false
    }

    AiChatLogic {
        id: logic
        onAnswerArrived: page.playArrival()
    }

    // The arrival sound, built on first use so that a system without the
    // multimedia module still chats, silently.
    property var player: null
    function playArrival() {
        try {
            if (!player)
                player = Qt.createQmlObject("import QtMultimedia\nMediaPlayer { audioOutput: AudioOutput {} }",
                                            page, "AiArrivalPlayer")
            player.stop()
            player.source = AppInfo.assetUrl("audio/new.mp3")
            player.play()
        } catch (e) {
            DebugLog.write("Audio play failed: " + e)
        }
    }

    contentItem: Item {
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: AppPalette.chatBackgroundTop }
                GradientStop { position: 1; color: AppPalette.chatBackgroundBottom }
            }
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: 64
                Layout.leftMargin: 4
                Layout.rightMargin: 8
                ToolButton {
                    objectName: "aiBack"
                    icon.source: "qrc:/qt/qml/Tessarine/icons/arrow-back.svg"
                    icon.color: AppPalette.chatText
                    onClicked: page.close()
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 10000
                    spacing: 0
                    Label {
                        text: "Tessarine AI"
                        textFormat: Text.PlainText
                        font.bold: true
                        font.pixelSize: 18
                        font.family: FontProvider.fontFamily
                        color: AppPalette.chatText
                    }
                    Label {
                        objectName: "aiReference"
                        text: logic.reference
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        font.family: FontProvider.fontFamily
                        color: AppPalette.chatText
                    }
                }
                ToolButton {
                    objectName: "viewAllChats"
                    icon.source: "qrc:/qt/qml/Tessarine/icons/chat.svg"
                    icon.color: AppPalette.chatText
                    ToolTip.visible: hovered
                    ToolTip.text: "View all chats"
                    onClicked: {
                        page.close()
                        page.chatListRequested()
                    }
                }
                ToolButton {
                    objectName: "restartConversation"
                    icon.source: "qrc:/qt/qml/Tessarine/icons/refresh.svg"
                    icon.color: AppPalette.chatText
                    ToolTip.visible: hovered
                    ToolTip.text: "Restart conversation"
                    onClicked: logic.restart()
                }
            }

            ChatMessageList {
                id: messages
                Layout.fillWidth: true
                Layout.fillHeight: true
                logic: logic
                snackbar: page.snackbar
                ready: false
            }

            // Built while an answer is awaited only: the animated bar is
            // the heaviest part of the screen to make.
            Loader {
                objectName: "aiProgress"
                Layout.fillWidth: true
                active: logic.isLoading
                visible: active
                sourceComponent: ProgressBar { indeterminate: true }
            }

            ChatInput {
                id: input
                Layout.fillWidth: true
                onSubmitted: text => { if (logic.send(text)) input.field.clear() }
                onSendPressed: text => {
                    if (logic.send(text))
                        input.field.clear()
                    if (page.visible && logic.reportFirstQuestion())
                        OverlayHelper.showCelebration(page.contentItem, "first_ai")
                }
            }
        }
    }
}
