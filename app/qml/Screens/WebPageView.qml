import QtQuick
import QtWebEngine

// The embedded browser of a website page; a file of its own so the page
// can fall back to the system browser when the engine cannot be loaded.
WebEngineView {
    objectName: "webPageView"
    onNewWindowRequested: request => url = request.requestedUrl
}
