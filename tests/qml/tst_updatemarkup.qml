// site: /variant/newer-markup
import QtQuick
import QtQuick.Controls
import QtTest
import Tessarine

// The update manifest is outside text: markup in its version shows as the
// characters it is, in "Update Available" as anywhere.
Item {
    width: 900
    height: 760

    BibleScreen {
        id: screen
        anchors.fill: parent
    }

    TestCase {
        name: "UpdateMarkup"
        when: windowShown
        visible: true

        function test_markupInTheVersionIsShownAsText() {
            const dialog = findChild(screen, "updateDialog")
            tryVerify(() => dialog.opened, 20000, "the Update Available dialog opens")
            const body = findChild(dialog.contentItem, "confirmText")
            verify(body.text.indexOf(".<b>BOLD</b> <img src=") > 0, body.text)
            verify(body.text.indexOf("click here</a>") > 0, body.text)
            compare(body.textFormat, Text.PlainText)
            // Shown as plain text, the tags take room a styled text would not.
            verify(body.lineCount >= 2, "the tags are laid out as characters")
            compare(body.linkAt(body.width / 2, body.height - 4), "")
            mouseClick(findChild(dialog.footer, "confirmCancel"))
            tryVerify(() => !dialog.visible, 2000, "Later closes it")
        }
    }
}
