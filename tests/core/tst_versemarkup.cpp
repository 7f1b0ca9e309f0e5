/*
 * Pins down the verse and gloss markup functions in two ways. Tables pair an input with the exact
 * spans or string it must give, and regular expression twins of visibleText, processInlineFI,
 * cleanForCopy and cleanGlossLine run beside them on hand-picked or generated text, visibleText
 * also on the built Bible asset. The order of steps inside a twin is part of the rule, since
 * taking out a tag can create a new dash or marker pair. Small builders make the expected values
 * and PrintTo overloads make failures readable. The tests share only constants, so they do not
 * depend on running in sequence.
 */
#include "tessarine/text/VerseMarkup.h"

#include "TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <ostream>
#include <random>

// GoogleTest finds PrintTo by argument-dependent lookup, so each overload has to live in the
// namespace of its type: this one in the global namespace, those for Span and GlossPiece in
// tessarine::VerseMarkup. If moved elsewhere, failures would fall back to GoogleTest's generic
// printing.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace tessarine::VerseMarkup {

void PrintTo(const Span &span, std::ostream *os)
{
    // A kind that is neither Plain nor Italic prints as Tag, so a new enumerator would show up
    // under that label until it gets its own branch here.
    const char *kind = span.kind == Span::Kind::Plain ? "Plain" : span.kind == Span::Kind::Italic ? "Italic" : "Tag";
    *os << kind << "(\"" << span.text.toStdString() << "\"";
    if (!span.tag.isEmpty())
        *os << ", tag \"" << span.tag.toStdString() << "\"";
    *os << ")";
}

// The reference flag is tested before the italic one, so a piece with both set prints as Ref and
// its italics do not show in the message.
void PrintTo(const GlossPiece &piece, std::ostream *os)
{
    *os << (piece.isReference ? "Ref" : piece.italic ? "Italic" : "Plain") << "(\"" << piece.text.toStdString()
        << "\")";
}

} // namespace tessarine::VerseMarkup

