// Verse text with its inline markup through every reader and cleaner of
// VerseMarkup.
//
// Invariants, each from the function's own contract:
// - processInlineFI: the spans, with each italic span put back between its
//   markers as written, give the stretch back character for character; no
//   span is empty and no italic span holds a line break;
// - parseVerse: study mode is reading mode plus LexiconTag spans, each " "
//   and a tag isLexiconTag() accepts; without braces and surrounding blanks,
//   reading mode shows exactly visibleText();
// - visibleText is searchResultRuns() joined (one is hand-written, the other
//   composed from the general pieces);
// - annotationSpans of cleanForAnnotation() joined is
//   cleanAnnotationForClipboard();
// - cleaners that promise trimming, collapsing or removal deliver it;
// - gloss splitting keeps only non-empty cleaned lines; dictionary pieces
//   give the text back.

#include "FuzzSupport.h"

#include "tessarine/text/VerseMarkup.h"

#include <QRegularExpression>

namespace vm = tessarine::VerseMarkup;
using Kind = vm::Span::Kind;

namespace {

bool isItalicMarker(QStringView s)
{
    return s.size() == 4 && s.compare(QLatin1String("<fi>"), Qt::CaseInsensitive) == 0;
}

bool hasLineBreak(const QString &s)
{
    for (QChar c : s)
        if (c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029))
            return true;
    return false;
}

QString joined(const QList<vm::Span> &spans)
{
    QString out;
    for (const vm::Span &span : spans)
        out += span.text;
    return out;
}

void checkInlineSpans(const QString &stretch)
{
    const QList<vm::Span> spans = vm::processInlineFI(stretch);
    qsizetype at = 0;
    for (const vm::Span &span : spans) {
        FUZZ_CHECK(!span.text.isEmpty());
        FUZZ_CHECK(span.kind != Kind::LexiconTag);
        if (span.kind == Kind::Italic) {
            FUZZ_CHECK(!hasLineBreak(span.text));
            FUZZ_CHECK(isItalicMarker(QStringView(stretch).mid(at, 4)));
            at += 4;
        }
        FUZZ_CHECK(QStringView(stretch).mid(at, span.text.size()) == span.text);
        at += span.text.size();
        if (span.kind == Kind::Italic) {
            FUZZ_CHECK(isItalicMarker(QStringView(stretch).mid(at, 4)));
            at += 4;
        }
    }
    FUZZ_CHECK(at == stretch.size());
}

void checkParseVerse(const QString &text)
{
    const QList<vm::Span> reading = vm::parseVerse(text, false);
    const QList<vm::Span> study = vm::parseVerse(text, true);
    QList<vm::Span> studyWithoutTags;
    for (const vm::Span &span : study) {
        FUZZ_CHECK(!span.text.isEmpty());
        if (span.kind == Kind::LexiconTag) {
            FUZZ_CHECK(vm::isLexiconTag(span.tag));
            FUZZ_CHECK(span.text == QLatin1Char(' ') + span.tag);
        } else {
            studyWithoutTags.append(span);
        }
    }
    for (const vm::Span &span : reading)
        FUZZ_CHECK(span.kind != Kind::LexiconTag);
    FUZZ_CHECK(studyWithoutTags == reading);

    if (!text.contains(u'{') && text == text.trimmed())
        FUZZ_CHECK(joined(reading) == vm::visibleText(text));
}

void checkCleaners(const QString &text)
{
    FUZZ_CHECK(vm::visibleText(text) == joined(vm::searchResultRuns(text)));

    const QString annotation = vm::cleanForAnnotation(text);
    FUZZ_CHECK(annotation == annotation.trimmed());
    FUZZ_CHECK(!annotation.contains(QLatin1String("--")));
    const QList<vm::Span> annotationSpans = vm::annotationSpans(annotation);
    for (const vm::Span &span : annotationSpans)
        FUZZ_CHECK(!span.text.isEmpty());
    FUZZ_CHECK(joined(annotationSpans) == vm::cleanAnnotationForClipboard(text));

    const QString copy = vm::cleanForCopy(text);
    FUZZ_CHECK(copy == copy.trimmed());
    FUZZ_CHECK(!copy.contains(QLatin1String("--")));

    const QString speech = vm::cleanForSpeech(text);
    FUZZ_CHECK(speech == speech.simplified());
    FUZZ_CHECK(!speech.contains(u'`') && !speech.contains(u'\''));

    (void)vm::cleanForPopupCopy(text);
}

void checkGloss(const QString &text)
{
    const vm::GlossLines gloss = vm::splitGloss(text);
    if (gloss.shortGloss.isEmpty())
        FUZZ_CHECK(gloss.longGloss.isEmpty());
    FUZZ_CHECK(!gloss.shortGloss.contains(u'\n'));
    FUZZ_CHECK(gloss.shortGloss == gloss.shortGloss.simplified());
    if (!gloss.longGloss.isEmpty())
        for (const QString &line : gloss.longGloss.split(u'\n'))
            FUZZ_CHECK(!line.isEmpty() && line == line.simplified());

    const vm::GlossLines dictionary = vm::splitDictionaryGloss(text);
    for (const QString &part : {dictionary.shortGloss, dictionary.longGloss}) {
        for (QChar c : {u'[', u']', u'{', u'}'})
            FUZZ_CHECK(!part.contains(c));
    }
    if (dictionary.shortGloss.isEmpty())
        FUZZ_CHECK(dictionary.longGloss.isEmpty());

    QString rebuilt;
    for (const vm::GlossPiece &piece : vm::dictionarySectionPieces(text)) {
        FUZZ_CHECK(!piece.text.isEmpty() && !piece.italic);
        rebuilt += piece.text;
    }
    FUZZ_CHECK(rebuilt == text);

    static const QRegularExpression reference(QStringLiteral("^[GHA]\\d+$"), QRegularExpression::CaseInsensitiveOption);
    for (const vm::GlossPiece &piece : vm::studyGlossPieces(text)) {
        FUZZ_CHECK(!piece.text.isEmpty());
        if (piece.isReference)
            FUZZ_CHECK(reference.match(piece.text).hasMatch() && !piece.italic);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Verses are short; long inputs only slow the search down.
    if (size > 4096)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    checkInlineSpans(text);
    checkParseVerse(text);
    checkCleaners(text);
    checkGloss(text);
    return 0;
}
