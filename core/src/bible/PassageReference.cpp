#include "tessarine/bible/PassageReference.h"

#include <QRegularExpression>

namespace tessarine {

std::optional<PassageReference> PassageReference::parse(const QString &text)
{
    // The book is everything before the last number group; a lazy book part
    // leaves "1 cor 13" as "1 cor" and 13 rather than "1 cor 1" and 3.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*(.*?[A-Za-z].*?)\s*(\d{1,3})(?:\s*[:.]\s*(\d{1,3}))?\s*$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    PassageReference ref;
    ref.book = m.captured(1).trimmed();
    ref.chapter = m.captured(2).toInt();
    if (ref.chapter < 1)
        return std::nullopt;
    if (m.hasCaptured(3)) {
        const int verse = m.captured(3).toInt();
        if (verse < 1)
            return std::nullopt;
        ref.verse = verse;
    }
    return ref;
}

} // namespace tessarine
