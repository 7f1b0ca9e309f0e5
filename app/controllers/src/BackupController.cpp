#include "tessarine/app/BackupController.h"

#include "tessarine/backup/DataExportService.h"
#include "tessarine/util/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QStandardPaths>
#include <QThreadPool>
#include <QUrl>

namespace tessarine {
namespace {

// A dialog's text field: null or undefined when it was never edited.
std::optional<QString> typedText(const QVariant &value)
{
    if (!value.isValid() || value.typeId() == QMetaType::Nullptr)
        return std::nullopt;
    return value.toString();
}

struct FileRead
{
    QByteArray bytes;
    QString error;  // empty when read
};

} // namespace

BackupController::BackupController(ServiceFactory factory, QObject *parent)
    : QObject(parent), m_factory(std::move(factory))
{
}

void BackupController::setScreenShown(bool shown)
{
    if (shown == m_screenShown)
        return;
    m_screenShown = shown;
    emit screenShownChanged();
}

QString BackupController::localPath(const QVariant &pathOrUrl)
{
    if (pathOrUrl.typeId() == QMetaType::QUrl) {
        const QUrl url = pathOrUrl.toUrl();
        // The file dialog hands back a URL without a scheme when the name
        // was typed rather than picked.
        return url.isLocalFile() ? url.toLocalFile() : url.scheme().isEmpty() ? url.path() : QString();
    }
    const QString text = pathOrUrl.toString();
    if (text.startsWith(QLatin1String("file:")))
        return QUrl(text).toLocalFile();
    return text;
}

QString BackupController::saveTarget(const QVariant &chosen)
{
    QString path = localPath(chosen);
    if (path.isEmpty())
        return {};
    // A clean folder path never holds "//": where one does, what follows it
    // was typed as an absolute path and replaces the folder before it.
    if (path.endsWith(u'/'))
        return {};
    const qsizetype typedRoot = path.lastIndexOf(QLatin1String("//"));
    if (typedRoot >= 0)
        path = path.mid(typedRoot + 1);
    path = QDir::cleanPath(path);
    const QFileInfo info(path);
    if (info.fileName().isEmpty() || info.fileName() == QLatin1String(".") || info.fileName() == QLatin1String(".."))
        return {};
    if (info.suffix().isEmpty())
        path += QStringLiteral(".tsn");
    return path;
}

QUrl BackupController::defaultBackupFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir(documents).exists())
        return QUrl::fromLocalFile(documents);
    return QUrl::fromLocalFile(QDir::homePath());
}

void BackupController::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void BackupController::finish(DataExportService *service)
{
    // The service is still on the stack of its own callback.
    service->deleteLater();
    setBusy(false);
}

void BackupController::exportTo(const QVariant &path, const QVariant &password)
{
    if (m_busy)
        return;
    const QString file = saveTarget(path);
    if (file.isEmpty()) {
        // The dialog was answered, so saying nothing would pass this off as saved.
        logLine(QStringLiteral("SettingsScreen exportData error: no file to write in ") + path.toString());
        emit notice(QStringLiteral("Export Failed"), QStringLiteral("An error occurred"), true, 0);
        return;
    }
    setBusy(true);
    DataExportService *service = m_factory(typedText(password));
    service->exportData(file, [this, service, file](bool ok) {
        if (ok) {
            emit notice(QStringLiteral("Export Successful"),
                        QStringLiteral("Your backup has been saved to the location you selected."), false, 0);
        } else {
            // The file dialog was already answered, so false can only mean
            // the backup was not written; saying nothing would pass it off
            // as done.
            logLine(QStringLiteral("SettingsScreen exportData error: the backup could not be written to ") + file);
            emit notice(QStringLiteral("Export Failed"), QStringLiteral("An error occurred"), true, 0);
        }
        finish(service);
    });
}

void BackupController::beginImport(const QVariant &path)
{
    const QString file = localPath(path);
    if (m_busy || file.isEmpty())
        return;
    setBusy(true);
    QPointer<BackupController> self(this);
    QThreadPool::globalInstance()->start([self, file] {
        FileRead read;
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            read.error = f.errorString();
        else
            read.bytes = f.readAll();
        if (!self)
            return;
        QMetaObject::invokeMethod(
            self.data(),
            [self, file, read = std::move(read)] {
                if (!self)
                    return;
                if (!read.error.isEmpty()) {
                    logLine(QStringLiteral("SettingsScreen importData error: ") + read.error);
                    emit self->notice(QStringLiteral("Import Failed"),
                                      QStringLiteral("An error occurred. Is it a valid .tsn file"), true, 5000);
                    self->setBusy(false);
                    return;
                }
                // A file that is not JSON, or whose flag is not a boolean,
                // goes on without a password; the import then refuses it.
                const QJsonValue flag = QJsonDocument::fromJson(read.bytes).object().value(QStringLiteral("passwordProtected"));
                if (flag.isBool() && flag.toBool()) {
                    self->m_pendingPath = file;
                    emit self->passwordRequested();
                    return;
                }
                self->runImport(file, std::nullopt);
            },
            Qt::QueuedConnection);
    });
}

void BackupController::answerPassword(const QVariant &password)
{
    if (m_pendingPath.isEmpty())
        return;
    const QString file = std::exchange(m_pendingPath, QString());
    const std::optional<QString> text = typedText(password);
    if (!text) {
        setBusy(false);
        return;
    }
    if (text->isEmpty()) {
        emit notice(QStringLiteral("Import Failed"), QStringLiteral("Password is required to decrypt this backup."),
                    true, 0);
        setBusy(false);
        return;
    }
    runImport(file, text);
}

void BackupController::runImport(const QString &path, std::optional<QString> password)
{
    // A refusal from an earlier import that was never shown must not stand
    // in for this import's outcome.
    DataExportService::setImportRefusedAsNewer(false);
    DataExportService *service = m_factory(password);
    auto prompt = [password](std::function<void(std::optional<QString>)> answer) { answer(password); };
    service->importData(path, prompt, [this, service](bool ok) {
        if (ok) {
            emit notice(QStringLiteral("Import Successful"), QStringLiteral("Backup restored."), false, 0);
        } else if (DataExportService::importRefusedAsNewer()) {
            if (m_screenShown) {
                emit notice(QStringLiteral("Import Error"),
                            QStringLiteral("This backup was created with a newer version of Tessarine.\n\n"
                                           "Please update your app to import this backup."),
                            true, 5000);
                DataExportService::setImportRefusedAsNewer(false);
            }
        } else {
            emit notice(QStringLiteral("Import Error"),
                        QStringLiteral("Is it a valid .tsn file or is the password correct?"), true, 0);
        }
        finish(service);
    });
}

} // namespace tessarine
