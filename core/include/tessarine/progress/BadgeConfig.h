#pragma once

#include <QString>
#include <QVariantMap>

namespace tessarine {

// What the badge screens show for one badge. The reference names the verse
// the badge is themed on and is shown as text only.
struct BadgeConfig
{
    QString title;
    QString description;
    QString reference;

    // {title, description, reference} for QML.
    QVariantMap toVariantMap() const
    {
        return {{QStringLiteral("title"), title},
                {QStringLiteral("description"), description},
                {QStringLiteral("reference"), reference}};
    }

    friend bool operator==(const BadgeConfig &, const BadgeConfig &) = default;
};

} // namespace tessarine
