#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantMap>

namespace tessarine {

// QML's way to VerseRichText and the lexicon: the verse list formats every
// verse through it and turns a tapped Strong's link into an entry.
class VerseFormatter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit VerseFormatter(QObject *parent = nullptr);

    // The verse as escaped rich text; "" for empty text. highlighted darkens
    // tags in the light theme so they read on the highlight colour;
    // tagColor ("#rrggbb", from AppPalette) overrides that choice.
    Q_INVOKABLE QString format(const QString &verseText, bool studyMode, bool dark, bool highlighted = false,
                               const QString &tagColor = QString()) const;

    // The lexicon entry (LexiconEntry::toVariantMap keys) a "strongs:" link
    // names; an empty map for another link, an unknown code or while the
    // lexicon is still loading.
    Q_INVOKABLE QVariantMap lookUpLink(const QString &link) const;

    // Whether the lexicon has finished loading (it loads on a worker the
    // first time study mode is switched on).
    Q_INVOKABLE bool lexiconReady() const;

    // What the lexicon sheet shows for entry (LexiconSheetContent::fromEntry).
    Q_INVOKABLE QVariantMap lexiconSheet(const QVariantMap &entry, bool dark) const;
};

} // namespace tessarine
