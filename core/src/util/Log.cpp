/*
 * Sends log lines to one replaceable sink, stderr by default, under a mutex that also guards the
 * silenced flag.
 */
#include "tessarine/util/Log.h"

#include <cstdio>
#include <mutex>

namespace tessarine {
namespace {

std::mutex &sinkMutex()
{
    static std::mutex m;
    return m;
}

LogSink &currentSink()
{
    static LogSink sink = [](const QString &line) {
        const QByteArray bytes = line.toUtf8();
        std::fprintf(stderr, "%s\n", bytes.constData());
    };
    return sink;
}

bool &silenced()
{
    static bool silent = false;
    return silent;
}

} // namespace

void setLogSink(LogSink sink)
{
    std::lock_guard lock(sinkMutex());
    silenced() = !sink;
    // An empty function is replaced by a sink that does nothing, so logLine can call it untested.
    currentSink() = sink ? std::move(sink) : [](const QString &) {};
}

bool logging()
{
    std::lock_guard lock(sinkMutex());
    return !silenced();
}

void logLine(const QString &line)
{
    std::lock_guard lock(sinkMutex());
    // The lock is held during the call, so a sink must not log or replace the sink itself: the
    // mutex is not recursive.
    currentSink()(line);
}

} // namespace tessarine
