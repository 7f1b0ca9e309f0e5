/*
 * Walks the OSIS markup of a verse token by token and rebuilds it as the short verse markup, and
 * checks finished text for markup that slipped through. Conversion keeps a stack of open elements:
 * a start tag decides what happens to the content, text goes to the builder unless a skipped
 * element is open, and closing an element undoes its effect or writes its Strong's tags. The
 * builder holds white space and italics back as pending state, so markers are placed only once the
 * next visible character or tag is known. The leftover check is a separate pass over plain text
 * and shares no state with the conversion.
 */
#include "OsisVerseConverter.h"

#include "MarkupTokenizer.h"

#include <QList>
#include <QStringList>

#include <vector>

namespace tessarine::swordconv {
namespace {

using Kind = MarkupTokenizer::Kind;

// Builds the output one character at a time so that white space collapses
// as it goes and italic markers land exactly around the added words: an
// italic span opens lazily before its first visible character and closes
// before a lexicon tag, so every "<FI>…<Fi>" pair sits between tags, where
// readers of the markup look for it.
class VerseTextBuilder
{
public:
    // Both branches flush the space first, so it lands before "<FI>" and not inside the span:
    // "the", then italic " LORD", gives "the <FI>LORD<Fi>". White space alone never opens a span.
    void appendText(QStringView text)
    {
        for (const QChar c : text) {
            if (c.isSpace()) {
                markSpace();
                continue;
            }
            if (m_italicWanted && !m_italicOpen) {
                flushSpace();
                m_out += QLatin1String("<FI>");
                m_italicOpen = true;
            } else {
                flushSpace();
            }
            m_out += c;
        }
    }

    // A pending space is left pending, so it moves behind the tag: "God " tagged H430 and followed
    // by "said" gives "God{H430} said". The italic wish also survives, and the next visible
    // character opens a new span.
    void appendTag(const QString &tag)
    {
        closeItalic();
        m_out += u'{';
        m_out += tag;
        m_out += u'}';
    }

    void setItalic(bool on)
    {
        m_italicWanted = on;
        if (!on)
            closeItalic();
    }

    // White space before the first output is ignored, which trims the start; a run of it sets the
    // same flag again and yields one space.
    void markSpace()
    {
        if (!m_out.isEmpty())
            m_pendingSpace = true;
    }

    // A space still pending here is never written, which trims the end.
    QString finish()
    {
        closeItalic();
        return m_out;
    }

private:
    void flushSpace()
    {
        if (m_pendingSpace)
            m_out += u' ';
        m_pendingSpace = false;
    }

    // Clears only the open state. m_italicWanted stays as it was, which lets a span resume after a
    // tag.
    void closeItalic()
    {
        if (m_italicOpen)
            m_out += QLatin1String("<Fi>");
        m_italicOpen = false;
    }

    QString m_out;
    bool m_pendingSpace = false;
    bool m_italicWanted = false;
    bool m_italicOpen = false;
};

// Container keeps its text and adds nothing, Skip drops its content, Italic marks it as added
// words, and Word writes its tags when it closes.
enum class Action { Container, Skip, Italic, Word };

struct OpenElement
{
    // A view, not a copy: the characters behind it must outlive the stack.
    QStringView name;
    Action action = Action::Container;
    // Filled at the start tag but written at the close, because a tag follows its word.
    QStringList tags;
};

// "strong:H0430" -> "H430"; other lemma schemes are not ours and give "".
Result<QString> strongsTag(QStringView lemma)
{
    static constexpr QStringView kPrefix = u"strong:";
    if (!lemma.startsWith(kPrefix))
        return QString();
    // From here on the lemma claims to be a Strong's number, so anything odd is an error and no
    // longer an empty result.
    const QStringView code = lemma.sliced(kPrefix.size());
    if (code.size() < 2 || (code[0] != u'H' && code[0] != u'G'))
        return Result<QString>::error(QStringLiteral("unreadable Strong's lemma \"%1\"").arg(lemma));
    QStringView digits = code.sliced(1);
    // Compares with '0' to '9' and not isDigit(), which would also accept the digits of other
    // scripts.
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return Result<QString>::error(QStringLiteral("unreadable Strong's lemma \"%1\"").arg(lemma));
    }
    // Keeps the last digit even when it is zero, so "H0000" shrinks to "0" and is caught by the
    // test below.
    while (digits.size() > 1 && digits[0] == u'0')
        digits = digits.sliced(1);
    if (digits == u"0")
        return Result<QString>::error(QStringLiteral("Strong's lemma without a number \"%1\"").arg(lemma));
    return QString(code[0]) + digits.toString();
}

// Leftover USFM character markers ("\nd ", "\+nd*") stand where the
// importer failed to turn them into elements; their words stay.
QString withoutUsfmMarkers(const QString &text)
{
    if (!text.contains(u'\\'))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != u'\\') {
            out += text[i++];
            continue;
        }
        qsizetype j = i + 1;
        if (j < text.size() && text[j] == u'+')
            ++j;
        const qsizetype letters = j;
        // Only lower-case letters belong to a marker, so in "\ndLORD" the scan stops at 'L' and
        // the word survives.
        while (j < text.size() && text[j].isLower() && text[j].isLetter())
            ++j;
        if (j == letters) {
            out += text[i++]; // not a marker; the leftover check reports it
            continue;
        }
        // Takes the level number of markers such as "\q1" along with the letters.
        while (j < text.size() && text[j].isDigit())
            ++j;
        if (j < text.size() && text[j] == u'*')
            ++j;
        // Resumes right behind the marker. The space after "\nd " is copied as text and collapses
        // later in the builder.
        i = j;
    }
    return out;
}

