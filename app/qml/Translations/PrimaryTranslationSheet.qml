import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessarine

// The reader's sheet for choosing the primary translation: the translation
// screen without its back button, closing once a translation is chosen.
BottomSheet {
    id: sheet
    objectName: "primaryTranslationSheet"
    heightFraction: 0.85
    // The search screen opens it too, titled "Translations" there.
    property bool isFromSearch: false
    readonly property alias screen: content
    signal notice(string title, string message)

    onAboutToShow: content.logic.start()

    TranslationManagementScreen {
        id: content
        Layout.fillWidth: true
        Layout.fillHeight: true
        isSheet: true
        isFromSearch: sheet.isFromSearch
        onCloseRequested: sheet.close()
        onNotice: (title, message) => sheet.notice(title, message)
    }
}
