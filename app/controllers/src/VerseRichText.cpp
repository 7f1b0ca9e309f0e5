#include "tessarine/app/VerseRichText.h"

#include <QRegularExpression>

namespace tessarine {
namespace {

const QString kLinkScheme = QStringLiteral("strongs:");

// A tag stands out from the words around it: blue, and in the light theme
// bold (dark when its verse is highlighted, so it reads on the colour).
QString tagStyle(const VerseRichText::Style &style)
{
    static const QRegularExpression plainColour(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    const QString colour = plainColour.match(style.tagColour).hasMatch() ? style.tagColour
                           : !style.dark && style.highlighted ? QStringLiteral("#212121")
                                                              : QStringLiteral("#2196F3");
    const QString weight = style.dark ? QStringLiteral("400") : QStringLiteral("700");
    return QStringLiteral("color:%1; font-size:15px; font-weight:%2; text-decoration:none").arg(colour, weight);
}

} // namespace

QString VerseRichText::format(const QString &verseText, const Style &style)
{
    QString html;
    for (const VerseMarkup::Span &span : VerseMarkup::parseVerse(verseText, style.studyMode)) {
        const QString text = span.text.toHtmlEscaped();
        switch (span.kind) {
        case VerseMarkup::Span::Kind::Plain:
            html += text;
            break;
        case VerseMarkup::Span::Kind::Italic:
            html += QStringLiteral("<i>") + text + QStringLiteral("</i>");
            break;
        case VerseMarkup::Span::Kind::LexiconTag:
            // The leading space stays outside the link, so only the number is tappable.
            html += QStringLiteral(" <a href=\"%1%2\" style=\"%3\">%4</a>")
                        .arg(kLinkScheme, span.tag.toHtmlEscaped(), tagStyle(style), span.tag.toHtmlEscaped());
            break;
        }
    }
    return html;
}

QString VerseRichText::tagFromLink(const QString &link)
{
    if (!link.startsWith(kLinkScheme))
        return {};
    const QString tag = link.mid(kLinkScheme.size());
    return VerseMarkup::isLexiconTag(tag) ? tag : QString();
}

} // namespace tessarine
