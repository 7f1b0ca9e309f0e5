import QtQuick
import QtQuick.Controls
import Tessarine

// The translation screen over the whole window, as the settings open it.
ScreenPage {
    id: page
    objectName: "translationsPage"

    readonly property alias screen: content
    signal notice(string title, string message)

    onAboutToShow: content.logic.start()

    contentItem: TranslationManagementScreen {
        id: content
        onCloseRequested: page.close()
        onNotice: (title, message) => page.notice(title, message)
    }
}
