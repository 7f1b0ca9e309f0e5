#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tessarine {

class KeyValueBox;

// The split view's state, kept in the "splitted_view_settings" box for the
// whole application: whether it is on, how the panes stand, whether the
// second pane follows the reader, where it stands and which translation it
// shows. Every change is written at once and announced by changed().
class SplittedViewSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isSplitViewEnabled READ isSplitViewEnabled NOTIFY changed)
    Q_PROPERTY(Orientation splitViewOrientation READ splitViewOrientation NOTIFY changed)
    Q_PROPERTY(bool isSecondaryPaneLocked READ isSecondaryPaneLocked NOTIFY changed)
    Q_PROPERTY(QString secondaryBook READ secondaryBook NOTIFY changed)
    Q_PROPERTY(int secondaryChapter READ secondaryChapter NOTIFY changed)
    Q_PROPERTY(int secondaryVerse READ secondaryVerse NOTIFY changed)
    Q_PROPERTY(QString secondaryTranslation READ secondaryTranslation NOTIFY changed)

public:
    static constexpr const char *kBoxName = "splitted_view_settings";

    // vertical: one pane above the other; horizontal: side by side.
    enum class Orientation { Vertical, Horizontal };
    Q_ENUM(Orientation)

    struct Position
    {
        QString book;
        int chapter = 1;
        int verse = 1;
    };
    // The keys of the installed translations; absent when they cannot be read.
    using InstalledKeys = std::function<std::optional<QStringList>()>;
    // Where the reader stands now.
    using ReaderPosition = std::function<Position()>;

    // box must outlive this object (not owned).
    SplittedViewSettings(KeyValueBox *box, InstalledKeys installedKeys, ReaderPosition readerPosition,
                         QObject *parent = nullptr);

    bool isSplitViewEnabled() const { return m_enabled; }
    Orientation splitViewOrientation() const { return m_orientation; }
    bool isSecondaryPaneLocked() const { return m_locked; }
    QString secondaryBook() const { return m_position.book; }
    int secondaryChapter() const { return m_position.chapter; }
    int secondaryVerse() const { return m_position.verse; }
    QString secondaryTranslation() const { return m_translation; }

    // Writes the defaults of absent keys, reads every field and falls back to
    // "KJV" when the stored secondary translation is no longer installed.
    void loadSettings();
    // loadSettings, then gives a pane that has never been placed the
    // reader's book and chapter.
    Q_INVOKABLE void initialize();

    Q_INVOKABLE void toggleSplitView();
    Q_INVOKABLE void toggleOrientation();
    // Locking copies the reader's position into the pane; unlocking keeps
    // where the pane stands.
    Q_INVOKABLE void toggleSecondaryPaneLock();
    Q_INVOKABLE void saveSecondaryState(const QString &book, int chapter, int verse);
    // A key that is not installed stores "KJV" instead.
    Q_INVOKABLE void setSecondaryTranslation(const QString &key);

signals:
    void changed();

private:
    void writePosition();

    KeyValueBox *const m_box;
    InstalledKeys m_installedKeys;
    ReaderPosition m_readerPosition;

    bool m_enabled = false;
    Orientation m_orientation = Orientation::Vertical;
    bool m_locked = false;
    Position m_position;
    QString m_translation = QStringLiteral("KJV");
};

} // namespace tessarine
