/*
 * Reads the process's resident memory from Linux's /proc, giving -1 if the file or its VmRSS line
 * is unavailable.
 */
#include "tessarine/util/ResidentMemory.h"

#include <QByteArray>
#include <QFile>

namespace tessarine {

double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The file counts in kB, so "VmRSS: 2048 kB" gives 2.0.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

} // namespace tessarine
