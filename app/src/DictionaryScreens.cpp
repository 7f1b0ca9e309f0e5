/*
 * Gives QML the dictionary controller and the sheet formatter, which turns an entry into content
 * and a link back into an entry.
 */
#include "DictionaryScreens.h"

#include "tessarine/app/DictionarySheetContent.h"
#include "tessarine/lexicon/Lexicon.h"

namespace tessarine {

QmlDictionaryLogic::QmlDictionaryLogic(QObject *parent)
    : DictionaryLogic(parent)
{
}

DictionarySheetFormatter::DictionarySheetFormatter(QObject *parent)
    : QObject(parent)
{
}

QVariantMap DictionarySheetFormatter::content(const QVariantMap &entry, const QString &linkColour) const
{
    return DictionarySheetContent::fromEntry(entry, linkColour);
}

QVariantMap DictionarySheetFormatter::lookUpLink(const QString &link) const
{
    const QString code = DictionarySheetContent::codeOfLink(link);
    // An empty code skips the lookup; QML gets the same empty map as for an unknown code.
    if (code.isEmpty())
        return {};
    const std::optional<LexiconEntry> entry = Lexicon::find(code);
    return entry ? entry->toVariantMap() : QVariantMap();
}

} // namespace tessarine
