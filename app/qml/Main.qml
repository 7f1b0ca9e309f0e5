import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessarine

// The window: the first-run steps the router chooses, then the main screen.
ApplicationWindow {
    id: window
    width: 900
    height: 760
    visible: true
    title: "Tessarine"
    // Shown and given the keyboard as soon as it exists.
    Component.onCompleted: requestActivate()

    Material.theme: ThemeController.isDark ? Material.Dark : Material.Light
    Material.accent: Material.Indigo
    Material.primary: Material.Indigo

    StackView {
        id: stack
        objectName: "routerStack"
        anchors.fill: parent
        initialItem: AppRouter.route === AppRouter.Onboarding ? onboarding
                     : AppRouter.route === AppRouter.Setup ? setup : mainScreen
    }

    // Shortcuts act only while the main screen is the page shown (the
    // reader adds that its own tab must be the one selected).
    Binding {
        target: KeyboardShortcuts
        property: "onMainPage"
        value: stack.depth === 1 && stack.currentItem !== null && stack.currentItem.objectName === "mainScreen"
    }

    Component {
        id: onboarding
        OnboardingScreen {
            onFinished: {
                AppRouter.finishOnboarding()
                stack.replace(null, firstRunShortcuts, {}, StackView.PushTransition)
            }
        }
    }
    Component {
        id: firstRunShortcuts
        ShortcutsScreen {
            showContinueButton: true
            onContinueRequested: stack.replace(null, setup)
        }
    }
    Component {
        id: setup
        SetupScreen {
            onFinished: stack.replace(null, mainScreen)
        }
    }
    Component {
        id: mainScreen
        MainScreen {}
    }
}
