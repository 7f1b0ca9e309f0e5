/*
 * Cuts a markup fragment into text and tag tokens, one per call to next(), with the read position
 * as the only state. Tokens are views of the raw source, so nothing is decoded or copied while
 * scanning. A caller passes a tag's attribute text to attribute() to pick out one value, and raw
 * text or values to decodeEntities() to get readable characters. Malformed input does not raise an
 * error; it comes through as text or is skipped.
 */
#include "MarkupTokenizer.h"

namespace tessarine::swordconv {
namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_' || c == u':';
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u':' || c == u'-' || c == u'.';
}

} // namespace

MarkupTokenizer::MarkupTokenizer(QStringView source)
    : m_source(source)
{
}

MarkupTokenizer::Token MarkupTokenizer::next()
{
    const qsizetype size = m_source.size();
    if (m_pos >= size)
        return {};

    const qsizetype start = m_pos;
    if (m_source[m_pos] == u'<') {
        const qsizetype close = m_source.indexOf(u'>', m_pos + 1);
        // A '<' at the very end of the source has no next character; the null QChar matches none
        // of the tests below.
        const QChar first = m_pos + 1 < size ? m_source[m_pos + 1] : QChar();
        if (close >= 0) {
            if (first == u'!' || first == u'?') {
                m_pos = close + 1;
                return {Kind::Other, {}, {}, {}};
            }
            const bool isEnd = first == u'/';
            qsizetype nameStart = m_pos + (isEnd ? 2 : 1);
            // Requiring a name right after '<' or '</' is what keeps "< 6>" from being read as a
            // tag.
            if (nameStart < close && isNameStart(m_source[nameStart])) {
                qsizetype nameEnd = nameStart;
                while (nameEnd < close && isNameChar(m_source[nameEnd]))
                    ++nameEnd;
                const QStringView name = m_source.sliced(nameStart, nameEnd - nameStart);
                m_pos = close + 1;
                if (isEnd)
                    return {Kind::EndTag, name, {}, {}};
                const bool isEmpty = m_source[close - 1] == u'/';
                // Leaves the closing slash of an empty tag out of the attribute text, so it cannot
                // end up in an unquoted value.
                const qsizetype attrEnd = isEmpty ? close - 1 : close;
                const QStringView attrs = m_source.sliced(nameEnd, attrEnd - nameEnd);
                return {isEmpty ? Kind::EmptyTag : Kind::StartTag, name, attrs, {}};
            }
        }
        // Not a tag: the '<' is text and the scan continues after it.
        ++m_pos;
    }
    // The search begins after a stray '<', but the token begins at it. "5 < 6<b>" gives the text
    // "5 ", then the text "< 6", then the start tag b.
    const qsizetype nextTag = m_source.indexOf(u'<', m_pos);
    m_pos = nextTag < 0 ? size : nextTag;
    return {Kind::Text, {}, {}, m_source.sliced(start, m_pos - start)};
}

QStringView MarkupTokenizer::attribute(QStringView attributes, QStringView name)
{
    // Walks the name=value pairs from left to right and returns the first match. Pairs with other
    // names are parsed in full, so a name that appears inside another attribute's quoted value is
    // not mistaken for an attribute.
    qsizetype i = 0;
    const qsizetype size = attributes.size();
    while (i < size) {
        while (i < size && attributes[i].isSpace())
            ++i;
        const qsizetype nameStart = i;
        while (i < size && isNameChar(attributes[i]))
            ++i;
        const QStringView attrName = attributes.sliced(nameStart, i - nameStart);
        while (i < size && attributes[i].isSpace())
            ++i;
        // A name without '=' has no value and is passed over.
        if (i >= size || attributes[i] != u'=') {
            if (i == nameStart)
                ++i; // skip a stray character so the loop always advances
            continue;
        }
        ++i;
        while (i < size && attributes[i].isSpace())
            ++i;
        if (i >= size)
            break;
        const QChar quote = attributes[i];
        qsizetype valueStart;
        qsizetype valueEnd;
        if (quote == u'"' || quote == u'\'') {
            valueStart = i + 1;
            valueEnd = attributes.indexOf(quote, valueStart);
            // An unclosed quote takes the rest of the text as its value; the position then lies
            // past the end and the loop stops.
            if (valueEnd < 0)
                valueEnd = size;
            i = valueEnd + 1;
        } else {
            valueStart = i;
            while (i < size && !attributes[i].isSpace())
                ++i;
            valueEnd = i;
        }
        // An attribute written as n="" returns an empty view that is not null, which sets it apart
        // from an absent one.
        if (attrName == name)
            return attributes.sliced(valueStart, valueEnd - valueStart);
    }
    return {};
}

QString MarkupTokenizer::decodeEntities(QStringView text)
{
    if (!text.contains(u'&'))
        return text.toString();

    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c != u'&') {
            out += c;
            ++i;
            continue;
        }
        const qsizetype semi = text.indexOf(u';', i + 1);
        // At most 11 characters may stand between '&' and ';'. Beyond that the '&' is taken as
        // plain text, so a distant semicolon is not paired with it.
        if (semi < 0 || semi - i > 12) {
            out += c;
            ++i;
            continue;
        }
        const QStringView entity = text.sliced(i + 1, semi - i - 1);
        QString decoded;
        if (entity == u"amp")
            decoded = QStringLiteral("&");
        else if (entity == u"lt")
            decoded = QStringLiteral("<");
        else if (entity == u"gt")
            decoded = QStringLiteral(">");
        else if (entity == u"quot")
            decoded = QStringLiteral("\"");
        else if (entity == u"apos")
            decoded = QStringLiteral("'");
        else if (entity.startsWith(u'#') && entity.size() > 1) {
            bool ok = false;
            // "&#x5D0;" is read as hex 5D0 and gives the Hebrew letter alef. With "&#x;" no digits
            // remain, the conversion fails and the text is kept.
            const bool hex = entity[1] == u'x' || entity[1] == u'X';
            const uint code = hex ? entity.sliced(2).toUInt(&ok, 16) : entity.sliced(1).toUInt(&ok, 10);
            // Zero and values above the last Unicode code point are not decoded.
            if (ok && code > 0 && code <= 0x10FFFF) {
                const char32_t cp = code;
                decoded = QString::fromUcs4(&cp, 1);
            }
        }
        // Only the '&' is copied and the scan resumes right after it, so "&foo;" comes out
        // unchanged and a real entity further on is still found.
        if (decoded.isNull()) {
            out += c;
            ++i;
            continue;
        }
        out += decoded;
        // Jumping past the semicolon means decoded output is not decoded again: "&amp;lt;" becomes
        // "&lt;", not "<".
        i = semi + 1;
    }
    return out;
}

} // namespace tessarine::swordconv
