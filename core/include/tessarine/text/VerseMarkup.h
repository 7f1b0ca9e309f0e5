#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Verse text keeps its source's inline markup: Strong's tags in braces
// ("God{H430}"), italic spans between "<FI>" and "<Fi>" (either marker in any
// letter case), and "--" for an em dash. This module is the one place that
// knows the grammar; every screen that copies, speaks, searches or lists
// verse text calls the cleaning function named for its use.
//
// Spans are data, never markup: whatever renders them as rich text escapes
// their text first.
namespace tessarine::VerseMarkup {

struct Span
{
    enum class Kind { Plain, Italic, LexiconTag };
    Kind kind = Kind::Plain;
    QString text;   // what is shown; for a tag, " " followed by the tag content
    QString tag;    // tag content as written ("H430"), only for LexiconTag

    bool operator==(const Span &) const = default;
};

// Whether a tag's content names a lexicon entry: g, h or a (any case)
// followed by one or more digits and nothing else.
bool isLexiconTag(const QString &content);

// The spans of a verse for the reader: "--" becomes "—"; tags are removed in
// reading mode and become LexiconTag spans in study mode (other tags never
// show); italic spans are found only between tags.
QList<Span> parseVerse(const QString &text, bool studyMode);

// Plain and italic spans of one stretch of text that holds no tags.
QList<Span> processInlineFI(const QString &stretch);

// Copy of selected verses: brace groups removed, "<Fi>…</Fi>" spans and
// lone markers removed, "--" as "—", trimmed.
QString cleanForCopy(const QString &text);

// Copy from the verse pop-up: brace groups removed, "--" as "—", trimmed,
// then every "<Fi>" and "</Fi>" marker removed.
QString cleanForPopupCopy(const QString &text);

// Text handed to the speech engine: brace groups, backticks, straight
// apostrophes and "<fi>" markers removed, white space collapsed and trimmed.
QString cleanForSpeech(const QString &text);

// The annotations list's saved verse text: brace groups removed, "--" as
// "—", trimmed (italic markers stay for annotationSpans()).
QString cleanForAnnotation(const QString &text);

// The annotations list's italic rendering: every "<fi>" or "</fi>" switches
// italics, starting upright; markers are not shown.
QList<Span> annotationSpans(const QString &cleanedText);

// Annotation text copied to the clipboard: cleanForAnnotation() with every
// "<Fi>" and "</Fi>" marker removed.
QString cleanAnnotationForClipboard(const QString &text);

// The runs of a search result: tags removed, trimmed, "--" as "—",
// "<FI>…<Fi>" pairs as italic runs.
QList<Span> searchResultRuns(const QString &text);

// The text a reader sees in a search result: searchResultRuns() joined.
// Hand-written rather than regular expressions: the search index and the
// search fallback call it for every verse.
QString visibleText(const QString &text);

// One gloss line of the study-mode lexicon sheet: brace and bracket groups
// removed, white space collapsed, trimmed.
QString cleanGlossLine(const QString &line);

struct GlossLines
{
    QString shortGloss;
    QString longGloss;   // lines 2 onward joined by "\n"; "" with fewer than two lines
};

// Study-mode sheet: split at "\n", clean each line, keep non-empty ones.
GlossLines splitGloss(const QString &gloss);

// Dictionary sheet: split at line breaks, delete "[", "]", "{", "}", trim,
// keep non-empty lines.
GlossLines splitDictionaryGloss(const QString &gloss);

// A piece of gloss or section text: plain text or a Strong's reference link.
struct GlossPiece
{
    QString text;
    bool isReference = false;
    bool italic = false;

    bool operator==(const GlossPiece &) const = default;
};

// Study-mode "Gloss" section: references matched by \b[GHAg]\d+\b without
// regard to case; text between them has "--" as "—" and italic spans.
QList<GlossPiece> studyGlossPieces(const QString &longGloss);

// Dictionary sheet section: references matched by ([HGA]\d{1,4}) without
// regard to case; the rest plain.
QList<GlossPiece> dictionarySectionPieces(const QString &text);

} // namespace tessarine::VerseMarkup
