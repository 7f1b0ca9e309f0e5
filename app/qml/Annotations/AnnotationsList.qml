import QtQuick
import QtQuick.Controls
import Tessarine

// The rows of one kind, each a card that can be swiped away.
ListView {
    id: list
    objectName: "annotationsList"

    required property AnnotationsLogic logic
    // A sheet or dialog is over the list: its rows show no tooltips.
    property bool covered: false
    signal openRequested(int row)
    signal editRequested(int row)
    signal passageRequested(int row)
    signal deleteRequested(int row)

    // After the question is answered, a half-swiped card goes back.
    function closeSwipes() {
        for (let i = 0; i < count; ++i) {
            const card = itemAtIndex(i)
            if (card)
                card.swipe.close()
        }
    }

    model: logic.model
    clip: true
    spacing: 10
    topMargin: 12
    bottomMargin: 24
    reuseItems: true
    ScrollBar.vertical: ScrollBar {}

    delegate: AnnotationCard {
        width: list.width - 32
        x: 16
        tagFilter: list.logic.tagFilter
        covered: list.covered
        onClicked: list.openRequested(index)
        onPressAndHold: if (kind === "note") list.editRequested(index)
        onPassageRequested: list.passageRequested(index)
        onTagTapped: tag => list.logic.toggleTagFilter(tag)
        swipe.onCompleted: list.deleteRequested(index)
    }

    // A new query, order or filter starts from the top.
    Connections {
        target: list.logic
        function onQueryChanged() { list.positionViewAtBeginning() }
        function onSortChanged() { list.positionViewAtBeginning() }
        function onTagFilterChanged() { list.positionViewAtBeginning() }
    }
}
