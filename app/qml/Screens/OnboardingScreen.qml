import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessarine

// The six first-run slides. "Let's go!" on the last one ends the onboarding.
Page {
    id: screen
    objectName: "onboardingScreen"

    signal finished()

    readonly property bool dark: ThemeController.isDark
    readonly property var slides: [
        { title: "Welcome to Tessarine", subtitle: "Your personalized Bible study companion.", image: "images/tessarine.png" },
        { title: "Bookmarks, Highlights & Notes",
          subtitle: "Easily mark important verses, highlight key insights, and add personal notes for later reference.",
          icon: "bookmark-outline" },
        { title: "Strong's Concordance",
          subtitle: "Dive deeper into the original Hebrew, Aramaic and Greek words. Discover the true meaning, context, and connections behind each verse.",
          icon: "document-outline" },
        { title: "Tailor Your Study Experience",
          subtitle: "Securely back up and restore your notes, bookmarks, highlights, and chats — fully encrypted, with optional password protection for added privacy.",
          icon: "lock" },
        { title: "Rhapsody of Realities",
          subtitle: "Start your day with daily devotional inspiration to strengthen your faith and guide your walk with God.",
          icon: "book" },
        { title: "AI Study Assistant",
          subtitle: "Unlock deeper insights into the Bible with an AI-powered study assistant. Get personalized explanations, answer your questions, and explore the scriptures in new ways.",
          icon: "chat" }
    ]

    background: Rectangle { color: AppPalette.page }

    SwipeView {
        id: pages
        objectName: "onboardingPages"
        anchors.fill: parent
        anchors.bottomMargin: bottomRow.height + 24

        Repeater {
            model: screen.slides
            Item {
                required property var modelData
                ColumnLayout {
                    anchors.centerIn: parent
                    width: Math.min(parent.width - 64, 560)
                    spacing: 20
                    Image {
                        visible: modelData.image !== undefined
                        Layout.alignment: Qt.AlignHCenter
                        Layout.preferredWidth: 160
                        Layout.preferredHeight: 160
                        source: modelData.image !== undefined ? AppInfo.assetUrl(modelData.image) : ""
                        sourceSize: Qt.size(320, 320)
                        fillMode: Image.PreserveAspectFit
                    }
                    Rectangle {
                        visible: modelData.icon !== undefined
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: 140
                        implicitHeight: 140
                        radius: 70
                        color: Qt.alpha(Material.color(Material.Indigo), screen.dark ? 0.35 : 0.15)
                        Icon {
                            anchors.centerIn: parent
                            width: 64
                            height: 64
                            glyph: modelData.icon || ""
                            color: screen.dark ? Material.color(Material.Indigo, Material.Shade200)
                                               : Material.color(Material.Indigo)
                        }
                    }
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: modelData.title
                        font.pixelSize: 28
                        font.bold: true
                        font.family: FontProvider.fontFamily
                    }
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: modelData.subtitle
                        font.pixelSize: 16
                        opacity: 0.8
                        font.family: FontProvider.fontFamily
                    }
                }
            }
        }
    }

    RowLayout {
        id: bottomRow
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24

        Item {
            Layout.preferredWidth: 110
            Layout.preferredHeight: 44
            Button {
                objectName: "onboardingBack"
                anchors.fill: parent
                visible: pages.currentIndex > 0
                text: "Back"
                font.capitalization: Font.MixedCase
                flat: true
                onClicked: pages.decrementCurrentIndex()
            }
        }
        Item { Layout.fillWidth: true }
        PageIndicator {
            objectName: "onboardingDots"
            count: pages.count
            currentIndex: pages.currentIndex
        }
        Item { Layout.fillWidth: true }
        Button {
            objectName: "onboardingNext"
            Layout.preferredWidth: 110
            highlighted: true
            text: pages.currentIndex === pages.count - 1 ? "Let's go!" : "Next"
            font.capitalization: Font.MixedCase
            onClicked: {
                if (pages.currentIndex < pages.count - 1)
                    pages.incrementCurrentIndex()
                else
                    screen.finished()
            }
        }
    }
}
