#include "tessarine/text/VerseMarkup.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace tessarine::VerseMarkup {
namespace {

constexpr QChar kEmDash(0x2014);

// Where a rule's pattern has "." it never crosses a line break, and line
// breaks are LF, CR, U+2028 and U+2029 as in the dialect the rules were
// written in.
bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == 0x2028 || u == 0x2029;
}

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// "<fi>" in any letter case, starting at i.
bool isItalicMarkerAt(const QChar *p, qsizetype i, qsizetype n)
{
    return i + 4 <= n && p[i] == u'<' && (p[i + 1] == u'f' || p[i + 1] == u'F')
           && (p[i + 2] == u'i' || p[i + 2] == u'I') && p[i + 3] == u'>';
}

// "</fi>" in any letter case, starting at i.
bool isSlashMarkerAt(const QChar *p, qsizetype i, qsizetype n)
{
    return i + 5 <= n && p[i] == u'<' && p[i + 1] == u'/' && (p[i + 2] == u'f' || p[i + 2] == u'F')
           && (p[i + 3] == u'i' || p[i + 3] == u'I') && p[i + 4] == u'>';
}

qsizetype findItalicMarker(QStringView s, qsizetype from)
{
    const QChar *p = s.data();
    const qsizetype n = s.size();
    while (from + 4 <= n) {
        const qsizetype lt = s.indexOf(u'<', from);
        if (lt < 0)
            return -1;
        if (isItalicMarkerAt(p, lt, n))
            return lt;
        from = lt + 1;
    }
    return -1;
}

struct ItalicMatch
{
    qsizetype start;       // opening marker
    qsizetype innerStart;
    qsizetype innerEnd;    // closing marker
    qsizetype end;         // after the closing marker
};

// The leftmost italic pair at or after `from`, as "<FI>(.+?)<Fi>" without
// regard to case would find it: at least one enclosed character, the nearest
// closing marker, nothing enclosed that is a line break.
std::optional<ItalicMatch> nextItalic(QStringView s, qsizetype from)
{
    const QChar *p = s.data();
    qsizetype pos = from;
    while (true) {
        const qsizetype open = findItalicMarker(s, pos);
        if (open < 0)
            return std::nullopt;
        const qsizetype close = findItalicMarker(s, open + 5);
        if (close < 0)
            return std::nullopt; // a later opening has even fewer candidates
        qsizetype brk = -1;
        for (qsizetype i = open + 4; i < close; ++i) {
            if (isLineBreak(p[i])) {
                brk = i;
                break;
            }
        }
        if (brk < 0)
            return ItalicMatch{open, open + 4, close, close + 4};
        // No marker lies between open + 5 and the break, so every opening
        // before the break would have to close across it as well.
        pos = brk + 1;
    }
}

struct TagMatch
{
    qsizetype start; // the opening brace
    qsizetype end;   // after the closing brace
};

// The leftmost match of "\{([^}]+)\}" at or after `from`. Content may hold
// an opening brace or a line break; "{}" is no match.
std::optional<TagMatch> nextTag(QStringView s, qsizetype from)
{
    qsizetype pos = from;
    while (true) {
        const qsizetype open = s.indexOf(u'{', pos);
        if (open < 0)
            return std::nullopt;
        const qsizetype close = s.indexOf(u'}', open + 1);
        if (close < 0)
            return std::nullopt;
        if (close > open + 1)
            return TagMatch{open, close + 1};
        pos = open + 1;
    }
}

QString removeTags(const QString &text)
{
    auto m = nextTag(text, 0);
    if (!m)
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype cursor = 0;
    for (; m; m = nextTag(text, m->end)) {
        out.append(QStringView(text).sliced(cursor, m->start - cursor));
        cursor = m->end;
    }
    out.append(QStringView(text).sliced(cursor));
    return out;
}

QString replaceDoubleHyphens(QString text)
{
    text.replace(QStringLiteral("--"), QString(kEmDash));
    return text;
}

