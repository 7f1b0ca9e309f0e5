#pragma once

#include "tessarine/app/VerseDecoration.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <functional>

namespace tessarine {

class VerseActionProvider;

// The verses a reader has picked in its chapter and what it does with them:
// the selection sheet, bookmarks, highlights, notes, copying, and the
// markers' own actions (removing a bookmark, editing a group's note).
// The reader says where it stands through Host; the records live in the
// shared VerseActionProvider.
class ReaderSelection : public QObject
{
    Q_OBJECT

public:
    struct Place
    {
        QString book;
        int chapter = 1;
        QString translationKey;
    };
    struct Host
    {
        std::function<Place()> place;
        // Raw text of a verse of the shown chapter ("" when it is not shown).
        std::function<QString(int verse)> verseText;
        // Reports an action unless it was done before.
        std::function<void(const QString &actionId)> reportFirstTime;
        // What to call when a record change unlocks a badge.
        std::function<std::function<void(const QString &)>()> celebration;
    };

    explicit ReaderSelection(Host host, QObject *parent = nullptr);

    // Null turns every operation into a no-op. Not owned.
    void setProvider(VerseActionProvider *actions, const QString &websiteUrl);

    void tap(int verse);
    bool isVerseSelected(int verse) const;
    void clear();
    bool sheetOpen() const { return m_sheetOpen; }
    // Closes the sheet, which clears the selection.
    void closeSheet();
    // Closes the most recently opened selection sheet of any reader.
    static void closeMostRecentSheet();

    // "Verse 3 selected", "Verses 3-7 selected"; "" with nothing selected.
    QString header() const;
    // The reference line ("John 3:16-17, 19 KJV") and one line per verse.
    QString selectedVersesText() const;

    void bookmark();
    // "" removes highlights; the sheet closes either way.
    void highlight(const QString &color);
    void addNote(const QString &text, bool fromSaveButton);
    void copy();

    VerseDecoration decoration(int verse) const;
    // Decoration of any verse by its own book and chapter (the split view's
    // second pane shows other places than the reader's).
    VerseDecoration decorationAt(const QString &book, int chapter, int verse) const;
    void removeBookmarkAt(int verse);
    // text (trimmed) becomes the note of every verse of the record covering
    // verse; empty text removes it from all of them.
    void saveEditedNote(int verse, const QString &text);

    // The seven highlight colours: "name", "value" (stored), "display" (picker).
    static QVariantList highlightPalette(bool dark);

signals:
    void sheetChanged();
    // Records or the selection changed.
    void annotationsChanged();
    void snackbarRequested(const QString &title, const QString &message);
    void clipboardRequested(const QString &text);

private:
    void setSheetOpen(bool open);
    QList<int> sortedSelection() const;

    Host m_host;
    QPointer<VerseActionProvider> m_actions;
    QString m_websiteUrl;
    bool m_sheetOpen = false;
};

} // namespace tessarine
