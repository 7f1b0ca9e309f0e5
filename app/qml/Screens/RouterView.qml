import QtQuick
import QtQuick.Controls
import Tessarine

// The screen a launch opens, as the router decides from the first-run
// flags, and the first run's steps after it: the slides, the shortcuts,
// the set-up, then the main screen.
Item {
    id: view

    readonly property alias stack: stack

    StackView {
        id: stack
        objectName: "routerStack"
        anchors.fill: parent
        // Under a full-window page there is nothing to draw.
        visible: !PageCover.covered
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
            objectName: "shortcutsPage"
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