// Removes "<fi>" markers (any case) and, when withSlash, "</fi>" ones too.
QString removeItalicMarkers(const QString &text, bool withSlash)
{
    const QChar *p = text.constData();
    const qsizetype n = text.size();
    QString out;
    out.reserve(n);
    qsizetype cursor = 0;
    qsizetype i = text.indexOf(u'<');
    while (i >= 0 && i < n) {
        qsizetype len = 0;
        if (isItalicMarkerAt(p, i, n))
            len = 4;
        else if (withSlash && isSlashMarkerAt(p, i, n))
            len = 5;
        if (len > 0) {
            out.append(QStringView(text).sliced(cursor, i - cursor));
            cursor = i + len;
            i = text.indexOf(u'<', cursor);
        } else {
            i = text.indexOf(u'<', i + 1);
        }
    }
    if (cursor == 0)
        return text;
    out.append(QStringView(text).sliced(cursor));
    return out;
}

QList<Span> inlineSpans(QStringView s)
{
    QList<Span> spans;
    qsizetype cursor = 0;
    for (auto m = nextItalic(s, 0); m; m = nextItalic(s, m->end)) {
        if (m->start > cursor)
            spans.append({Span::Kind::Plain, s.sliced(cursor, m->start - cursor).toString(), {}});
        spans.append({Span::Kind::Italic, s.sliced(m->innerStart, m->innerEnd - m->innerStart).toString(), {}});
        cursor = m->end;
    }
    if (cursor < s.size())
        spans.append({Span::Kind::Plain, s.sliced(cursor).toString(), {}});
    return spans;
}

QString removeMatches(QString text, const QRegularExpression &re)
{
    text.remove(re);
    return text;
}

// The first position at or after a start where a test holds, for starts
// that never go back: each character is tested once over all calls, which
// keeps the lazy "open, shortest run without a line break, close" rules
// below linear where a backtracking engine tries every opening against the
// rest of the line.
template<typename Test>
class ForwardFinder
{
public:
    ForwardFinder(qsizetype size, Test test) : m_size(size), m_test(std::move(test)) {}

    // size when no position from `from` on passes.
    qsizetype from(qsizetype from)
    {
        if (m_found < from) {
            m_found = from;
            while (m_found < m_size && !m_test(m_found))
                ++m_found;
        }
        return m_found;
    }

private:
    qsizetype m_size;
    Test m_test;
    qsizetype m_found = -1;
};

// Removes every match of "<open>[^line break]*?<close>" from text, where
// isOpenAt and isCloseAt tell whether a delimiter starts at a position and
// openLength and closeLength are their lengths. A delimiter that opens no
// match stays, unless dropLoneOpen: then it goes alone.
template<typename IsOpen, typename IsClose>
QString removeShortestRuns(const QString &text, IsOpen isOpenAt, qsizetype openLength, IsClose isCloseAt,
                           qsizetype closeLength, bool dropLoneOpen)
{
    const QChar *p = text.constData();
    const qsizetype n = text.size();
    ForwardFinder closes(n, [&](qsizetype i) { return isCloseAt(p, i, n); });
    ForwardFinder breaks(n, [&](qsizetype i) { return isLineBreak(p[i]); });
    QString out;
    qsizetype cursor = 0; // start of the text not yet copied
    for (qsizetype i = 0; i < n;) {
        if (!isOpenAt(p, i, n)) {
            ++i;
            continue;
        }
        const qsizetype bodyStart = i + openLength;
        const qsizetype close = closes.from(bodyStart);
        qsizetype end = -1;
        if (close < n && breaks.from(bodyStart) >= close)
            end = close + closeLength;
        else if (dropLoneOpen)
            end = bodyStart;
        if (end < 0) {
            ++i;
            continue;
        }
        if (out.isNull())
            out.reserve(n);
        out.append(QStringView(text).sliced(cursor, i - cursor));
        cursor = i = end;
    }
    if (cursor == 0)
        return text;
    out.append(QStringView(text).sliced(cursor));
    return out;
}

bool isCharAt(const QChar *p, qsizetype i, qsizetype n, char16_t c)
{
    return i < n && p[i] == c;
}

GlossLines toGlossLines(const QStringList &lines)
{
    GlossLines result;
    if (!lines.isEmpty())
        result.shortGloss = lines.first();
    if (lines.size() > 1)
        result.longGloss = lines.mid(1).join(u'\n');
    return result;
}

