#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QStringList>

namespace tessarine {

// Colour rules of the progress views, for QML.
class ProgressVisuals : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ProgressVisuals(QObject *parent = nullptr);

    // The streak tier gradient as "#RRGGBB" texts, left to right (two or three).
    Q_INVOKABLE QStringList streakColors(int streak) const;
};

} // namespace tessarine
