#include "tessarine/app/FontProvider.h"

#include "tessarine/app/FontCatalog.h"
#include "tessarine/storage/KeyValueBox.h"

#include <QJsonValue>

namespace tessarine {

FontProvider::FontProvider(KeyValueBox *box, QObject *parent)
    : QObject(parent)
    , m_box(box)
    , m_family(QLatin1String(kDefaultFamily))
{
    Q_ASSERT(m_box);
    // An empty name can be stored (setFontFamily does not check), but it
    // would leave the text without a family on the next start.
    const QString stored = m_box->read(QLatin1String(kFamilyKey)).toString();
    if (!stored.isEmpty())
        m_family = stored;
}

int FontProvider::familyIndex() const
{
    return FontCatalog::indexOf(m_family);
}

QStringList FontProvider::families() const
{
    return FontCatalog::families();
}

void FontProvider::setFontFamily(const QString &family)
{
    if (family == m_family)
        return;
    m_family = family;
    m_box->write(QLatin1String(kFamilyKey), family);
    emit fontFamilyChanged();
}

} // namespace tessarine