template<typename MakeText>
QList<GlossPiece> referencePieces(const QString &text, const QRegularExpression &re, MakeText &&plainPieces)
{
    QList<GlossPiece> pieces;
    qsizetype cursor = 0;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart() > cursor)
            pieces.append(plainPieces(text.sliced(cursor, m.capturedStart() - cursor)));
        pieces.append({m.captured(), true, false});
        cursor = m.capturedEnd();
    }
    if (cursor < text.size())
        pieces.append(plainPieces(text.sliced(cursor)));
    return pieces;
}

} // namespace

bool isLexiconTag(const QString &content)
{
    if (content.size() < 2)
        return false;
    const char16_t first = content.front().unicode();
    if (first != u'g' && first != u'G' && first != u'h' && first != u'H' && first != u'a' && first != u'A')
        return false;
    return std::all_of(content.cbegin() + 1, content.cend(), isAsciiDigit);
}

QList<Span> processInlineFI(const QString &stretch)
{
    return inlineSpans(stretch);
}

QList<Span> parseVerse(const QString &text, bool studyMode)
{
    const QString t = replaceDoubleHyphens(text);
    const QStringView view(t);
    QList<Span> spans;
    qsizetype cursor = 0;
    for (auto m = nextTag(view, 0); m; m = nextTag(view, m->end)) {
        if (m->start > cursor)
            spans.append(inlineSpans(view.sliced(cursor, m->start - cursor)));
        const QString content = view.sliced(m->start + 1, m->end - m->start - 2).toString();
        if (studyMode && isLexiconTag(content))
            spans.append({Span::Kind::LexiconTag, QLatin1Char(' ') + content, content});
        cursor = m->end;
    }
    if (cursor < view.size())
        spans.append(inlineSpans(view.sliced(cursor)));
    return spans;
}

QString cleanForCopy(const QString &text)
{
    // As "<Fi>.*?</Fi>|<Fi>" without regard to case: a slash-closed span on
    // one line goes with its words, a lone marker goes alone.
    QString t = removeShortestRuns(removeTags(text), isItalicMarkerAt, 4, isSlashMarkerAt, 5, true);
    return replaceDoubleHyphens(std::move(t)).trimmed();
}

QString cleanForPopupCopy(const QString &text)
{
    return removeItalicMarkers(replaceDoubleHyphens(removeTags(text)).trimmed(), true);
}

QString cleanForSpeech(const QString &text)
{
    if (text.isEmpty())
        return text;
    // Unlike the reader's tag pattern this one also drops "{}" and never
    // spans a nested opening brace.
    static const QRegularExpression braceRe(QStringLiteral("\\{[^{}]*\\}"));
    QString t = removeMatches(text, braceRe);
    t.remove(u'`');
    t.remove(u'\'');
    return removeItalicMarkers(t, false).simplified();
}

QString cleanForAnnotation(const QString &text)
{
    return replaceDoubleHyphens(removeTags(text)).trimmed();
}

QList<Span> annotationSpans(const QString &cleanedText)
{
    const QChar *p = cleanedText.constData();
    const qsizetype n = cleanedText.size();
    QList<Span> spans;
    bool italic = false;
    qsizetype cursor = 0;
    auto flush = [&](qsizetype end) {
        if (end > cursor)
            spans.append({italic ? Span::Kind::Italic : Span::Kind::Plain,
                          cleanedText.sliced(cursor, end - cursor), {}});
    };
    qsizetype i = cleanedText.indexOf(u'<');
    while (i >= 0) {
        const qsizetype len = isItalicMarkerAt(p, i, n) ? 4 : isSlashMarkerAt(p, i, n) ? 5 : 0;
        if (len > 0) {
            flush(i);
            italic = !italic;
            cursor = i + len;
            i = cleanedText.indexOf(u'<', cursor);
        } else {
            i = cleanedText.indexOf(u'<', i + 1);
        }
    }
    flush(n);
    return spans;
}

QString cleanAnnotationForClipboard(const QString &text)
{
    return removeItalicMarkers(cleanForAnnotation(text), true);
}

