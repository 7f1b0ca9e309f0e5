#pragma once

#include "tessarine/app/AnnotationListModel.h"
#include "tessarine/app/AnnotationsLogic.h"
#include "tessarine/app/TagPickerLogic.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace tessarine {

// The annotations screen's controller as a QML type the screen creates for
// itself, over the application's store.
class QmlAnnotationsLogic : public AnnotationsLogic
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AnnotationsLogic)

public:
    explicit QmlAnnotationsLogic(QObject *parent = nullptr);
};

struct AnnotationListModelForeign
{
    Q_GADGET
    QML_FOREIGN(tessarine::AnnotationListModel)
    QML_NAMED_ELEMENT(AnnotationListModel)
    QML_UNCREATABLE("owned by the annotations screen")
};

struct TagPickerLogicForeign
{
    Q_GADGET
    QML_FOREIGN(tessarine::TagPickerLogic)
    QML_NAMED_ELEMENT(TagPickerLogic)
    QML_UNCREATABLE("made by AnnotationsLogic.tagPicker")
};

struct TagChoiceModelForeign
{
    Q_GADGET
    QML_FOREIGN(tessarine::TagChoiceModel)
    QML_NAMED_ELEMENT(TagChoiceModel)
    QML_UNCREATABLE("owned by the tag picker")
};

// Readers opened inside another screen: each has a controller of its own,
// so looking at a passage never moves the reader's place.
class EmbeddedReaders : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit EmbeddedReaders(QObject *parent = nullptr);

    // A started reader controller at book, chapter and verse, owned by the
    // caller (QML collects it with the sheet holding it). It does not read
    // aloud, and the reader's saved position stays as it was.
    Q_INVOKABLE QObject *open(const QString &book, int chapter, int verse) const;
};

} // namespace tessarine
