/*
 * Holds annotation rows for a list view and replaces them with as little disturbance as the
 * difference allows. A new list is first compared with the old one by key, then tested for a
 * single missing row, and otherwise written over the existing rows with the length adjusted at the
 * end. Most fields are handed out as stored, while colour, rich text and clipboard text are worked
 * out from them on each read.
 */
#include "tessarine/app/AnnotationListModel.h"

#include "tessarine/text/VerseMarkup.h"

#include <QVariantList>

namespace tessarine {

namespace {

// Order counts: the same keys in another order are not the same list.
bool sameKeys(const QList<AnnotationRow> &a, const QList<AnnotationRow> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).key != b.at(i).key)
            return false;
    }
    return true;
}

// The position of the one row that shorter lacks, when longer is shorter
// with exactly one row more (and every shared row unchanged); -1 otherwise.
qsizetype singleRemoval(const QList<AnnotationRow> &longer, const QList<AnnotationRow> &shorter)
{
    if (longer.size() != shorter.size() + 1)
        return -1;
    // The first place where the lists differ is the only candidate. For A B C D against A C D it
    // is 1, and C and D then have to match one place further on. When the last row is the missing
    // one, gap equals the shorter length and the second loop has nothing to check.
    qsizetype gap = 0;
    while (gap < shorter.size() && longer.at(gap) == shorter.at(gap))
        ++gap;
    for (qsizetype i = gap; i < shorter.size(); ++i) {
        if (!(longer.at(i + 1) == shorter.at(i)))
            return -1;
    }
    return gap;
}

} // namespace

AnnotationListModel::AnnotationListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int AnnotationListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant AnnotationListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AnnotationRow &r = m_rows.at(index.row());
    switch (role) {
    case KeyRole: return r.key;
    case KindRole: return r.kind;
    case ReferenceRole: return r.reference;
    case HighlightColorRole: return r.highlightColor;
    case NoteRole: return r.note;
    case TagsRole: return r.tags;
    case VerseTextRole: return r.verseText;
    case BookRole: return r.book;
    case ChapterRole: return r.chapter;
    case ColourRole: return highlightColour(r.highlightColor);
    case VerseRichTextRole: return richText(r.verseText);
    case VersePlainTextRole: return VerseMarkup::cleanAnnotationForClipboard(r.verseText);
    // Wrapped as variants so that QML receives an ordinary array.
    case VersesRole: {
        QVariantList verses;
        verses.reserve(r.verses.size());
        for (int v : r.verses)
            verses.append(v);
        return verses;
    }
    default: return {};
    }
}

QHash<int, QByteArray> AnnotationListModel::roleNames() const
{
    return {{KeyRole, "key"},
            {KindRole, "kind"},
            {ReferenceRole, "reference"},
            {HighlightColorRole, "highlightColor"},
            {NoteRole, "note"},
            {TagsRole, "tags"},
            {VerseTextRole, "verseText"},
            {BookRole, "book"},
            {ChapterRole, "chapter"},
            {VersesRole, "verses"},
            {ColourRole, "colour"},
            {VerseRichTextRole, "verseRichText"},
            {VersePlainTextRole, "versePlainText"}};
}

QString AnnotationListModel::richText(const QString &verseText)
{
    QString html;
    for (const VerseMarkup::Span &span : VerseMarkup::annotationSpans(verseText)) {
        // Escaped before the italic tags are added, so only those tags act as markup.
        const QString text = span.text.toHtmlEscaped();
        html += span.kind == VerseMarkup::Span::Kind::Italic ? QStringLiteral("<i>%1</i>").arg(text) : text;
    }
    return html;
}

// Accepts "#" or "0x" notation and returns a form Qt reads as a colour. "#4caf50" becomes
// "0xff4caf50", then the number ff4caf50, and returns as "#4caf50"; "0x80ffeb3b" keeps its alpha
// and gives "#80ffeb3b".
QString AnnotationListModel::highlightColour(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("#4caf50");
    // The added ff makes a six-digit colour opaque. With eight digits, "#80ffeb3b" becomes
    // ff80ffeb3b, and the mask below drops the extra ff again.
    QString number = text.startsWith(QLatin1Char('#')) ? QStringLiteral("0xff") + text.mid(1) : text;
    if (number.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        number = number.mid(2);
    bool ok = false;
    // Text that is not hexadecimal, or is too long for 64 bits, leaves ok false and gets the
    // yellow fallback.
    const qulonglong value = number.toULongLong(&ok, 16);
    // Wider numbers keep their low 32 bits, as a colour made from them would.
    const quint32 argb = ok ? quint32(value & 0xFFFFFFFFu) : 0xFFFFEB3Bu;
    // Qt reads eight digits as alpha first, so an opaque colour can drop its alpha and use the
    // short form. Zero padding keeps the digit count right for dark colours such as "#00000a".
    return (argb >> 24) == 0xFF ? QStringLiteral("#%1").arg(argb & 0xFFFFFFu, 6, 16, QLatin1Char('0'))
                                : QStringLiteral("#%1").arg(argb, 8, 16, QLatin1Char('0'));
}

// The pointer leads into m_rows and holds only until the rows next change.
const AnnotationRow *AnnotationListModel::rowAt(int index) const
{
    return index >= 0 && index < m_rows.size() ? &m_rows.at(index) : nullptr;
}

void AnnotationListModel::setRows(QList<AnnotationRow> rows)
{
    // Same records in the same order: rows whose contents differ are announced one by one, so
    // editing one note redraws one delegate. Two empty lists also end here, without a signal.
    if (sameKeys(m_rows, rows)) {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (m_rows.at(i) == rows.at(i))
                continue;
            m_rows[i] = std::move(rows[i]);
            const QModelIndex at = index(int(i));
            emit dataChanged(at, at);
        }
        return;
    }
    // One record was deleted and the others are untouched, so the view can take out that row and
    // keep the rest.
    if (const qsizetype gone = singleRemoval(m_rows, rows); gone >= 0) {
        beginRemoveRows({}, int(gone), int(gone));
        m_rows.removeAt(gone);
        endRemoveRows();
        emit countChanged();
        return;
    }
    // A new query or order: the rows the view has built take the new
    // contents in place and only the difference in length is inserted or
    // removed at the end, so a keystroke over thousands of records costs
    // the delegates on screen a data change instead of a rebuild.
    const int before = int(m_rows.size());
    const int after = int(rows.size());
    // With 10 rows held and 4 given, rows 6 to 9 positions are not singled out: rows 4 to 9 go and
    // rows 0 to 3 are announced as changed below. The whole list is swapped between the begin and
    // end calls, so the length matches what was announced.
    if (after < before) {
        beginRemoveRows({}, after, before - 1);
        m_rows = std::move(rows);
        endRemoveRows();
    } else if (after > before) {
        beginInsertRows({}, before, after - 1);
        m_rows = std::move(rows);
        endInsertRows();
    } else {
        m_rows = std::move(rows);
    }
    // Covers the positions both lists have. If either list is empty there are none, and index(-1)
    // would not be a valid row.
    if (std::min(before, after) > 0)
        emit dataChanged(index(0), index(std::min(before, after) - 1));
    if (after != before)
        emit countChanged();
}

} // namespace tessarine