QString cleanText(QStringView raw)
{
    // Decoding comes first so that a backslash or dash it produces is still seen by the marker
    // removal and the dash replacement.
    QString text = withoutUsfmMarkers(MarkupTokenizer::decodeEntities(raw));
    text.replace(QChar(0x2014), QLatin1String("--"));
    return text;
}

// Accepts the shape strongsTag() produces: H or G, then digits without a leading zero. "H430"
// passes, while "H0430" and "H" do not.
bool isLexiconTagBody(QStringView body)
{
    if (body.size() < 2 || (body[0] != u'H' && body[0] != u'G') || body[1] == u'0')
        return false;
    for (qsizetype i = 1; i < body.size(); ++i) {
        if (body[i] < u'0' || body[i] > u'9')
            return false;
    }
    return true;
}

} // namespace

Result<QString> OsisVerseConverter::convert(QStringView osis)
{
    VerseTextBuilder builder;
    std::vector<OpenElement> stack;
    // Number of open Skip elements. Text, tags and spaces reach the builder only while it is zero.
    int skipDepth = 0;
    // Counts nested additions, so closing an inner one does not end the italics of the outer one.
    int italicDepth = 0;

    // Reverses what the start tag did. It does not pop the stack; the caller does that right
    // after, working from the innermost element outwards.
    const auto closeElement = [&](OpenElement &element) {
        switch (element.action) {
        case Action::Skip:
            --skipDepth;
            break;
        case Action::Italic:
            --italicDepth;
            builder.setItalic(italicDepth > 0);
            break;
        case Action::Word:
            if (skipDepth == 0) {
                // Tags keep the order of the lemma attribute: "God" with "strong:H0430
                // strong:H0410" becomes "God{H430}{H410}".
                for (const QString &tag : element.tags)
                    builder.appendTag(tag);
            }
            break;
        case Action::Container:
            break;
        }
    };

    MarkupTokenizer tokenizer(osis);
    for (auto token = tokenizer.next(); token.kind != Kind::End; token = tokenizer.next()) {
        switch (token.kind) {
        case Kind::Text:
            if (skipDepth == 0)
                builder.appendText(cleanText(token.text));
            break;
        case Kind::StartTag: {
            OpenElement element{token.name, Action::Container, {}};
            // Everything opened inside a skipped element is skipped as well, whatever its name.
            // That keeps a canonical title inside a note out and makes each closing element lower
            // the depth by the one it added.
            if (skipDepth > 0 || token.name == u"note") {
                element.action = Action::Skip;
            } else if (token.name == u"title") {
                if (MarkupTokenizer::attribute(token.attributes, u"canonical") != u"true")
                    element.action = Action::Skip;
            } else if (token.name == u"transChange") {
                if (MarkupTokenizer::attribute(token.attributes, u"type") == u"added")
                    element.action = Action::Italic;
            } else if (token.name == u"w") {
                element.action = Action::Word;
                const QStringView lemmas = MarkupTokenizer::attribute(token.attributes, u"lemma");
                // One word may carry several lemmas. An empty tag means another scheme and is
                // passed over, while an unreadable number abandons the whole verse.
                for (const QStringView lemma : lemmas.split(u' ', Qt::SkipEmptyParts)) {
                    Result<QString> tag = strongsTag(lemma);
                    if (!tag)
                        return Result<QString>::error(tag.message());
                    if (!tag->isEmpty())
                        element.tags.append(*tag);
                }
            }
            if (element.action == Action::Skip)
                ++skipDepth;
            if (element.action == Action::Italic) {
                ++italicDepth;
                // Only states the wish; "<FI>" is written with the first visible character, so an
                // empty addition leaves no marker pair.
                builder.setItalic(true);
            }
            stack.push_back(std::move(element));
            break;
        }
        case Kind::EndTag: {
            // An end tag closes the innermost open element of its name and
            // whatever is still open inside it; one with no opener here (the
            // element began in another verse, or a USFM marker stood in for
            // the start tag) is dropped.
            qsizetype match = qsizetype(stack.size()) - 1;
            while (match >= 0 && stack[size_t(match)].name != token.name)
                --match;
            if (match < 0)
                break;
            // Pops down to and including the match. With "w" holding an open "transChange", the
            // end tag of "w" first closes the italics and then writes the tags, so "<Fi>" comes
            // before "{".
            while (qsizetype(stack.size()) > match) {
                closeElement(stack.back());
                stack.pop_back();
            }
            break;
        }
        case Kind::EmptyTag:
            // Milestones, line and paragraph marks separate words.
            if (skipDepth == 0)
                builder.markSpace();
            break;
        case Kind::Other:
        case Kind::End:
            break;
        }
    }
    // Elements without an end tag still take effect: an unclosed "w" writes its tags and open
    // italics are ended.
    while (!stack.empty()) {
        closeElement(stack.back());
        stack.pop_back();
    }
    return builder.finish();
}

