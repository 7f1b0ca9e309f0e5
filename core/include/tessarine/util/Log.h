#pragma once

#include <QString>

#include <functional>

namespace tessarine {

// Every diagnostic line of the application goes through this one sink.
// Lines start with an emoji naming their kind ("📥", "✅", "❌", "⚠️", "🔍",
// "🔄", "🗑️", "🎉") or with "DEBUG: ". The default sink writes to stderr; the
// application may install one that discards everything.
using LogSink = std::function<void(const QString &line)>;

// A null sink silences the log.
void setLogSink(LogSink sink);
void logLine(const QString &line);
// False while the log is silenced, so that a long line need not be built.
bool logging();

} // namespace tessarine
