#pragma once

#include "tessarine/app/DictionaryListModel.h"
#include "tessarine/app/DictionaryLogic.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantMap>

namespace tessarine {

// The dictionary screen's controller as a QML type the screen creates for
// itself, over the shipped lexicon.
class QmlDictionaryLogic : public DictionaryLogic
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DictionaryLogic)

public:
    explicit QmlDictionaryLogic(QObject *parent = nullptr);
};

struct DictionaryListModelForeign
{
    Q_GADGET
    QML_FOREIGN(tessarine::DictionaryListModel)
    QML_NAMED_ELEMENT(DictionaryListModel)
    QML_UNCREATABLE("owned by the dictionary screen")
};

// QML's way to the dictionary sheet's content and to the entry a link in it
// names.
class DictionarySheetFormatter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit DictionarySheetFormatter(QObject *parent = nullptr);

    // DictionarySheetContent::fromEntry.
    Q_INVOKABLE QVariantMap content(const QVariantMap &entry, const QString &linkColour) const;

    // The lexicon entry (LexiconEntry::toVariantMap keys) a section's link
    // names; an empty map for another link or a code the lexicon lacks.
    Q_INVOKABLE QVariantMap lookUpLink(const QString &link) const;
};

} // namespace tessarine
