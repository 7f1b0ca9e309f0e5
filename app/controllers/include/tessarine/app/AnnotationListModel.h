#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringList>

namespace tessarine {

// One row of the annotations screen, prepared off the model so the list
// only copies what it shows.
struct AnnotationRow
{
    QString key;            // the record's key in VerseActionProvider
    QString kind;           // "bookmark", "highlight" or "note"
    QString reference;      // "John 3:16,17,18(16-18) (KJV)"
    QString highlightColor; // "" when the record has none
    QString note;           // "" when the record has none
    QStringList tags;
    QString verseText;      // saved verse text, brace groups and "--" cleaned, italic markers kept
    QString book;
    int chapter = 0;
    QList<int> verses;

    bool operator==(const AnnotationRow &) const = default;
};

// The rows of one annotations list. The controller hands it the whole
// filtered, sorted list each time; the model works out the smallest change
// it can announce cheaply, so deleting one row animates as a removal and an
// edit of a note redraws one delegate instead of resetting the view.
class AnnotationListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Roles {
        KeyRole = Qt::UserRole + 1,
        KindRole,
        ReferenceRole,
        HighlightColorRole,
        NoteRole,
        TagsRole,
        VerseTextRole,
        BookRole,
        ChapterRole,
        VersesRole,
        // The highlight colour as drawn (highlightColour()).
        ColourRole,
        // The verse text as rich text: escaped, italic markers as <i>.
        VerseRichTextRole,
        // The verse text without its italic markers.
        VersePlainTextRole,
    };
    Q_ENUM(Roles)

    explicit AnnotationListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const QList<AnnotationRow> &rows() const { return m_rows; }
    // The row at index; nullptr outside the rows.
    const AnnotationRow *rowAt(int index) const;

    // Replaces the rows. The same keys in the same order announce dataChanged
    // for the rows that differ; the old keys minus one announce that one
    // removal; anything else changes the shared rows in place and inserts
    // or removes the difference at the end.
    void setRows(QList<AnnotationRow> rows);

    // A stored colour text read as the lists read it: "#" becomes "0xff"
    // and the rest is an ARGB number, so "#FFEB3B" is opaque yellow. Text
    // that does not parse gives 0xFFFFEB3B; no colour at all gives green.
    // The result is "#rrggbb" when opaque, "#aarrggbb" otherwise.
    static QString highlightColour(const QString &text);
    // Saved verse text (with its italic markers) as rich text: the words
    // escaped, the italic runs in <i>. A saved text is whatever a
    // downloaded translation held; it must never become markup.
    static QString richText(const QString &verseText);

signals:
    void countChanged();

private:
    QList<AnnotationRow> m_rows;
};

} // namespace tessarine
