#pragma once

#include <QObject>

namespace tessarine {

class KeyValueBox;

// The light/dark choice, persisted in the "theme_preferences" box. Views ask
// isDark, which holds only for the dark mode; the window frame, which follows
// the operating system in the system mode, asks isDarkFor(). Lives on the
// GUI thread for the whole process.
class ThemeController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int themeMode READ themeMode WRITE setThemeMode NOTIFY themeModeChanged)
    Q_PROPERTY(bool isDark READ isDark NOTIFY themeModeChanged)

public:
    // The stored index of each mode.
    enum class Mode { System = 0, Light = 1, Dark = 2 };
    Q_ENUM(Mode)

    static constexpr const char *kBoxName = "theme_preferences";
    static constexpr const char *kModeKey = "themeMode";
    static constexpr Mode kDefaultMode = Mode::Light;

    // Starts in the stored mode; light when nothing is stored or the stored
    // value is not one of the indexes 0, 1, 2. box is not owned and must
    // outlive the controller.
    explicit ThemeController(KeyValueBox *box, QObject *parent = nullptr);

    // The current mode.
    Mode mode() const { return m_mode; }
    // The current mode's index: 0 system, 1 light, 2 dark.
    int themeMode() const { return int(m_mode); }
    // True only in the dark mode; the system mode counts as light here.
    bool isDark() const { return m_mode == Mode::Dark; }

    // Whether the frame is dark when the operating system prefers dark
    // (systemPrefersDark): the system mode follows it, the others ignore it.
    Q_INVOKABLE bool isDarkFor(bool systemPrefersDark) const;

    // Switches to mode, stores its index (not waited for) and notifies; does
    // nothing when mode is already current.
    void setMode(Mode mode);
    // As setMode(); an index other than 0, 1, 2 is logged and ignored.
    void setThemeMode(int index);

    // Light becomes dark; dark and system become light.
    Q_INVOKABLE void toggleTheme();

signals:
    void themeModeChanged();

private:
    KeyValueBox *m_box;
    Mode m_mode = kDefaultMode;
};

} // namespace tessarine
