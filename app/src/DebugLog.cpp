/*
 * Hands QML's lines to logLine unchanged and keeps no state.
 */
#include "DebugLog.h"

#include "tessarine/util/Log.h"

namespace tessarine {

DebugLog::DebugLog(QObject *parent)
    : QObject(parent)
{
}

void DebugLog::write(const QString &line) const
{
    logLine(line);
}

} // namespace tessarine
