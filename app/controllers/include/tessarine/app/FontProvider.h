#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace tessarine {

class KeyValueBox;

// The family used for reading and most texts, persisted in the
// "font_settings" box. Any name is accepted; the font settings sheet offers
// FontCatalog's list. Lives on the GUI thread for the whole process.
class FontProvider : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY fontFamilyChanged)
    Q_PROPERTY(int familyIndex READ familyIndex NOTIFY fontFamilyChanged)
    Q_PROPERTY(QStringList families READ families CONSTANT)

public:
    static constexpr const char *kBoxName = "font_settings";
    static constexpr const char *kFamilyKey = "selectedFont";
    static constexpr const char *kDefaultFamily = "Actor";

    // Starts with the stored family; "Actor" when none is stored or the
    // stored value is not a non-empty text. box is not owned and must
    // outlive the provider.
    explicit FontProvider(KeyValueBox *box, QObject *parent = nullptr);

    // The current family name.
    QString fontFamily() const { return m_family; }
    // Position of the current family in families(); -1 when it is not listed.
    int familyIndex() const;
    // The families the user can choose from, in display order.
    QStringList families() const;

    // Sets family as given (no check against the list, "" included), stores
    // it (not waited for) and notifies; does nothing when it is current.
    void setFontFamily(const QString &family);

signals:
    void fontFamilyChanged();

private:
    KeyValueBox *m_box;
    QString m_family;
};

} // namespace tessarine
