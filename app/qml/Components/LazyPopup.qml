import QtQuick

// A popup built the first time it is asked for, or ahead of that once the
// window is at rest, so the first frame does not wait for sheets and
// dialogs no one has opened yet. Either name its file, with its initial
// properties (bindings through Qt.binding) and its signals connected in
// onBuilt, so its types are not even compiled at launch:
//     LazyPopup { id: holder; source: Qt.resolvedUrl("SomeSheet.qml"); properties: ({ ... }) }
// or declare it inside:
//     LazyPopup { id: holder; SomeSheet { ... } }
// and reach it with holder.get().
Item {
    id: lazy

    default property Component popupComponent
    property url source
    property var properties: ({})
    // The popup once built; null before.
    property QtObject popup: null
    signal built(QtObject popup)

    property var pending: null

    // Popups without a parent of their own are placed over this item.
    anchors.fill: parent

    function component() {
        if (popupComponent === null) {
            popupComponent = Qt.createComponent(source)
            if (popupComponent.status === Component.Error)
                console.error(popupComponent.errorString())
        }
        return popupComponent
    }

    function get() {
        if (popup === null) {
            if (pending !== null) {
                const incubator = pending
                incubator.forceCompletion()
                if (popup === null && incubator.object)
                    adopt(incubator.object)
            } else {
                adopt(component().createObject(lazy, properties))
            }
        }
        return popup
    }

    // Builds the popup a little at a time between frames; get() finishes
    // it at once if it is asked for first.
    function prepare() {
        if (popup !== null || pending !== null)
            return
        const incubator = component().incubateObject(lazy, properties, Qt.Asynchronous)
        if (incubator.status === Component.Ready) {
            adopt(incubator.object)
            return
        }
        pending = incubator
        incubator.onStatusChanged = status => {
            if (status === Component.Ready && lazy.popup === null)
                lazy.adopt(incubator.object)
        }
    }

    function adopt(object) {
        pending = null
        popup = object
        built(object)
    }
}