namespace {

using namespace tessarine::VerseMarkup;

// Built from the code point so that the regular expression twins and the gloss table use one
// definition of the dash that replaces two hyphens.
const QString kDash = QString(QChar(0x2014));

Span plain(const QString &text) { return {Span::Kind::Plain, text, {}}; }
Span italic(const QString &text) { return {Span::Kind::Italic, text, {}}; }
// A lexicon span carries its content twice: tag("H7225") has the text " H7225", with a leading
// space to set it off from the word before, and the tag "H7225" without it. Both must match for
// the spans to compare equal.
Span tag(const QString &content) { return {Span::Kind::LexiconTag, QLatin1Char(' ') + content, content}; }

GlossPiece text(const QString &t) { return {t, false, false}; }
GlossPiece italicText(const QString &t) { return {t, false, true}; }
GlossPiece ref(const QString &t) { return {t, true, false}; }

// ---------------------------------------------------------------------------

TEST(LexiconTagTest, AcceptsOnlyLetterAndDigits)
{
    struct Case { QString content; bool expected; };
    // The whole string must be one letter followed by at least one digit. H, G and A pass in these
    // rows while X does not, and no padding is tolerated. The "H1\n" row matters because a regular
    // expression ending in $ would accept a final line break.
    const Case cases[] = {
        {"H7225", true}, {"g26", true}, {"A1", true}, {"h0001", true},
        {"(H8804)", false}, {"H7225 ", false}, {" H7225", false}, {"H", false}, {"", false},
        {"X12", false}, {"HH12", false}, {"H12a", false}, {"H1\n", false},
        {QStringLiteral("H\u0661\u0662"), false}, // Arabic-Indic digits are not digits here
    };
    // EXPECT_EQ does not stop the loop, so one run reports each failing row; the streamed input
    // tells which row it was.
    for (const Case &c : cases)
        EXPECT_EQ(isLexiconTag(c.content), c.expected) << c.content.toStdString();
}

// ---------------------------------------------------------------------------

struct VerseCase
{
    // Becomes the suffix of the generated test name, so it must be unique within the table and
    // hold only letters and digits, as GoogleTest requires.
    const char *name;
    QString text;
    // Passed as the second argument of parseVerse: true puts lexicon tags among the spans, false
    // leaves them out. Either way a tag still divides the text around it.
    bool study;
    QList<Span> expected;
};

// Prints the short name only; without this overload GoogleTest would describe the parameter by
// dumping the bytes of the struct.
void PrintTo(const VerseCase &c, std::ostream *os) { *os << c.name; }

class ParseVerseTest : public ::testing::TestWithParam<VerseCase> {};

TEST_P(ParseVerseTest, Spans)
{
    const VerseCase &c = GetParam();
    EXPECT_EQ(parseVerse(c.text, c.study), c.expected);
}

// Holds three lexicon tags and one group, {(H8804)}, that fails isLexiconTag. That group must
// vanish in study mode too, which is why GenesisStudy expects nothing between H1254 and " the
// heaven".
const QString kGenesis = QStringLiteral("In the beginning{H7225} God{H430} created{H1254}{(H8804)} the heaven");

// A tag runs from an opening brace to the next closing one and needs content: "a{{H1}b" has the
// tag content "{H1", which is no lexicon tag, so only "a" and "b" remain, while "a{}b" stays
// literal. Italics are paired inside each stretch between tags, so a tag within a pair leaves both
// markers as text. In "<fi>was</fi> and <fi>x" the opening marker pairs with the later <fi>, and
// the slash marker between them is ordinary text. Plain spans on either side of a removed tag are
// not merged.
INSTANTIATE_TEST_SUITE_P(
    Grammar, ParseVerseTest,
    ::testing::Values(
        VerseCase{"GenesisReading", kGenesis, false,
                  {plain("In the beginning"), plain(" God"), plain(" created"), plain(" the heaven")}},
        VerseCase{"GenesisStudy", kGenesis, true,
                  {plain("In the beginning"), tag("H7225"), plain(" God"), tag("H430"), plain(" created"),
                   tag("H1254"), plain(" the heaven")}},
        VerseCase{"NoMarkupReading", "And God saw the light.", false, {plain("And God saw the light.")}},
        VerseCase{"NoMarkupStudy", "And God saw the light.", true, {plain("And God saw the light.")}},
        VerseCase{"EmptyText", "", true, {}},
        VerseCase{"EmptyBracesLiteral", "a{}b", true, {plain("a{}b")}},
        VerseCase{"UnclosedBraceLiteral", "a{H12 b", true, {plain("a{H12 b")}},
        VerseCase{"EmptyBracesThenTag", "{}x{H1}", true, {plain("{}x"), tag("H1")}},
        VerseCase{"TagContentMayHoldBrace", "a{{H1}b", true, {plain("a"), plain("b")}},
        VerseCase{"OtherTagsNeverShow", "a{H7225 }b{H}c{(H8804)}d", true,
                  {plain("a"), plain("b"), plain("c"), plain("d")}},
        VerseCase{"TagContentAsWritten", "love{g26}", true, {plain("love"), tag("g26")}},
        VerseCase{"ItalicUpperLower", "it <FI>was<Fi> good", false, {plain("it "), italic("was"), plain(" good")}},
        VerseCase{"ItalicSameCaseBoth", "<fi>was<fi>", false, {italic("was")}},
        VerseCase{"ItalicMixedCase", "<Fi>was<fI>", false, {italic("was")}},
        VerseCase{"SlashCloseLiteral", "<fi>was</fi> good", false, {plain("<fi>was</fi> good")}},
        VerseCase{"SlashCloseThenMarker", "<fi>was</fi> and <fi>x", false,
                  {italic("was</fi> and "), plain("x")}},
        VerseCase{"TagSplitsPairReading", "<FI>the {H853}word<Fi>", false, {plain("<FI>the "), plain("word<Fi>")}},
        VerseCase{"TagSplitsPairStudy", "<FI>the {H853}word<Fi>", true,
                  {plain("<FI>the "), tag("H853"), plain("word<Fi>")}},
        VerseCase{"ItalicsInEachStretch", "<FI>In<Fi> the{H1} <fi>be<fi>{H2}", true,
                  {italic("In"), plain(" the"), tag("H1"), plain(" "), italic("be"), tag("H2")}},
        VerseCase{"DoubleHyphen", "a--b", false, {plain(QStringLiteral("a\u2014b"))}},
        VerseCase{"TripleHyphen", "a---b", false, {plain(QStringLiteral("a\u2014-b"))}},
        // Dashes are replaced before tags are taken out, so a tag between two
        // hyphens keeps them apart.
        VerseCase{"HyphensAroundTag", "a-{H1}-b", false, {plain("a-"), plain("-b")}},
        VerseCase{"HyphenInsideTag", "a{H--1}b", true, {plain("a"), plain("b")}},
        VerseCase{"ItalicAcrossLineBreakLiteral", "<FI>a\nb<Fi>", false, {plain("<FI>a\nb<Fi>")}},
        VerseCase{"ItalicAfterLineBreak", "<FI>a\nb<Fi>c<fi>", false, {plain("<FI>a\nb"), italic("c")}},
        VerseCase{"OtherBracketsAsWritten", "[note] <b>x</b> <J>y</J>", true, {plain("[note] <b>x</b> <J>y</J>")}}),
    [](const ::testing::TestParamInfo<VerseCase> &param) { return std::string(param.param.name); });

// ---------------------------------------------------------------------------

TEST(ProcessInlineFITest, ShortestMatchOnOneLine)
{
    struct Case { QString stretch; QList<Span> expected; };
    // Matching goes left to right and takes the nearest closing marker that leaves at least one
    // character inside. In "<fi><fi><fi>" the second marker would enclose nothing, so the third
    // closes the pair and the second becomes the italic text. Where two pairs touch, no empty
    // plain span may appear between them.
    const Case cases[] = {
        {"", {}},
        {"<fi><fi>", {plain("<fi><fi>")}},                 // at least one enclosed character
        {"<fi><fi><fi>", {italic("<fi>")}},
        {"<fi>a<fi>b<fi>c<fi>", {italic("a"), plain("b"), italic("c")}},
        {"<fi>a<fi><fi>b<fi>", {italic("a"), italic("b")}},
        {"<fi>a\r<fi>", {plain("<fi>a\r<fi>")}},
        {QStringLiteral("<fi>a\u2028b<fi>"), {plain(QStringLiteral("<fi>a\u2028b<fi>"))}},
        {QStringLiteral("<fi>a\u00a0b<fi>"), {italic(QStringLiteral("a\u00a0b"))}}, // not a line break
        {"<fi>\n<fi>x<fi>", {plain("<fi>\n"), italic("x")}},
        {"< fi>a<fi>", {plain("< fi>a<fi>")}},
        {"<fi>a", {plain("<fi>a")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(processInlineFI(c.stretch), c.expected) << c.stretch.toStdString();
}

// ---------------------------------------------------------------------------

struct CleanCase
{
    const char *function;
    // The cleaners share this signature, which lets one table run them all. A cleaner needing an
    // extra argument would need a wrapper here.
    QString (*clean)(const QString &);
    QString input;
    QString expected;
};

TEST(CleaningTest, EachUseCleansByItsOwnRule)
{
    // The uses differ on purpose, so a change to one must not be carried over to the others
    // unchecked. Copy drops a slash-closed span with its words, while pop-up and clipboard copy
    // drop just the markers. Speech also removes "{}", apostrophes and backticks and collapses
    // white space, so "God's {H430}`word`" is read as "Gods word"; pop-up copy and annotation keep
    // "{}".
    const CleanCase cases[] = {
        // Copy of selected verses.
        {"copy", cleanForCopy, "  In the beginning{H7225} God{H430}{(H8804)} -- created ", "In the beginning God \u2014 created"},
        {"copy", cleanForCopy, "it <FI>was<Fi> good", "it was good"},
        {"copy", cleanForCopy, "God <Fi>said</Fi> so", "God  so"},        // slash-closed span goes with its words
        {"copy", cleanForCopy, "a <fi>b</fi> c <FI>d</FI>", "a  c"},
        {"copy", cleanForCopy, "x</fi> y", "x</fi> y"},                   // a lone slash marker is kept
        {"copy", cleanForCopy, "<Fi>a\nb</Fi>", "a\nb</Fi>"},             // no span across a line break
        {"copy", cleanForCopy, "<FI>the {H853}word<Fi>", "the word"},
        {"copy", cleanForCopy, "a---b", "a\u2014-b"},
        // Verse pop-up copy: trimmed before the markers go.
        {"popup", cleanForPopupCopy, " God{H430} -- <FI>good</fi> ", "God \u2014 good"},
        {"popup", cleanForPopupCopy, "<Fi> word", " word"},
        {"popup", cleanForPopupCopy, "a{}b<fI>c<Fi>", "a{}bc"},
        {"popup", cleanForPopupCopy, "a</ fi>b", "a</ fi>b"},
        // Speech.
        {"speech", cleanForSpeech, "", ""},
        {"speech", cleanForSpeech, "God's {H430}`word`  <fi>was<FI>\n\tgood ", "Gods word was good"},
        {"speech", cleanForSpeech, "a{}b", "ab"},
        {"speech", cleanForSpeech, "a{x{H1}y}b", "a{xy}b"},            // nested groups: only the inner one
        {"speech", cleanForSpeech, "a </fi> b", "a </fi> b"},
        {"speech", cleanForSpeech, "   ", ""},
        {"speech", cleanForSpeech, "a--b", "a--b"},                    // speech leaves hyphens alone
        // Annotation: italic markers stay for the italic rendering.
        {"annotation", cleanForAnnotation, "  In{H1} the -- end <FI>x<Fi> ", "In the \u2014 end <FI>x<Fi>"},
        {"annotation", cleanForAnnotation, "{}", "{}"},
        {"clipboard", cleanAnnotationForClipboard, " <FI>x</fi>{H1} y<fi> -- z ", "x y \u2014 z"},
        {"clipboard", cleanAnnotationForClipboard, "<F I>x", "<F I>x"},
    };
    for (const CleanCase &c : cases)
        EXPECT_EQ(c.clean(c.input), c.expected) << c.function << ": " << c.input.toStdString();
}

TEST(AnnotationSpansTest, EveryMarkerSwitchesItalics)
{
    struct Case { QString text; QList<Span> expected; };
    // Italics start off and flip at each marker, with or without a slash, so "a</fi>b" turns them
    // on for "b". Two markers in a row flip back with no text between them, and no empty span is
    // produced: "<fi></FI>x" is just plain "x".
    const Case cases[] = {
        {"", {}},
        {"plain", {plain("plain")}},
        {"a<fi>b</fi>c<FI>d", {plain("a"), italic("b"), plain("c"), italic("d")}},
        {"<fi>b<fi>c", {italic("b"), plain("c")}},
        {"<fi></FI>x", {plain("x")}},
        {"a</fi>b", {plain("a"), italic("b")}},
        {"a< /fi>b", {plain("a< /fi>b")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(annotationSpans(c.text), c.expected) << c.text.toStdString();
}

TEST(SearchResultRunsTest, TagsGoFirstSoPairsJoin)
{
    struct Case { QString text; QList<Span> expected; };
    // Tags are removed from the whole text before anything else is looked at, so pieces on both
    // sides can join: "<F{H1}I>x<Fi>" gains a marker and gives italic "x", and "a-{H1}-b" gains a
    // dash. parseVerse keeps those same hyphens apart. Outer white space goes before the runs are
    // cut.
    const Case cases[] = {
        {"", {}},
        {"  {H1}<FI>the {H853}word<Fi> -- x  ", {italic("the word"), plain(QStringLiteral(" \u2014 x"))}},
        {"a-{H1}-b", {plain(QStringLiteral("a\u2014b"))}},
        {"<F{H1}I>x<Fi>", {italic("x")}},
        {" {H1} <fi>x</fi> ", {plain("<fi>x</fi>")}},
        {"<fi>a\nb<fi>", {plain("<fi>a\nb<fi>")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(searchResultRuns(c.text), c.expected) << c.text.toStdString();
}

// ---------------------------------------------------------------------------
// visibleText against the rules written as regular expressions.

QString referenceVisibleText(const QString &input)
{
    // The content may be anything but a closing brace, line breaks included, so "{\n}" is a tag.
    // The plus sign is what leaves "{}" alone.
    static const QRegularExpression tagRe(QStringLiteral("\\{([^}]+)\\}"));
    // The class names the line separators one by one, so U+2028 and U+2029 stop a pair just as \n
    // and \r do. The lazy +? picks the nearest closing marker but still demands one enclosed
    // character.
    static const QRegularExpression italicRe(QStringLiteral("<FI>([^\\n\\r\\x{2028}\\x{2029}]+?)<Fi>"),
                                             QRegularExpression::CaseInsensitiveOption);
    // The order of the four steps decides the result. Tags go first, so "a-{H1}-b" becomes "a--b"
    // and then gets a dash. Trimming precedes marker removal, so "  <fi> padded <fi>  " ends as "
    // padded " with its inner spaces kept.
    QString t = input;
    t.remove(tagRe);
    t = t.trimmed();
    t.replace(QStringLiteral("--"), kDash);
    t.replace(italicRe, QStringLiteral("\\1"));
    return t;
}

// Works on the stretch as given: it neither removes tags nor trims nor replaces hyphens, because
// processInlineFI is expected to do none of these.
QList<Span> referenceInlineSpans(const QString &stretch)
{
    static const QRegularExpression italicRe(QStringLiteral("<FI>([^\\n\\r\\x{2028}\\x{2029}]+?)<Fi>"),
                                             QRegularExpression::CaseInsensitiveOption);
    QList<Span> spans;
    // End of the last match; all text before it has already been put into spans. For
    // "<fi>a<fi>b<fi>c<fi>" it moves from 0 to 9, the gap from 9 to 10 gives plain "b", and it
    // finishes at 19, the full length, so no tail is added.
    qsizetype cursor = 0;
    auto it = italicRe.globalMatch(stretch);
    while (it.hasNext()) {
        const auto m = it.next();
        // Without this test a match at the very start, or two touching pairs, would add an empty
        // plain span and break the comparison.
        if (m.capturedStart() > cursor)
            spans.append(plain(stretch.mid(cursor, m.capturedStart() - cursor)));
        spans.append(italic(m.captured(1)));
        cursor = m.capturedEnd();
    }
    // Adds what follows the last pair, or the whole stretch if nothing matched. An empty stretch
    // gives an empty list.
    if (cursor < stretch.size())
        spans.append(plain(stretch.mid(cursor)));
    return spans;
}

// Drops the kind of each span so that a span list can be compared with a plain string.
QString joined(const QList<Span> &spans)
{
    QString out;
    for (const Span &s : spans)
        out += s.text;
    return out;
}

// Each entry aims at a boundary between rules, such as a tag that splits a marker or hyphens left
// next to each other. The one with U+00A0 and U+3000 checks trimming: once its tag is gone only
// those two spaces are left, and trimmed() removes both.
const QStringList kTrickyInputs = {
    "",
    "   ",
    "plain text",
    "In the beginning{H7225} God{H430} created{H1254}{(H8804)} the heaven",
    "  {H1}  ",
    "{}",
    "{}{}x{}",
    "{H12",
    "}H12{",
    "{{H1}}",
    "a{b{c}d}e",
    "{\n}",
    "a-{H1}-b",
    "a---b",
    "----",
    "-{}-",
    "<FI>the {H853}word<Fi>",
    "<F{H1}I>x<Fi>",
    "<fi>was</fi>",
    "<fi>was</fi> and <fi> more",
    "<fi><fi>",
    "<fi><fi><fi>",
    "<fi><fi><fi><fi>",
    "<FI>a\nb<Fi>c<fi>",
    "<fi>\r<fi>x<fi>",
    QStringLiteral("<fi>a\u2028b<fi>c<fi>"),
    QStringLiteral("<fi>a\u2029<fi>"),
    "  <fi> padded <fi>  ",
    "{H1} <fi>x<fi> {H2}",
    "<fi--x<fi>",
    "<fi>--<fi>",
    "<<fi>>x<<fi>>",
    "<f<fi>i>",
    QStringLiteral("\u00a0{H1}\u3000"),
    QStringLiteral("caf\u00e9 <FI>na\u00efve<Fi> \U0001F600"),
};

// 30,000 joins of up to 14 random pieces, the same for a given seed.
QStringList generatedInputs(const QStringList &pieces, unsigned seed)
{
    // The engine's numbers are fixed by the C++ standard but the distributions are not, so the
    // inputs repeat from run to run with one standard library and may differ with another.
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> lengthDist(0, 14);
    // Both bounds are inclusive, hence the minus one. The list of pieces must not be empty, or the
    // range would be invalid.
    std::uniform_int_distribution<int> pieceDist(0, int(pieces.size()) - 1);
    QStringList inputs;
    for (int i = 0; i < 30000; ++i) {
        QString input;
        // The length is drawn once, when the loop starts. A draw of 0 skips the body and yields an
        // empty input, so that case is covered too.
        for (int n = lengthDist(rng); n > 0; --n)
            input += pieces.at(pieceDist(rng));
        inputs.append(input);
    }
    return inputs;
}

TEST(VisibleTextTest, MatchesRegularExpressionsOnTrickyInputs)
{
    for (const QString &input : kTrickyInputs) {
        EXPECT_EQ(visibleText(input), referenceVisibleText(input)) << input.toStdString();
        // searchResultRuns must show the same characters as visibleText and only add the split
        // into spans, so its joined text is held to the same twin.
        EXPECT_EQ(joined(searchResultRuns(input)), referenceVisibleText(input)) << input.toStdString();
        EXPECT_EQ(processInlineFI(input), referenceInlineSpans(input)) << input.toStdString();
    }
}

TEST(VisibleTextTest, MatchesRegularExpressionsOnGeneratedInputs)
{
    // Pieces chosen so that random joins make and break tags, pairs, dashes
    // and padding in every combination.
    const QStringList pieces = {"{", "}", "{H1}", "{}", "<fi>", "<FI>", "<Fi>", "</fi>", "<f", "i>", "<",
                                "-", "--", " ", "\n", "\r", "\t", QStringLiteral("\u2028"), "a", "H12",
                                QStringLiteral("\u00e9")};
    // Counts differing results, not inputs. The limit is tested before each input and one input
    // can add two, so up to 11 failures may be printed before the loop ends.
    int mismatches = 0;
    for (const QString &input : generatedInputs(pieces, 20240611)) {
        if (mismatches >= 10)
            break;
        const QString expected = referenceVisibleText(input);
        const QString actual = visibleText(input);
        if (actual != expected) {
            ++mismatches;
            ADD_FAILURE() << "input " << input.toStdString() << "\n  visibleText " << actual.toStdString()
                          << "\n  expected    " << expected.toStdString();
        }
        // Runs on the raw input, so braces and tags are ordinary characters here and may end up
        // inside an italic span.
        if (processInlineFI(input) != referenceInlineSpans(input)) {
            ++mismatches;
            ADD_FAILURE() << "processInlineFI differs for " << input.toStdString();
        }
    }
}

// Every "text" of a verse object, whichever of the two document shapes the
// asset uses.
void collectVerseTexts(const QJsonValue &value, QStringList &out)
{
    // Walks the JSON tree depth first. Strings, numbers and nulls match neither branch and end the
    // recursion, so the caller need not know how deeply the verses are nested.
    if (value.isArray()) {
        for (const QJsonValue &v : value.toArray())
            collectVerseTexts(v, out);
    } else if (value.isObject()) {
        const QJsonObject o = value.toObject();
        // Both conditions are needed: an object that has "text" but no "verse" is not a verse, and
        // a "text" that is not a string is passed over.
        if (o.contains(QStringLiteral("verse")) && o.value(QStringLiteral("text")).isString())
            out.append(o.value(QStringLiteral("text")).toString());
        // The members are searched even when the object was itself a verse, so verses nested below
        // it are collected after it.
        for (auto it = o.begin(); it != o.end(); ++it)
            collectVerseTexts(it.value(), out);
    }
}

TEST(VisibleTextTest, MatchesRegularExpressionsOnEveryShippedVerse)
{
    const QString path = tessarine::testing::buildAssetsDir() + QStringLiteral("/bible/kjv_strongs.json");
    QFile file(path);
    // The asset is produced by the build, so if it cannot be opened the test is skipped instead of
    // failing. GTEST_SKIP also returns from the test here.
    if (!file.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "generated asset not built yet: " << path.toStdString();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    QStringList verses;
    collectVerseTexts(doc.object(), verses);
    // Keeps the comparison from passing on nothing. If the root were not an object, or the keys
    // were renamed, the list would come out short and the loop below would prove little.
    ASSERT_GT(verses.size(), 30000);

    int mismatches = 0;
    for (const QString &verse : verses) {
        // The counter is raised only when the texts differ, because && evaluates its right side
        // last. The first five differences are printed; later ones still count towards the total
        // checked after the loop.
        if (visibleText(verse) != referenceVisibleText(verse) && ++mismatches <= 5)
            ADD_FAILURE() << verse.toStdString();
    }
    EXPECT_EQ(mismatches, 0) << "of " << verses.size() << " verses";

}

// ---------------------------------------------------------------------------

TEST(GlossTest, CleanGlossLine)
{
    struct Case { QString line; QString expected; };
    // Groups in braces go first, then those in square brackets, and white space is collapsed last.
    // Thus "a [b {c} d] e" becomes "a [b  d] e", then "a  e", then "a e". Empty groups go as well,
    // unlike "{}" in verse text, and a line break that blocks a match ends up as a single space.
    const Case cases[] = {
        {"  brotherly   love,\tsee {x} G5360 ", "brotherly love, see G5360"},
        {"[note]", ""},
        {"a [b] c [d] e", "a c e"},                   // shortest match
        {"a {b} c {d} e", "a c e"},
        {"a{}b[]c", "abc"},
        {"a {b\rc} d", "a {b c} d"},                 // no match across a line break
        {"a [b {c] d}", "a [b"},                    // braces first: "{c] d}" goes, leaving "[" unclosed
        {"a [b {c} d] e", "a e"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cleanGlossLine(c.line), c.expected) << c.line.toStdString();
}

// The copy and gloss rules as the regular expressions they were first
// written as; the scans that replaced them must agree on every input.
QString referenceCleanForCopy(const QString &text)
{
    static const QRegularExpression tagRe(QStringLiteral("\\{([^}]+)\\}"));
    // The longer alternative has to come first. At each marker it looks for a slash marker on the
    // same line and takes everything up to it, other opening markers included, so
    // "x<fi>a<fi>b</fi>y" gives "xy". With the order reversed, only the bare markers would go and
    // "xab</fi>y" would remain.
    static const QRegularExpression italicRe(QStringLiteral("<Fi>[^\\n\\r\\x{2028}\\x{2029}]*?</Fi>|<Fi>"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString t = text;
    t.remove(tagRe);
    // Markers go before the hyphens are replaced, so "-<fi>-" turns into a dash here, whereas
    // visibleText replaces hyphens while the markers are still in place. Trimming comes last and
    // also takes the spaces that the removed spans leave at the ends.
    t.remove(italicRe);
    t.replace(QStringLiteral("--"), kDash);
    return t.trimmed();
}

QString referenceCleanGlossLine(const QString &line)
{
    // The star lets "{}" match, and the class forbids line breaks inside the braces; the tag
    // pattern for verse text does the opposite on both counts.
    static const QRegularExpression braceRe(QStringLiteral("\\{[^\\n\\r\\x{2028}\\x{2029}]*?\\}"));
    static const QRegularExpression bracketRe(QStringLiteral("\\[[^\\n\\r\\x{2028}\\x{2029}]*?\\]"));
    QString t = line;
    t.remove(braceRe);
    t.remove(bracketRe);
    return t.simplified();
}

TEST(CleaningTest, ScansAgreeWithTheRegularExpressionsOnGeneratedInputs)
{
    // Square brackets and slash markers in both cases are in this set because the two functions
    // under test treat them specially.
    const QStringList pieces = {"{", "}", "[", "]", "{H1}", "<fi>", "<FI>", "<Fi>", "</fi>", "</FI>", "<f",
                                "i>", "<", "/", "--", " ", "\n", "\r", QStringLiteral("\u2029"), "a"};
    int mismatches = 0;
    for (const QString &input : generatedInputs(pieces, 20251215)) {
        if (mismatches >= 10)
            break;
        if (cleanForCopy(input) != referenceCleanForCopy(input)) {
            ++mismatches;
            ADD_FAILURE() << "cleanForCopy differs for " << input.toStdString();
        }
        if (cleanGlossLine(input) != referenceCleanGlossLine(input)) {
            ++mismatches;
            ADD_FAILURE() << "cleanGlossLine differs for " << input.toStdString();
        }
    }
}

TEST(CleaningTest, CraftedRunsOfMarkersComeOutRight)
{
    // The shapes that made the first rules try every opening against the
    // rest of the line: many openings, one closing far away or none.
    const QString markers = QStringLiteral("<fi>").repeated(50000);
    const QString closedAtEnd = markers + QStringLiteral("</fi> end");
    const QString braces = QString(50000, u'{');
    const QString brackets = QString(50000, u'[') + QStringLiteral("]x");

    // With no slash marker to reach, the 50,000 markers are removed one by one. In the next case
    // the first marker reaches the one at the end and everything up to it goes in a single span,
    // leaving " end" to be trimmed.
    EXPECT_EQ(cleanForCopy(markers), QString());
    EXPECT_EQ(cleanForCopy(closedAtEnd), QStringLiteral("end"));
    // The line break keeps each opening from reaching the slash marker, so the openings go alone
    // and "x</fi>" survives.
    EXPECT_EQ(cleanForCopy(markers + u'\n' + QStringLiteral("x</fi>")), QStringLiteral("x</fi>"));
    // The space stays because pop-up copy trims before it removes the markers, when the space is
    // still in the middle of the text.
    EXPECT_EQ(cleanForPopupCopy(closedAtEnd), QStringLiteral(" end"));
    EXPECT_EQ(cleanForSpeech(closedAtEnd), QStringLiteral("</fi> end"));
    EXPECT_EQ(cleanForAnnotation(markers), markers);
    EXPECT_EQ(cleanAnnotationForClipboard(closedAtEnd), QStringLiteral(" end"));
    // Pairs enclose the marker between them: three markers leave one.
    EXPECT_EQ(visibleText(markers), QStringLiteral("<fi>").repeated(50000 / 3 + 50000 % 3));
    // The markers switch italics 50,000 times around no text, so no span is produced.
    EXPECT_EQ(annotationSpans(markers), QList<Span>());
    EXPECT_EQ(cleanGlossLine(braces), braces);
    EXPECT_EQ(cleanGlossLine(brackets), QStringLiteral("x"));
    // The first brace takes all the others up to the closing one, then "[a]" goes in the second
    // pass. In the next case \r stands before the closing brace, so nothing matches and \r merely
    // becomes a space.
    EXPECT_EQ(cleanGlossLine(braces + QStringLiteral("}[a]b")), QStringLiteral("b"));
    EXPECT_EQ(cleanGlossLine(braces + QStringLiteral("\r}")), braces + QStringLiteral(" }"));
}

TEST(GlossTest, SplitGloss)
{
    struct Case { QString gloss; QString shortGloss; QString longGloss; };
    // Lines are cleaned first and those left empty are dropped; the first survivor is the short
    // gloss and the rest, joined by line breaks, form the long one. In the fourth row " [x] "
    // cleans to nothing, so "first" becomes the short gloss.
    const Case cases[] = {
        {"love\nbrotherly love, see G5360\n[note]", "love", "brotherly love, see G5360"},
        {"", "", ""},
        {"one line", "one line", ""},
        {"\n [x] \nfirst\n\nsecond\nthird", "first", "second\nthird"},
        {"{a}\n[b]", "", ""},
    };
    for (const Case &c : cases) {
        const GlossLines lines = splitGloss(c.gloss);
        EXPECT_EQ(lines.shortGloss, c.shortGloss) << c.gloss.toStdString();
        EXPECT_EQ(lines.longGloss, c.longGloss) << c.gloss.toStdString();
    }
}

TEST(GlossTest, SplitDictionaryGloss)
{
    struct Case { QString gloss; QString shortGloss; QString longGloss; };
    // Here brackets and braces lose their marks but keep their words, so "[brotherly] {love}"
    // gives "brotherly love", where splitGloss would drop the line. A line of marks alone, such as
    // "[]{}", counts as empty and lets the next line become the short gloss.
    const Case cases[] = {
        {"love\r\n[brotherly] {love}\n  \nsee G5360", "love", "brotherly love\nsee G5360"},
        {"single", "single", ""},
        {"[]{}\nonly", "only", ""},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        const GlossLines lines = splitDictionaryGloss(c.gloss);
        EXPECT_EQ(lines.shortGloss, c.shortGloss) << c.gloss.toStdString();
        EXPECT_EQ(lines.longGloss, c.longGloss) << c.gloss.toStdString();
    }
}

TEST(GlossTest, StudyGlossPieces)
{
    struct Case { QString text; QList<GlossPiece> expected; };
    // A code must not touch an ASCII letter, digit or underscore on either side, which rules out
    // "G12a", "H34_" and "5H6". The accented letter before "G7" does not count as a word
    // character, so that code is found. Double hyphens and italic pairs are also converted here.
    const Case cases[] = {
        {"brotherly love, see G5360", {text("brotherly love, see "), ref("G5360")}},
        {"h430 and a1--g26.", {ref("h430"), text(" and "), ref("a1"), text(kDash), ref("g26"), text(".")}},
        {"G12a H34_ 5H6 xG7", {text("G12a H34_ 5H6 xG7")}},   // word-bounded only
        {QStringLiteral("\u00e9G7"), {text(QStringLiteral("\u00e9")), ref("G7")}},
        {"<fi>from<fi> H1", {italicText("from"), text(" "), ref("H1")}},
        {"X1 G", {text("X1 G")}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(studyGlossPieces(c.text), c.expected) << c.text.toStdString();
}

TEST(GlossTest, DictionarySectionPieces)
{
    struct Case { QString text; QList<GlossPiece> expected; };
    // Codes are found inside words as well, and digits beyond the fourth are left as text, so
    // "h12345" splits into "h1234" and "5". Hyphens and italic markers pass through unchanged,
    // unlike in studyGlossPieces.
    const Case cases[] = {
        {"from H1234", {text("from "), ref("H1234")}},
        {"h12345", {ref("h1234"), text("5")}},                // at most four digits
        {"xG7y a9", {text("x"), ref("G7"), text("y "), ref("a9")}},
        {"no codes -- here <fi>x<fi>", {text("no codes -- here <fi>x<fi>")}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(dictionarySectionPieces(c.text), c.expected) << c.text.toStdString();
}

} // namespace
