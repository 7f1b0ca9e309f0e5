import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessarine

// The conversation's bubbles, oldest at the top, kept scrolled to the
// newest; or why there are none yet.
Item {
    id: area

    required property AiChatLogic logic
    property Snackbar snackbar: null
    // While false, the bubbles wait and the spinner stands in.
    property bool ready: true
    readonly property alias view: view

    ListView {
        id: view
        objectName: "aiMessages"
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        visible: area.logic.initialised && count > 0
        model: area.ready ? area.logic.messages : null
        spacing: 12
        topMargin: 12
        bottomMargin: 12
        clip: true
        reuseItems: true
        ScrollBar.vertical: ScrollBar {}

        delegate: ChatBubble {
            maxWidth: view.width * 0.85
            x: fromReader ? view.width - width : 0
            // Answers are escaped before their runs are marked up.
            formatted: fromReader ? "" : area.logic.formatAnswer(content, AppPalette.answerItalic)
            onCopyRequested: row => {
                AppInfo.copyText(area.logic.copyText(row))
                const preview = area.logic.copyPreview(row)
                if (preview !== "" && area.snackbar)
                    area.snackbar.show("Copied!", preview)
            }
        }

        // Every change of the conversation ends with the newest bubble in view.
        onCountChanged: settle.restart()
        Timer {
            id: settle
            interval: 50
            onTriggered: {
                const from = view.contentY
                view.positionViewAtEnd()
                // A glide across a long conversation would build every bubble
                // on the way: far away, the list jumps.
                if (Math.abs(view.contentY - from) > view.height * 2)
                    return
                scroller.from = from
                scroller.to = view.contentY
                view.contentY = from
                scroller.restart()
            }
        }
        NumberAnimation {
            id: scroller
            target: view
            property: "contentY"
            duration: 250
            easing.type: Easing.OutCubic
        }
    }

    ColumnLayout {
        objectName: "aiLoading"
        anchors.centerIn: parent
        visible: !area.logic.initialised || (area.logic.isLoading && view.count === 0)
                 || (!area.ready && area.logic.messages.count > 0)
        spacing: 12
        BusyIndicator { Layout.alignment: Qt.AlignHCenter; running: true }
        Label {
            Layout.alignment: Qt.AlignHCenter
            visible: !area.logic.initialised
            text: "Loading conversation..."
            textFormat: Text.PlainText
            font.family: FontProvider.fontFamily
            color: AppPalette.chatText
        }
    }

    ColumnLayout {
        objectName: "aiEmpty"
        anchors.centerIn: parent
        visible: area.logic.initialised && !area.logic.isLoading && area.logic.messages.count === 0
        spacing: 10
        Icon {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 48
            Layout.preferredHeight: 48
            glyph: "chat"
            color: AppPalette.chatText
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "No messages yet"
            textFormat: Text.PlainText
            font.family: FontProvider.fontFamily
            color: AppPalette.chatText
        }
    }
}
