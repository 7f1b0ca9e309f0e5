/*
 * Turns the TEI markup of a dictionary entry into its separate fields. A first pass walks the
 * tokens with a stack of frames, each saying which text builder receives its text, so headword,
 * transliteration, pronunciation and origin are split from the running body, while the offsets of
 * emphasised stretches in the body are noted. A second step cuts the body text into derivation,
 * definition and renderings, by different punctuation for Hebrew and Greek. The short gloss and
 * part of speech are then derived from those pieces. The emphasis offsets refer to the body text
 * exactly as built, so it must not be altered between the two steps.
 */
#include "TeiEntryParser.h"

#include "MarkupTokenizer.h"

#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

namespace tessarine::swordconv {
namespace {

using Kind = MarkupTokenizer::Kind;

// Upper limit for each gloss cut out of longer text. A "to" put before a verb counts towards it.
constexpr int kMaxGlossWords = 6;

// Plain text assembled from the pieces of an entry. White space collapses as
// it goes, no space survives before closing punctuation, and the Hebrew
// e-text's "{word}" becomes "word," (a comma moves past a closing
// parenthesis and disappears before other punctuation). Only appends, so
// offsets taken with size() stay valid.
class DictTextBuilder
{
public:
    void append(QStringView text, bool superscript = false)
    {
        for (QChar c : text) {
            if (superscript)
                c = superscriptOf(c);
            appendChar(c);
        }
    }

    void space()
    {
        if (!m_out.isEmpty())
            m_pendingSpace = true;
    }

    // Pending spaces and commas are not counted. An offset taken after "to " is 2, and the space
    // is written only with the next word, so a span starting there covers " go" with its space.
    qsizetype size() const { return m_out.size(); }
    const QString &text() const { return m_out; }

private:
    // Only 'e' and 'o' are raised; other characters pass through unchanged.
    static QChar superscriptOf(QChar c)
    {
        // The transliterations raise the reduced vowels.
        if (c == u'e')
            return QChar(0x1D49);
        if (c == u'o')
            return QChar(0x1D52);
        return c;
    }

    void appendChar(QChar c)
    {
        if (c.isSpace()) {
            space();
            return;
        }
        if (c == u'{')
            return;
        // The comma waits for the next character, which decides whether it is written, moved or
        // dropped. At the end of the text it is never written.
        if (c == u'}') {
            m_pendingComma = true;
            return;
        }
        if (c == u',' || c == u';' || c == u':' || c == u'.') {
            m_pendingComma = false;
            // Only the space is cancelled here. The comma stays pending and moves outside:
            // "({word}) next" becomes "(word), next".
            m_pendingSpace = false;
        } else if (c == u')' || c == u']') {
            m_pendingSpace = false;
        } else {
            // The comma must go out before the space, giving "word, next".
            if (m_pendingComma)
                m_out += u',';
            m_pendingComma = false;
            if (m_pendingSpace)
                m_out += u' ';
            m_pendingSpace = false;
        }
        m_out += c;
    }

