/*
 * Turns a dictionary entry, given as a variant map, into the texts and HTML sections a detail
 * sheet displays. fromEntry splits the gloss into a short and a long part, and renders each
 * non-empty section through sectionHtml, which makes references into links with a private scheme.
 * codeOfLink is the reverse step, recovering the code from such a link when it is followed.
 */
#include "tessarine/app/DictionarySheetContent.h"

#include "tessarine/app/Contrast.h"
#include "tessarine/text/VerseMarkup.h"

namespace tessarine {

namespace {

const QString kLinkScheme = QStringLiteral("strongs:");

QString textOf(const QVariantMap &entry, const char *key)
{
    return entry.value(QString::fromLatin1(key)).toString();
}

QString escaped(const QString &text)
{
    // Escaping has to come first, or the inserted line break tags would themselves be escaped and
    // shown as text.
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

} // namespace

QString DictionarySheetContent::sectionHtml(const QString &text, const QString &linkColour)
{
    // The colour goes into a style attribute, so only a colour that parses
    // is written there, and written in our own form.
    const std::optional<Contrast::Rgb> colour = Contrast::parse(linkColour);
    const QString linkStyle = colour ? QStringLiteral("color:%1; font-weight:700; text-decoration:none")
                                           .arg(Contrast::toHex(*colour))
                                     : QStringLiteral("font-weight:700; text-decoration:none");
    QString html;
    for (const VerseMarkup::GlossPiece &piece : VerseMarkup::dictionarySectionPieces(text)) {
        // The three-argument form of arg substitutes in one pass, so a percent sign in the piece
        // is not taken for another placeholder. The escaped text serves as both target and label.
        if (piece.isReference)
            html += QStringLiteral("<a href=\"%1%2\" style=\"%3\">%2</a>")
                        .arg(kLinkScheme, piece.text.toHtmlEscaped(), linkStyle);
        else
            html += escaped(piece.text);
    }
    return html;
}

QString DictionarySheetContent::codeOfLink(const QString &link)
{
    if (!link.startsWith(kLinkScheme))
        return {};
    // For "strongs:G123" this leaves "G123", which is returned only if isLexiconTag accepts it;
    // otherwise the result is empty.
    const QString code = link.mid(kLinkScheme.size());
    return VerseMarkup::isLexiconTag(code) ? code : QString();
}

QVariantMap DictionarySheetContent::fromEntry(const QVariantMap &entry, const QString &linkColour)
{
    const QString word = textOf(entry, "word");
    const VerseMarkup::GlossLines gloss = VerseMarkup::splitDictionaryGloss(textOf(entry, "gloss"));

    QVariantList sections;
    const auto addSection = [&](const QString &title, const QString &text) {
        // Fields that are missing or blank add no section, so no title stands above an empty body.
        if (!text.isEmpty())
            sections.append(QVariantMap{{QStringLiteral("title"), title},
                                        {QStringLiteral("html"), sectionHtml(text, linkColour)}});
    };
    addSection(QStringLiteral("Gloss"), gloss.longGloss);
    addSection(QStringLiteral("Part of Speech"), textOf(entry, "partOfSpeech"));
    addSection(QStringLiteral("Occurrences"), textOf(entry, "occurrences"));
    addSection(QStringLiteral("Root"), textOf(entry, "root"));

    return {
        {QStringLiteral("word"), word.isEmpty() ? QStringLiteral("Unknown") : word},
        {QStringLiteral("shortGloss"), gloss.shortGloss},
        {QStringLiteral("codeChip"), textOf(entry, "strongs").toUpper()},
        {QStringLiteral("languageChip"), textOf(entry, "language").toUpper()},
        {QStringLiteral("sections"), sections},
    };
}

} // namespace tessarine
