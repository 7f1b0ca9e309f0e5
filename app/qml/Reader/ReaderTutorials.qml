import QtQuick
import Tessarine

// The first-run tutorials of the reading screen: the reader's, shortly
// after the reader first opens, and the split view's, the first time the
// split view opens.
Item {
    id: tutorials

    required property Item screen
    required property Item header
    required property Item buttons
    property Item splitReader: null

    ReaderTutorial {
        id: readerTutorial
        objectName: "tutorialLayer"
        parent: tutorials.screen
        overlayName: "readerTutorial"
        onEnded: skipped => BibleScreenLogic.tutorialEnded(skipped)
    }
    ReaderTutorial {
        id: splitTutorial
        objectName: "splitTutorialLayer"
        parent: tutorials.screen
        overlayName: "splitTutorial"
        onEnded: skipped => BibleScreenLogic.splitTutorialEnded(skipped)
    }

    Timer {
        id: readerDelay
        interval: 1800
        onTriggered: readerTutorial.run(tutorials.readerSteps())
    }

    function scheduleReaderTutorial() {
        if (BibleScreenLogic.hasSeenBibleTutorial)
            DebugLog.write("Initial tutorial already shown, skipping.")
        else
            readerDelay.start()
    }

    // Once the split layout is built and laid out, so its controls stand
    // where the tutorial points.
    function scheduleSplitTutorial() {
        splitDelay.restart()
    }
    Timer {
        id: splitDelay
        interval: 400
        onTriggered: {
            if (BibleScreenLogic.hasSeenSplitViewTutorial)
                DebugLog.write("Split View tutorial already shown, skipping.")
            else if (tutorials.splitReader)
                splitTutorial.run(tutorials.splitSteps())
        }
    }

    // Steps whose control is not shown (read-aloud without a voice, say)
    // are passed over.
    function readerSteps() {
        const bar = header.controlBar
        return [
            step("primaryTrans", header.translationButton, "Change Translation",
                 "Tap here to select a different Bible translation for the current text."),
            step("unsplitBookPicker", bar.bookChip, "Select Book", "Tap here to choose the book you want to read."),
            step("unsplitChapterPicker", bar.chapterChip, "Select Chapter",
                 "Tap here to choose the chapter within the selected book."),
            step("fontControl", header.fontButton, "Adjust Font Settings",
                 "Use this to adjust the text style to your liking."),
            step("unsplitTtsPlay", bar.readAloudButton, "Listen to Chapter",
                 "Tap here to have the current chapter read aloud to you."),
            step("splitToggle", bar.splitButton, "Enable Split View",
                 "Tap here to open a second pane, allowing you to view and navigate two different parts of the Bible simultaneously."),
            step("search", bar.searchButton, "Search Scriptures",
                 "Tap here to search for specific words or phrases across the entire Bible."),
            step("streak", header.streakDisplay, "Your Current Streak",
                 "This shows how many consecutive days you've been engaged in the Word."),
            step("next", buttons.nextButton, "Next Chapter",
                 "Quickly navigate to the next chapter in the current book.", true),
            step("previous", buttons.previousButton, "Previous Chapter",
                 "Quickly navigate to the previous chapter in the current book.", true),
            step("ai", buttons.aiButton, "Ask Tessarine AI",
                 "Tap here to ask the AI assistant a question about the currently selected verse or the surrounding context. You can tap and hold it to view all your chats.",
                 true),
            step("interlinear", buttons.studyButton, "Strongs Definitions",
                 "Tap here to see the original Greek or Hebrew word definitions for the selected verse. This is only available on the KJV translation.",
                 true)
        ]
    }

    function splitSteps() {
        const controls = header.splitControls
        const primary = splitReader.primaryHeader
        const secondary = splitReader.secondaryHeader
        return [
            step("splitClose", controls.closeButton, "Close Split View", "Tap here to return to single view mode."),
            step("splitLock", controls.lockButton, "Lock Secondary Pane",
                 "Lock/unlock the secondary pane to sync or control it independently."),
            step("secondaryTranslationButton", controls.secondaryTranslationButton, "Secondary Translation",
                 "Change the translation used in the secondary pane."),
            step("secondaryBookPicker", secondary.bookChip, "Secondary Book Picker",
                 "Select a different book for the secondary pane."),
            step("secondaryChapterPicker", secondary.chapterChip, "Secondary Chapter Picker",
                 "Select a different chapter for the secondary pane."),
            step("secondaryPrevChapter", secondary.previousButton, "Previous Chapter (Secondary)",
                 "Navigate to the previous chapter in the secondary pane."),
            step("secondaryNextChapter", secondary.nextButton, "Next Chapter (Secondary)",
                 "Navigate to the next chapter in the secondary pane."),
            step("primaryBook", primary.bookChip, "Primary Book Selector",
                 "This selects the book displayed in the primary pane. Tapping it opens the book picker for this pane."),
            step("primaryChapter", primary.chapterChip, "Primary Chapter Selector",
                 "This shows the current chapter in the primary pane. Tap it to open the chapter picker specifically for the primary pane."),
            step("primaryPrev", primary.previousButton, "Previous Chapter (Primary)",
                 "Navigate to the previous chapter in the primary pane independently of the secondary pane."),
            step("primaryNext", primary.nextButton, "Next Chapter (Primary)",
                 "Navigate to the next chapter in the primary pane independently of the secondary pane."),
            step("primaryTrans", controls.primaryTranslationButton, "Primary Bible Translation",
                 "Change the Bible translation used in the primary pane"),
            step("splitSearch", controls.searchButton, "Search Scriptures",
                 "Find verses across the entire Bible by keyword or phrase.")
        ]
    }

    function step(id, target, title, text, above) {
        return { id: id, target: target, title: title, text: text, above: above === true }
    }
}
