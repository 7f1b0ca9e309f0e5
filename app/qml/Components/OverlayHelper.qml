pragma Singleton
import QtQuick
import QtQuick.Controls
import Tessarine

// Shows the badge celebration over a window. One celebration at a time: a new
// one replaces whatever is on screen. The award sound plays through a single
// player made on first use and kept for the life of the process.
QtObject {
    id: helper

    // The overlay on screen now, or null.
    property var current: null

    property var _player: null
    property bool _playerUnavailable: false

    // Loaded by URL on first use: naming the type here would make this
    // singleton and the overlay (which imports the module) depend on each other.
    property Component _overlayComponent: null

    function _topItem(item) {
        // Above sheets and dialogs too: the window's popup layer.
        try {
            const layer = item.Overlay.overlay
            if (layer)
                return layer
        } catch (e) {
        }
        try {
            const window = item.Window.window
            if (window && window.contentItem)
                return window.contentItem
        } catch (e) {
            // Not attached to a window yet: fall back to the item's ancestry.
        }
        let top = item
        while (top.parent)
            top = top.parent
        return top
    }

    function _removeCurrent() {
        if (!current)
            return
        const old = current
        current = null
        // destroy() is deferred; hide it now so it is gone from this frame on.
        old.visible = false
        old.parent = null
        old.destroy()
    }

    function _playAward() {
        if (_playerUnavailable)
            return
        try {
            if (!_player) {
                // Built at run time so that a system without the multimedia
                // module still gets its celebration, just silently.
                _player = Qt.createQmlObject(
                    "import QtMultimedia\n"
                    + "MediaPlayer { audioOutput: AudioOutput {} }",
                    helper, "OverlayHelperPlayer")
                _player.errorOccurred.connect((error, errorString) => {
                    DebugLog.write("Audio play failed: " + errorString)
                })
            }
            _player.stop()
            _player.source = AppInfo.assetUrl("audio/award.mp3")
            _player.play()
        } catch (e) {
            _playerUnavailable = _player === null
            DebugLog.write("Audio play failed: " + e)
        }
    }

    // Shows the celebration of badgeId over item's window, replacing any
    // celebration on screen. Returns the overlay, or null when item is null or
    // the overlay cannot be built.
    function showCelebration(item, badgeId) {
        if (!item)
            return null
        _removeCurrent()
        _playAward()

        if (!_overlayComponent)
            _overlayComponent = Qt.createComponent("BadgeCelebrationOverlay.qml")
        if (_overlayComponent.status !== Component.Ready) {
            DebugLog.write("Celebration overlay failed to load: " + _overlayComponent.errorString())
            return null
        }

        const host = _topItem(item)
        const overlay = _overlayComponent.createObject(host, {
            badgeId: badgeId,
            z: 1000000
        })
        overlay.width = Qt.binding(() => host.width)
        overlay.height = Qt.binding(() => host.height)
        overlay.dismissed.connect(() => {
            if (current === overlay)
                current = null
            overlay.destroy()
        })
        current = overlay
        return overlay
    }
}
