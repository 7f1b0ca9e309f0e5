/*
 * Orders dotted versions by their first three parts, read as numbers. A part that is missing or
 * not a whole number counts as 0, so "1.2" equals "1.2.0" and "1.2.3-beta" is read as 1.2.0.
 */
#include "tessarine/util/VersionText.h"

#include <QStringList>

namespace tessarine::VersionText {

int compareMajorMinorPatch(const QString &a, const QString &b)
{
    const QStringList left = a.split(u'.');
    const QStringList right = b.split(u'.');
    auto part = [](const QStringList &parts, int i) {
        bool ok = false;
        const int value = i < parts.size() ? parts.at(i).toInt(&ok, 10) : 0;
        return ok ? value : 0;
    };
    for (int i = 0; i < 3; ++i) {
        const int x = part(left, i);
        const int y = part(right, i);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

} // namespace tessarine::VersionText
