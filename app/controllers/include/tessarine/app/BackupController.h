#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <optional>

namespace tessarine {

class DataExportService;

// The settings screen's "Create backup" and "Restore from file" flows after
// their dialogs: runs the export or import and turns every outcome into the
// bottom notification the reader sees. The dialogs themselves (password,
// confirmation, file choice) are the screen's.
class BackupController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool screenShown READ screenShown WRITE setScreenShown NOTIFY screenShownChanged)

public:
    // Builds a service for one export or import with the password given
    // (absent: the default key). The controller owns what it returns.
    using ServiceFactory = std::function<DataExportService *(std::optional<QString> password)>;

    explicit BackupController(ServiceFactory factory, QObject *parent = nullptr);

    // Whether an export or import is running; new requests are ignored then.
    bool busy() const { return m_busy; }
    // Whether the settings screen is on screen: the newer-version message is
    // only shown there.
    bool screenShown() const { return m_screenShown; }
    void setScreenShown(bool shown);

    // Writes a backup to path (a local path or a file: URL). password is
    // null or undefined when the field was never edited. notice() follows.
    Q_INVOKABLE void exportTo(const QVariant &path, const QVariant &password);
    // Starts restoring the confirmed file: reads it off the GUI thread, then
    // either asks for its password (passwordRequested) or imports at once.
    Q_INVOKABLE void beginImport(const QVariant &path);
    // The "Enter Password" dialog's answer: null or undefined ends the flow
    // silently, empty text is refused, anything else decrypts.
    Q_INVOKABLE void answerPassword(const QVariant &password);

    // Where the save dialog starts: the documents folder, or the home
    // folder when there is none.
    Q_INVOKABLE static QUrl defaultBackupFolder();

    // The local path a file dialog's URL (or a plain path) names.
    static QString localPath(const QVariant &pathOrUrl);
    // Where a backup chosen in the save dialog is written: its local path,
    // with a name typed as an absolute path taken as that path (the
    // dialog appends it to the folder it shows), and ".tsn" added to a name
    // without a suffix. "" when nothing usable was chosen.
    static QString saveTarget(const QVariant &chosen);

signals:
    void busyChanged();
    void screenShownChanged();
    // The backup being restored is protected: show "Enter Password".
    void passwordRequested();
    // A bottom notification; durationMs 0 means the usual few seconds.
    void notice(const QString &title, const QString &message, bool isError, int durationMs);

private:
    void runImport(const QString &path, std::optional<QString> password);
    void setBusy(bool busy);
    void finish(DataExportService *service);

    ServiceFactory m_factory;
    QString m_pendingPath;
    bool m_busy = false;
    bool m_screenShown = false;
};

} // namespace tessarine
