/*
 * Hands QML calls on to the rich-text formatter and the lexicon, keeping no state of its own. A
 * tapped link goes through lookUpLink, and the map it returns is the kind of entry lexiconSheet
 * takes. Each call reads the lexicon afresh, so a lookup that came back empty during loading can
 * succeed later.
 */
#include "VerseFormatter.h"

#include "tessarine/app/LexiconSheetContent.h"
#include "tessarine/app/VerseRichText.h"
#include "tessarine/lexicon/Lexicon.h"

namespace tessarine {

VerseFormatter::VerseFormatter(QObject *parent)
    : QObject(parent)
{
}

QString VerseFormatter::format(const QString &verseText, bool studyMode, bool dark, bool highlighted,
                               const QString &tagColor) const
{
    VerseRichText::Style style;
    style.studyMode = studyMode;
    style.dark = dark;
    style.highlighted = highlighted;
    style.tagColour = tagColor;
    return VerseRichText::format(verseText, style);
}

QVariantMap VerseFormatter::lookUpLink(const QString &link) const
{
    const QString tag = VerseRichText::tagFromLink(link);
    if (tag.isEmpty())
        return {};
    // A tag without an entry gives the same empty map as a link without a tag.
    const auto entry = Lexicon::find(tag);
    return entry ? entry->toVariantMap() : QVariantMap{};
}

bool VerseFormatter::lexiconReady() const
{
    return Lexicon::isLoaded();
}

QVariantMap VerseFormatter::lexiconSheet(const QVariantMap &entry, bool dark) const
{
    return LexiconSheetContent::fromEntry(entry, dark);
}

} // namespace tessarine