    QString m_out;
    bool m_pendingSpace = false;
    bool m_pendingComma = false;
};

// Half-open range [start, end) of offsets into the body text.
struct Span
{
    qsizetype start = 0;
    qsizetype end = 0;
};

// An open element and how its text is treated. A child starts with its parent's destination and
// superscript setting, so unknown elements let their text flow on.
struct Frame
{
    QStringView name;
    DictTextBuilder *dest = nullptr;  // where text goes; null drops it
    bool superscript = false;
    bool emphasis = false;
    // An opening parenthesis was written at the start tag, so closing the frame must write the
    // matching one.
    bool embeddedTranslit = false;
    bool isRef = false;
    // Meaningful only when `emphasis` is set.
    qsizetype emphasisStart = 0;
    // Collected raw until the reference closes, because zeros can be stripped only from the
    // complete number.
    QString refText;
};

// The full stop is not among these, so tidy() leaves the end of an abbreviation such as "etc."
// alone.
bool isTrimChar(QChar c)
{
    return c.isSpace() || c == u',' || c == u';' || c == u':';
}

// Trims both ends and leaves the inside as it is: " , a father; " becomes "a father".
QString tidy(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimChar(text[begin]))
        ++begin;
    while (end > begin && isTrimChar(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin).toString();
}

QString withoutTrailingStop(QString text)
{
    while (!text.isEmpty() && (isTrimChar(text.back()) || text.back() == u'.'))
        text.chop(1);
    return text;
}

// Where the derivation that opens a definition ends: the first ';' outside
// parentheses and brackets in [from, to). When a parenthesis never closes
// (the Greek e-text loses closing parentheses around the forms it quotes),
// a ';' at the shallowest depth reached stands in: the last one when
// `lastWhenUnbalanced`, else the first. -1 when there is no ';'.
qsizetype derivationEnd(QStringView text, qsizetype from, qsizetype to, bool lastWhenUnbalanced)
{
    // Never drops below zero, as a closing bracket without an opener is ignored. In "(a; b) c; d"
    // the ';' at 2 is only remembered, and the one at 8, at depth zero, is returned.
    int depth = 0;
    int bestDepth = INT_MAX;
    qsizetype best = -1;
    for (qsizetype i = from; i < to; ++i) {
        const QChar c = text[i];
        if (c == u'(' || c == u'[') {
            ++depth;
        } else if ((c == u')' || c == u']') && depth > 0) {
            --depth;
        } else if (c == u';') {
            if (depth == 0)
                return i;
            // A shallower ';' always replaces the remembered one; at equal depth the flag decides.
            // "from (x; y; z" has both at depth 1 and gives 7 for the first or 10 for the last.
            if (depth < bestDepth || (depth == bestDepth && lastWhenUnbalanced)) {
                bestDepth = depth;
                best = i;
            }
        }
    }
    return best;
}

// Drops bracketed text at any depth along with the brackets. An opener that never closes drops the
// rest. The final simplified() removes the double space an aside leaves, so "a (b) c" becomes "a
// c".
QString withoutAsides(QStringView text)
{
    QString out;
    int depth = 0;
    for (const QChar c : text) {
        if (c == u'(' || c == u'[') {
            ++depth;
        } else if (c == u')' || c == u']') {
            if (depth > 0)
                --depth;
        } else if (depth == 0) {
            out += c;
        }
    }
    return out.simplified();
}

// Text with fewer words is returned whole.
QString firstWords(const QString &text, int count)
{
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    return words.mid(0, count).join(u' ');
}

bool hasLetter(QStringView text)
{
    for (const QChar c : text) {
        if (c.isLetter())
            return true;
    }
    return false;
}

// "H0175" -> "H175"; anything else (a verse reference) as written.
QString referenceText(const QString &raw)
{
    // Matches only a complete reference whose number is not zero, so "H0" and "Gen 1:1" are merely
    // trimmed.
    static const QRegularExpression strongs(QStringLiteral("^([GH])0*([1-9][0-9]*)$"));
    const QString trimmed = raw.trimmed();
    const QRegularExpressionMatch m = strongs.match(trimmed);
    return m.hasMatch() ? m.captured(1) + m.captured(2) : trimmed;
}

// First item of a renderings list, without "X"/"+" idiom marks and asides.
QString firstRendering(QStringView renderings)
{
    // Asides go before the split so that a comma inside one does not break an item. "X (fore-)
    // father, chief" turns into "X father, chief", and the first item yields "father".
    const QStringList items = withoutAsides(renderings).split(u',', Qt::SkipEmptyParts);
    for (QString item : items) {
        item = item.trimmed();
        while (item.startsWith(QLatin1String("X ")) || item.startsWith(QLatin1String("+ ")))
            item = item.mid(2).trimmed();
        item = withoutTrailingStop(item);
        // An item left without a letter is passed over for the next one.
        if (hasLetter(item))
            return firstWords(item, kMaxGlossWords);
    }
    return QString();
}

// The Hebrew definitions mark the word's core meanings in italic or bold;
// the first marked run of the senses is the gloss ("to" kept for verbs).
QString firstMarkedRun(const QString &body, const QList<Span> &spans, qsizetype from, qsizetype to)
{
    // A bold word usually carries the colon that ends the senses; clip
    // spans to the senses rather than lose that word.
    const auto clipped = [&](qsizetype i) { return Span{spans[i].start, qMin(spans[i].end, to)}; };
    // Rejects spans in the derivation, which start before `from`, and spans behind the senses,
    // whose clipped end no longer exceeds their start. Both tests must come before the slice,
    // which needs a valid range.
    const auto marked = [&](Span span) {
        return span.start >= from && span.end > span.start
            && hasLetter(QStringView(body).sliced(span.start, span.end - span.start));
    };
    qsizetype index = 0;
    while (index < spans.size() && !marked(clipped(index)))
        ++index;
    if (index >= spans.size())
        return QString();
    const qsizetype runStart = clipped(index).start;
    qsizetype runEnd = clipped(index).end;
    // Extends the run over following spans that are separated by white space only, so a phrase
    // marked word by word stays together. The test against runEnd also keeps the length of the
    // slice from going negative.
    for (qsizetype next = index + 1; next < spans.size(); ++next) {
        const Span span = clipped(next);
        if (!marked(span) || span.start < runEnd
            || !QStringView(body).sliced(runEnd, span.start - runEnd).trimmed().isEmpty())
            break;
        runEnd = span.end;
    }
    QString run = withoutTrailingStop(body.mid(runStart, runEnd - runStart).trimmed());
    // The "to" usually stands unmarked before the run: after "to" a marked "go" gives "to go".
    // Requiring a space before it keeps words such as "into" from matching.
    const QStringView before = QStringView(body).sliced(from, runStart - from).trimmed();
    if (before == u"to" || before.endsWith(u" to"))
        run.prepend(QLatin1String("to "));
    return firstWords(run, kMaxGlossWords);
}

} // namespace

Result<DictionaryEntry> TeiEntryParser::parse(int number, QStringView tei, DictionarySource source)
{
    DictionaryEntry entry;
    entry.number = number;

    DictTextBuilder body;
    DictTextBuilder orig;
    DictTextBuilder word;
    DictTextBuilder translit;
    DictTextBuilder pron;
    // These flags tell the first element of a kind, which fills its field, from later ones, which
    // are merged into the running text or dropped.
    bool haveWord = false;
    bool haveTranslit = false;
    bool havePron = false;
    QList<Span> emphasis;

    std::vector<Frame> stack;
    // The root frame sends text outside any special element to the body. End tags never pop it, so
    // stack.back() is valid throughout the loop.
    Frame root;
    root.dest = &body;
    stack.push_back(std::move(root));

    // Must run while the frame is still on the stack, because the parent is looked up as the one
    // below the top. With no destination in the parent, the reference text and the closing
    // parenthesis are both dropped.
    const auto closeFrame = [&](Frame &frame) {
        DictTextBuilder *parentDest = stack.size() > 1 ? stack[stack.size() - 2].dest : nullptr;
        if (frame.isRef && parentDest)
            parentDest->append(referenceText(frame.refText));
        if (frame.embeddedTranslit && parentDest)
            parentDest->append(u")");
        if (frame.emphasis && frame.dest == &body && body.size() > frame.emphasisStart)
            emphasis.append({frame.emphasisStart, body.size()});
    };

    MarkupTokenizer tokenizer(tei);
    for (auto token = tokenizer.next(); token.kind != Kind::End; token = tokenizer.next()) {
        // Refers into the vector, so it must not be used after the push_back below, which may move
        // the frames.
        Frame &top = stack.back();
        switch (token.kind) {
        case Kind::Text: {
            const QString text = MarkupTokenizer::decodeEntities(token.text);
            if (top.isRef)
                top.refText += text;
            else if (top.dest)
                top.dest->append(text, top.superscript);
            break;
        }
        case Kind::StartTag: {
            Frame frame;
            frame.name = token.name;
            frame.dest = top.dest;
            frame.superscript = top.superscript;
            const QStringView type = MarkupTokenizer::attribute(token.attributes, u"type");
            const QStringView rend = MarkupTokenizer::attribute(token.attributes, u"rend");
            if (token.name == u"orth") {
                if (type == u"writing") {
                    frame.dest = nullptr; // Greek in Beta Code, a duplicate
                } else if (type == u"trans") {
                    // The first transliteration fills the field. Later ones stay in the
                    // surrounding text as " (…)", with the closing half written by closeFrame().
                    if (!haveTranslit) {
                        haveTranslit = true;
                        frame.dest = &translit;
                    } else if (frame.dest) {
                        frame.dest->append(u" (");
                        frame.embeddedTranslit = true;
                    }
                } else if (!haveWord) {
                    haveWord = true;
                    frame.dest = &word;
                }
            } else if (token.name == u"pron") {
                // Only the first pronunciation is kept; the text of later ones is dropped.
                frame.dest = havePron ? nullptr : &pron;
                havePron = true;
            } else if (token.name == u"orig") {
                frame.dest = &orig;
            } else if (token.name == u"ref") {
                frame.isRef = true;
            } else if (token.name == u"hi") {
                // Emphasis is recorded for the body alone, since the offsets would mean nothing in
                // another builder.
                if (rend == u"super")
                    frame.superscript = true;
                else if (frame.dest == &body) {
                    frame.emphasis = true;
                    frame.emphasisStart = body.size();
                }
            }
            if (top.isRef) // nothing nests in a reference; keep its text whole
                frame.isRef = true;
            stack.push_back(std::move(frame));
            break;
        }
        case Kind::EndTag: {
            // Stops at index 0 so that the root is never matched; an end tag without an opener is
            // ignored.
            qsizetype match = qsizetype(stack.size()) - 1;
            while (match > 0 && stack[size_t(match)].name != token.name)
                --match;
            if (match <= 0)
                break;
            while (qsizetype(stack.size()) > match) {
                // Nested text is handed up raw and cleaned once, when the outermost reference
                // closes. A reference "H0" with "175" in an inner element is joined to "H0175" and
                // written as "H175", where cleaning piece by piece would miss the zero.
                if (stack.back().isRef && stack.size() > 1 && stack[stack.size() - 2].isRef) {
                    stack[stack.size() - 2].refText += stack.back().refText;
                } else {
                    closeFrame(stack.back());
                }
                stack.pop_back();
            }
            break;
        }
        case Kind::EmptyTag:
            // A line break separates words just as white space does.
            if (token.name == u"lb" && top.dest)
                top.dest->space();
            break;
        case Kind::Other:
        case Kind::End:
            break;
        }
    }

    entry.word = word.text().trimmed();
    entry.transliteration = translit.text().trimmed();
    entry.pronunciation = tidy(pron.text());
    // The start, separator and root offsets below, and the recorded emphasis spans, all index into
    // this string.
    const QString text = body.text();

    // Must come before the headword check, since such an entry has no headword and would be
    // refused. It counts as a success, which lets the dictionary keep the number and mark it
    // unused.
    if (!haveWord && text.trimmed().compare(QLatin1String("Not Used"), Qt::CaseInsensitive) == 0) {
        entry.unused = true;
        entry.language = source == DictionarySource::Greek ? QStringLiteral("G") : QStringLiteral("H");
        return entry;
    }
    if (entry.word.isEmpty())
        return Result<DictionaryEntry>::error(QStringLiteral("entry %1 has no headword").arg(number));

    // With no separator found, these defaults make the whole text the definition side and leave
    // the renderings empty.
    qsizetype start = 0;
    qsizetype separator = text.size();
    qsizetype renderingsStart = text.size();
    qsizetype definitionStart = 0;

    if (source == DictionarySource::Hebrew) {
        // Skips a number in front of the language note: for "H5 (Chaldee) …" start becomes 3. The
        // lookahead leaves "(Chaldee" in place for the language test.
        static const QRegularExpression strayNumber(QStringLiteral("^H[0-9]+ (?=\\(Chaldee)"));
        const QRegularExpressionMatch stray = strayNumber.match(text);
        if (stray.hasMatch())
            start = stray.capturedEnd();
        entry.language = QStringView(text).sliced(start).startsWith(u"(Chaldee") ? QStringLiteral("A") : QStringLiteral("H");

        // The dash must be followed by white space or the end, so a hyphen that begins a word is
        // not taken for the mark. "a root; father:- chief" gives separator 14 and renderingsStart
        // 17, hence root "a root", definition "father" and renderings "chief".
        static const QRegularExpression renderingsMark(QStringLiteral(":\\s*-(\\s|$)"));
        const QRegularExpressionMatch mark = renderingsMark.match(text, start);
        if (mark.hasMatch()) {
            separator = mark.capturedStart();
            renderingsStart = mark.capturedEnd();
        } else if (const qsizetype dash = text.lastIndexOf(QLatin1String(" - ")); dash >= start) {
            separator = dash;
            renderingsStart = dash + 3;
        }
        // The first clause is the derivation; "(Chaldee)" alone is only the
        // language, so the derivation runs on to the next clause.
        qsizetype rootEnd = derivationEnd(text, start, separator, false);
        if (rootEnd >= 0 && tidy(QStringView(text).sliced(start, rootEnd - start)) == u"(Chaldee)")
            rootEnd = derivationEnd(text, rootEnd + 1, separator, false);
        // Without any ';' everything before the renderings is derivation and the definition is
        // empty, so the gloss has to come from the renderings or the transliteration.
        if (rootEnd < 0)
            rootEnd = separator;
        entry.root = tidy(QStringView(text).sliced(start, rootEnd - start));
        // The limit matters when rootEnd equals the separator: one past it would make the later
        // slice negative.
        definitionStart = qMin(rootEnd + 1, separator);
    } else {
        entry.language = QStringLiteral("G");
        const qsizetype dashes = text.indexOf(QLatin1String("--"));
        if (dashes >= 0) {
            separator = dashes;
            renderingsStart = dashes + 2;
        }
        // The body may open with the punctuation that followed the headword.
        while (start < separator && isTrimChar(text[start]))
            ++start;
        definitionStart = start;
        // A marked origin supplies the root, so the body is not searched for one and remains
        // definition up to the separator.
        if (!tidy(orig.text()).isEmpty()) {
            entry.root = tidy(orig.text());
        } else {
            qsizetype rootEnd = derivationEnd(text, start, separator, true);
            if (rootEnd < 0) {
                // "a strengthened form of a primary ἴδος (sweat): perspiration"
                static const QRegularExpression colon(QStringLiteral(":(?![^()]*\\))(?=\\s*\\S)"));
                // Takes the first colon that is outside parentheses and has text behind it. The
                // match runs on a slice, so its position needs `start` added to become an offset
                // into the body.
                const QRegularExpressionMatch m = colon.match(QStringView(text).sliced(start, separator - start));
                if (m.hasMatch())
                    rootEnd = start + m.capturedStart();
            }
            // When neither a ';' nor a fitting colon is found, the root stays empty and the whole
            // stretch remains definition.
            if (rootEnd >= 0) {
                entry.root = tidy(QStringView(text).sliced(start, rootEnd - start));
                definitionStart = rootEnd + 1;
            }
        }
    }
    entry.definition = tidy(QStringView(text).sliced(definitionStart, separator - definitionStart));
    entry.renderings = tidy(QStringView(text).sliced(renderingsStart));
    // Longer rows of dashes leave some behind: "---word" is cut after two, and this loop removes
    // the third.
    while (entry.renderings.startsWith(u'-'))
        entry.renderings = tidy(QStringView(entry.renderings).sliced(1));

    // From the best source to the weakest: the marked words, the first usable clause of the
    // definition, the first rendering, and last the transliteration, which may itself be empty.
    entry.shortGloss = firstMarkedRun(text, emphasis, definitionStart, separator);
    if (entry.shortGloss.isEmpty())
        entry.shortGloss = shortGlossFrom(entry.definition);
    if (entry.shortGloss.isEmpty())
        entry.shortGloss = firstRendering(entry.renderings);
    if (entry.shortGloss.isEmpty())
        entry.shortGloss = entry.transliteration;
    // Reads the derivation, so an entry without a root gets no part of speech.
    entry.partOfSpeech = partOfSpeechFrom(entry.root);
    return entry;
}

QString TeiEntryParser::shortGlossFrom(QStringView definition)
{
    static const QStringList kQualifiers = {
        QStringLiteral("properly"),      QStringLiteral("literally"),    QStringLiteral("figuratively"),
        QStringLiteral("specifically"),  QStringLiteral("by implication"), QStringLiteral("by extension"),
        QStringLiteral("concretely"),    QStringLiteral("abstractly"),   QStringLiteral("causatively"),
        QStringLiteral("transitively"),  QStringLiteral("intransitively"), QStringLiteral("i.e."),
        QStringLiteral("that is"),       QStringLiteral("hence"),        QStringLiteral("also"),
        QStringLiteral("especially"),    QStringLiteral("usually"),      QStringLiteral("generally"),
        QStringLiteral("often"),         QStringLiteral("probably"),     QStringLiteral("perhaps"),
        QStringLiteral("apparently"),
    };
    // Asides go first so that a ';' or ',' inside one neither splits a clause nor cuts it short.
    const QString plain = withoutAsides(definition);
    for (const QStringView clause : QStringView(plain).split(u';')) {
        QString text = clause.trimmed().toString();
        bool stripped = true;
        // Qualifiers can be stacked in any order, so the list is tried again until a whole pass
        // removes nothing. "properly, literally a cutting: a wound" loses both words and is then
        // cut at the colon, leaving "a cutting".
        while (stripped) {
            stripped = false;
            for (const QString &qualifier : kQualifiers) {
                // The space or comma behind the qualifier keeps longer words that merely begin
                // with it intact; the size test makes reading that character valid.
                if (text.startsWith(qualifier, Qt::CaseInsensitive) && text.size() > qualifier.size()
                    && (text[qualifier.size()] == u' ' || text[qualifier.size()] == u',')) {
                    text = text.mid(qualifier.size() + 1).trimmed();
                    stripped = true;
                }
            }
        }
        // Cutting has to follow the stripping: done earlier, "properly, to cut" would be reduced
        // to "properly".
        static const QRegularExpression kCut(QStringLiteral("[,:]"));
        const qsizetype cut = text.indexOf(kCut);
        if (cut >= 0)
            text.truncate(cut);
        text = withoutTrailingStop(text);
        // Clauses that begin like this point elsewhere or describe usage. They are skipped for the
        // next one: "compare H1; a father" gives "a father".
        static const QStringList kNotASense = {QStringLiteral("compare"), QStringLiteral("see "),
                                               QStringLiteral("including "), QStringLiteral("which "),
                                               QStringLiteral("occurs "), QStringLiteral("used ")};
        if (!hasLetter(text) || std::any_of(kNotASense.cbegin(), kNotASense.cend(), [&](const QString &start) {
                return text.startsWith(start, Qt::CaseInsensitive);
            }))
            continue;
        return firstWords(text, kMaxGlossWords);
    }
    return QString();
}

QString TeiEntryParser::partOfSpeechFrom(QStringView root)
{
    // The only capturing group in both patterns, so captured(1) is the kind whichever one matches.
    // A new group placed before it would shift that number.
    static const QString kKinds = QStringLiteral("(verb|noun|adjective|adverb|preposition|conjunction|particle|interjection|pronoun|numeral|article)");
    // Allows any number of describing words before the kind, each followed by white space.
    static const QString kTraits = QStringLiteral("(?:(?:primary|primitive|prolonged|strengthened|contracted|reduplicated|relative|demonstrative|definite|personal|indefinite|interrogative|reflexive|enclitic|emphatic|inseparable|negative|disjunctive|adversative|causal)\\s+)*");
    // The word itself is named ("a primary verb", "adverb from …") or is a
    // form of one ("a prolonged form of a primary verb").
    static const QRegularExpression direct(QStringLiteral("^(?:(?:probably|perhaps|apparently)\\s+)?(?:(?:a|an|the)\\s+)?") + kTraits + kKinds + QStringLiteral("\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Up to two words may stand before "form" or "voice", and the base word must be called primary
    // or primitive: "a prolonged form of a primary verb" gives "Verb".
    static const QRegularExpression formOf(QStringLiteral("^(?:(?:a|an)\\s+)?(?:[a-z]+\\s+){0,2}(?:form|voice)\\s+of\\s+(?:a|an)\\s+(?:primary|primitive)\\s+") + kKinds + QStringLiteral("\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString text = root.trimmed().toString();
    // Both patterns are anchored at the start, so the nine characters of the language note have to
    // go first, along with the space or punctuation behind them.
    if (text.startsWith(QLatin1String("(Chaldee)")))
        text = tidy(QStringView(text).sliced(9));
    // The direct naming is tried first; the base word's kind is used only when the entry names
    // none of its own.
    for (const QRegularExpression *pattern : {&direct, &formOf}) {
        const QRegularExpressionMatch m = pattern->match(text);
        if (m.hasMatch()) {
            QString kind = m.captured(1).toLower();
            kind[0] = kind[0].toUpper();
            return kind;
        }
    }
    return QString();
}

} // namespace tessarine::swordconv
