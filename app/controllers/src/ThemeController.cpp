/*
 * Holds the theme mode, restores it from the key-value box at construction and saves it on change.
 * Numbers from storage and from callers go through the same conversion, so an unknown one is
 * logged and leaves the current mode in place. Both ways of changing the mode end in setMode,
 * which does the writing and signalling.
 */
#include "tessarine/app/ThemeController.h"

#include "tessarine/storage/KeyValueBox.h"
#include "tessarine/util/Log.h"

#include <QJsonValue>

#include <optional>

namespace tessarine {

namespace {

// JSON numbers come back from disk as doubles, so 2.0 is as good as 2.
std::optional<ThemeController::Mode> modeFromIndex(double index)
{
    if (index == 0)
        return ThemeController::Mode::System;
    if (index == 1)
        return ThemeController::Mode::Light;
    if (index == 2)
        return ThemeController::Mode::Dark;
    // Numbers such as 1.5, -1 or 3 match no mode.
    return std::nullopt;
}

} // namespace

ThemeController::ThemeController(KeyValueBox *box, QObject *parent)
    : QObject(parent)
    , m_box(box)
{
    Q_ASSERT(m_box);
    const QJsonValue stored = m_box->read(QLatin1String(kModeKey));
    // Null means no choice was saved, so the default stays and nothing is logged.
    if (stored.isNull())
        return;
    const std::optional<Mode> mode = stored.isDouble() ? modeFromIndex(stored.toDouble()) : std::nullopt;
    if (mode)
        m_mode = *mode;
    else
        logLine(QStringLiteral("theme: ignoring stored %1 of unexpected value").arg(QLatin1String(kModeKey)));
}

bool ThemeController::isDarkFor(bool systemPrefersDark) const
{
    switch (m_mode) {
    case Mode::System:
        return systemPrefersDark;
    case Mode::Light:
        return false;
    case Mode::Dark:
        return true;
    }
    // Reached only if the mode holds a value outside the enumerators.
    return false;
}

void ThemeController::setMode(Mode mode)
{
    // Setting the current mode again causes no write and no signal.
    if (mode == m_mode)
        return;
    m_mode = mode;
    m_box->write(QLatin1String(kModeKey), int(mode));
    emit themeModeChanged();
}

void ThemeController::setThemeMode(int index)
{
    const std::optional<Mode> mode = modeFromIndex(index);
    if (!mode) {
        logLine(QStringLiteral("theme: ignoring unknown mode %1").arg(index));
        return;
    }
    setMode(*mode);
}

void ThemeController::toggleTheme()
{
    // System counts as not light, so toggling from it gives Light, whatever the system prefers.
    setMode(m_mode == Mode::Light ? Mode::Dark : Mode::Light);
}

} // namespace tessarine
