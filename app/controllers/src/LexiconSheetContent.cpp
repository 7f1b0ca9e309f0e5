/*
 * Turns a lexicon entry, held as a map of named fields, into the map of ready-made strings that a
 * sheet can show. fromEntry reads the fields, splits the gloss into a short and a long part and
 * hands the long part to glossHtml, which builds rich text with links. Neither method keeps state,
 * so a change of theme means calling fromEntry again.
 */
#include "tessarine/app/LexiconSheetContent.h"

#include "tessarine/text/VerseMarkup.h"

namespace tessarine {

namespace {

// A missing key yields an empty string, so callers need to test for emptiness alone.
QString textOf(const QVariantMap &entry, const char *key)
{
    return entry.value(QString::fromLatin1(key)).toString();
}

} // namespace

QString LexiconSheetContent::glossHtml(const QString &longGloss, bool dark)
{
    const QString linkStyle = QStringLiteral("color:%1; font-weight:700; font-size:15px; text-decoration:none")
                                  .arg(dark ? QStringLiteral("#448AFF") : QStringLiteral("#FFEB3B"));
    QString html;
    for (const VerseMarkup::GlossPiece &piece : VerseMarkup::studyGlossPieces(longGloss)) {
        // Escape first, then put in the break tags: the other way round the tags themselves would
        // be escaped and shown as text.
        QString text = piece.text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        // The reference serves as both target and label: G25 becomes a link to strongs:G25 that
        // reads G25.
        if (piece.isReference)
            html += QStringLiteral("<a href=\"strongs:%1\" style=\"%2\">%1</a>").arg(text, linkStyle);
        else if (piece.italic)
            html += QStringLiteral("<i>") + text + QStringLiteral("</i>");
        else
            html += text;
    }
    return html;
}

QVariantMap LexiconSheetContent::fromEntry(const QVariantMap &entry, bool dark)
{
    const QString word = textOf(entry, "word");
    const QString language = textOf(entry, "language");
    const VerseMarkup::GlossLines gloss = VerseMarkup::splitGloss(textOf(entry, "gloss"));

    QVariantList sections;
    // The order here is the order of the sections on the sheet; a field without text gets no
    // section.
    const std::pair<const char *, const char *> titled[] = {
        {"Part of Speech", "partOfSpeech"}, {"Occurrences", "occurrences"}, {"Root", "root"}, {"Passages", "passages"}};
    for (const auto &[title, key] : titled) {
        const QString body = textOf(entry, key);
        if (!body.isEmpty())
            sections.append(QVariantMap{{QStringLiteral("title"), QString::fromLatin1(title)},
                                        {QStringLiteral("body"), body}});
    }

    // A missing language reads UNKNOWN, as the fallback is upper-cased too, while a missing word
    // reads Unknown.
    return {
        {QStringLiteral("numberLabel"), textOf(entry, "strongs").toUpper()},
        {QStringLiteral("language"), (language.isEmpty() ? QStringLiteral("Unknown") : language).toUpper()},
        {QStringLiteral("word"), word.isEmpty() ? QStringLiteral("Unknown") : word},
        {QStringLiteral("shortGloss"), gloss.shortGloss},
        {QStringLiteral("glossHtml"), gloss.longGloss.isEmpty() ? QString() : glossHtml(gloss.longGloss, dark)},
        {QStringLiteral("sections"), sections},
    };
}

} // namespace tessarine
