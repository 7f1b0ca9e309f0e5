#pragma once

#include "tessarine/translations/TranslationTypes.h"
#include "tessarine/util/Result.h"

#include <QObject>
#include <QString>

#include <functional>

namespace tessarine {

class TranslationsManager;

// The modal "Downloading <name>" dialog of a translation download: open for
// the download's whole run, showing the manager's progress until closed. A
// failure closes it and asks for the "Download failed" message.
class TranslationDownloadDialog : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    Q_PROPERTY(QString title READ title NOTIFY openChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QString status READ status NOTIFY progressChanged)

public:
    using DoneCallback = std::function<void(Status)>;

    static const QString kFailedMessage;

    // manager must outlive the dialog (not owned).
    explicit TranslationDownloadDialog(TranslationsManager *manager, QObject *parent = nullptr);

    bool isOpen() const { return m_open; }
    QString title() const { return m_title; }
    double progress() const { return m_progress; }
    QString status() const { return m_status; }

    // Starts the download and opens the dialog; done gets the outcome just
    // before the dialog closes. While another download runs, done gets an
    // error and the dialog stays as it is.
    void download(const BibleTranslation &translation, DoneCallback done);

    // Stops showing progress; the download goes on.
    Q_INVOKABLE void close();

signals:
    void openChanged();
    void progressChanged();
    // A download failed: show message ("Download failed: Please try again.").
    void failureNotice(const QString &message);

private:
    void follow();
    void setOpen(bool open);

    TranslationsManager *const m_manager;
    bool m_open = false;
    QString m_title;
    double m_progress = 0.0;
    QString m_status;
};

} // namespace tessarine
