#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace tessarine {

// The debug log sink for views: QML writes its diagnostic lines through it
// so they go where every other line goes (silent unless a developer asks).
class DebugLog : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit DebugLog(QObject *parent = nullptr);

    // Writes one line to the log sink.
    Q_INVOKABLE void write(const QString &line) const;
};

} // namespace tessarine
