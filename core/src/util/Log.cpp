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

} // namespace

void setLogSink(LogSink sink)
{
    std::lock_guard lock(sinkMutex());
    currentSink() = sink ? std::move(sink) : [](const QString &) {};
}

void logLine(const QString &line)
{
    std::lock_guard lock(sinkMutex());
    currentSink()(line);
}

} // namespace tessarine
