#include "tessarine/app/FontSizeProvider.h"

#include "tessarine/storage/KeyValueBox.h"
#include "tessarine/util/Log.h"

#include <QJsonValue>

#include <algorithm>
#include <cmath>

namespace tessarine {

FontSizeProvider::FontSizeProvider(KeyValueBox *defaultBox, QObject *parent)
    : QObject(parent)
    , m_box(defaultBox)
{
    Q_ASSERT(m_box);
    const QJsonValue stored = m_box->read(QLatin1String(kSizeKey));
    if (stored.isDouble())
        m_size = stored.toDouble();
    else if (!stored.isNull())
        logLine(QStringLiteral("font size: ignoring stored %1 that is not a number").arg(QLatin1String(kSizeKey)));
}

void FontSizeProvider::setSize(qreal size)
{
    if (std::isnan(size))
        return;
    const qreal clamped = std::clamp(size, kMinSize, kMaxSize);
    if (clamped == m_size)
        return;
    m_size = clamped;
    m_box->write(QLatin1String(kSizeKey), clamped);
    // The slider sends a burst of sizes while dragging; waiting keeps the
    // stored size equal to the one shown whenever a change is announced.
    if (!m_box->flush())
        logLine(QStringLiteral("font size: could not store %1").arg(clamped));
    emit fontSizeChanged();
}

} // namespace tessarine
