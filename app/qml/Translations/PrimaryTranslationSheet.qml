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

    onAboutToShow: if (content.ready) content.logic.start()

    TranslationManagementScreen {
        id: content
        property bool ready: false
        Layout.fillWidth: true
        Layout.fillHeight: true
        isSheet: true
        isFromSearch: sheet.isFromSearch
        onCloseRequested: sheet.close()
        Component.onCompleted: ready = true
    }
}