// Stops at the first problem and describes only that one.
QString OsisVerseConverter::findLeftoverMarkup(const QString &text)
{
    // Never exceeds one, since a second "<FI>" before a "<Fi>" returns at once.
    int italicOpen = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Shows up to 40 characters, starting at most 20 before the problem: for i = 50 that is 30
        // to 69, for i = 5 it is 0 to 39.
        const auto context = [&] { return QStringLiteral("\"%1\"").arg(text.mid(qMax<qsizetype>(0, i - 20), 40)); };
        if (c == u'<') {
            const QStringView marker = QStringView(text).sliced(i, qMin<qsizetype>(4, text.size() - i));
            if (marker == u"<FI>") {
                if (italicOpen++)
                    return QStringLiteral("nested italic marker at %1").arg(context());
            } else if (marker == u"<Fi>") {
                if (!italicOpen--)
                    return QStringLiteral("italic close without open at %1").arg(context());
            } else {
                return QStringLiteral("'<' at %1").arg(context());
            }
            // Together with the loop's own step this passes the four characters of the marker, so
            // its '>' is not reported.
            i += 3;
        } else if (c == u'>') {
            return QStringLiteral("'>' at %1").arg(context());
        } else if (c == u'\\') {
            return QStringLiteral("backslash at %1").arg(context());
        } else if (c == u'&') {
            // An '&' counts as an entity only with a name and a ';' behind it: "&amp;" is
            // reported, "a & b" is not.
            qsizetype j = i + 1;
            while (j < text.size() && (text[j].isLetterOrNumber() || text[j] == u'#'))
                ++j;
            if (j > i + 1 && j < text.size() && text[j] == u';')
                return QStringLiteral("entity at %1").arg(context());
        } else if (c == u'{') {
            const qsizetype close = text.indexOf(u'}', i + 1);
            if (close < 0 || !isLexiconTagBody(QStringView(text).sliced(i + 1, close - i - 1)))
                return QStringLiteral("brace group that is not a lexicon tag at %1").arg(context());
            // Jumps to the closing brace, so a '}' reached by the loop itself has no opener.
            i = close;
        } else if (c == u'}') {
            return QStringLiteral("stray '}' at %1").arg(context());
        }
    }
    if (italicOpen)
        return QStringLiteral("unclosed italic marker in \"%1\"").arg(text.left(60));
    return QString();
}

// Stops at the first match and considers start tags only, so a self-closing title does not count.
bool OsisVerseConverter::hasCanonicalTitle(QStringView osis)
{
    MarkupTokenizer tokenizer(osis);
    for (auto token = tokenizer.next(); token.kind != Kind::End; token = tokenizer.next()) {
        if (token.kind == Kind::StartTag && token.name == u"title"
            && MarkupTokenizer::attribute(token.attributes, u"canonical") == u"true")
            return true;
    }
    return false;
}

} // namespace tessarine::swordconv