QList<Span> searchResultRuns(const QString &text)
{
    return inlineSpans(replaceDoubleHyphens(removeTags(text).trimmed()));
}

QString visibleText(const QString &text)
{
    // Every step writes no more characters than it reads, so after the first
    // copy the remaining steps work in place on one buffer.
    const qsizetype n = text.size();
    if (n == 0)
        return {};
    QString out(n, Qt::Uninitialized);
    QChar *buf = out.data();
    const QChar *src = text.constData();

    // Tags removed.
    qsizetype w = 0;
    qsizetype cursor = 0;
    for (auto m = nextTag(text, 0); m; m = nextTag(text, m->end)) {
        w = std::copy(src + cursor, src + m->start, buf + w) - buf;
        cursor = m->end;
    }
    w = std::copy(src + cursor, src + n, buf + w) - buf;

    // Trimmed.
    qsizetype begin = 0;
    qsizetype end = w;
    while (begin < end && buf[begin].isSpace())
        ++begin;
    while (end > begin && buf[end - 1].isSpace())
        --end;

    // "--" as an em dash, moved to the front of the buffer.
    qsizetype len = 0;
    for (qsizetype i = begin; i < end;) {
        if (buf[i] == u'-' && i + 1 < end && buf[i + 1] == u'-') {
            buf[len++] = kEmDash;
            i += 2;
        } else {
            buf[len++] = buf[i++];
        }
    }

    // Italic pairs lose their markers; the matcher only reads at or after
    // the cursor, which never falls behind the write position.
    const QStringView view(buf, len);
    w = 0;
    cursor = 0;
    for (auto m = nextItalic(view, 0); m; m = nextItalic(view, m->end)) {
        w = std::copy(buf + cursor, buf + m->start, buf + w) - buf;
        w = std::copy(buf + m->innerStart, buf + m->innerEnd, buf + w) - buf;
        cursor = m->end;
    }
    w = std::copy(buf + cursor, buf + len, buf + w) - buf;
    out.truncate(w);
    return out;
}

QString cleanGlossLine(const QString &line)
{
    // As "\{.*?\}" and then "\[.*?\]" removed.
    const auto at = [](char16_t c) { return [c](const QChar *p, qsizetype i, qsizetype n) { return isCharAt(p, i, n, c); }; };
    const QString unbraced = removeShortestRuns(line, at(u'{'), 1, at(u'}'), 1, false);
    return removeShortestRuns(unbraced, at(u'['), 1, at(u']'), 1, false).simplified();
}

GlossLines splitGloss(const QString &gloss)
{
    QStringList kept;
    for (const QString &line : gloss.split(u'\n')) {
        QString cleaned = cleanGlossLine(line);
        if (!cleaned.isEmpty())
            kept.append(std::move(cleaned));
    }
    return toGlossLines(kept);
}

GlossLines splitDictionaryGloss(const QString &gloss)
{
    QStringList kept;
    for (QString line : gloss.split(u'\n')) {
        line.remove(u'[');
        line.remove(u']');
        line.remove(u'{');
        line.remove(u'}');
        line = line.trimmed();
        if (!line.isEmpty())
            kept.append(std::move(line));
    }
    return toGlossLines(kept);
}

QList<GlossPiece> studyGlossPieces(const QString &longGloss)
{
    static const QRegularExpression referenceRe(QStringLiteral("\\b[GHAg]\\d+\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    return referencePieces(longGloss, referenceRe, [](const QString &between) {
        QList<GlossPiece> pieces;
        for (const Span &span : inlineSpans(replaceDoubleHyphens(between)))
            pieces.append({span.text, false, span.kind == Span::Kind::Italic});
        return pieces;
    });
}

QList<GlossPiece> dictionarySectionPieces(const QString &text)
{
    static const QRegularExpression referenceRe(QStringLiteral("[HGA]\\d{1,4}"),
                                                QRegularExpression::CaseInsensitiveOption);
    return referencePieces(text, referenceRe, [](const QString &between) {
        return QList<GlossPiece>{{between, false, false}};
    });
}

} // namespace tessarine::VerseMarkup
