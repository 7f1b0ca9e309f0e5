#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

namespace tessarine {

// What views need from the platform and the settings: shipped asset files,
// the clipboard and the product website.
class AppInfo : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString websiteUrl READ websiteUrl CONSTANT)
    Q_PROPERTY(QString appVersion READ appVersion CONSTANT)
    // The daily devotional page the Rhapsody tab opens.
    Q_PROPERTY(QString devotionalUrl READ devotionalUrl CONSTANT)
    // A developer hook for screenshots: TESSARINE_DEV_ACTION="strongs:G26"
    // opens that lexicon entry once the reader shows, "secondary-translations"
    // the split view's translation selector; "" otherwise.
    Q_PROPERTY(QString devAction READ devAction CONSTANT)

public:
    explicit AppInfo(QObject *parent = nullptr);

    // A file URL for path under the assets folder ("images/reward.png").
    Q_INVOKABLE QUrl assetUrl(const QString &path) const;
    // Puts text on the system clipboard.
    Q_INVOKABLE void copyText(const QString &text) const;
    // What the clipboard holds now, as plain text.
    Q_INVOKABLE QString clipboardText() const;

    QString websiteUrl() const;
    QString appVersion() const;
    QString devotionalUrl() const;
    QString devAction() const;
};

} // namespace tessarine
