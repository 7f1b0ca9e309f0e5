#include "tessarine/app/TranslationDownloadDialog.h"

#include "tessarine/translations/TranslationsManager.h"

#include <QPointer>

namespace tessarine {

const QString TranslationDownloadDialog::kFailedMessage = QStringLiteral("Download failed: Please try again.");

TranslationDownloadDialog::TranslationDownloadDialog(TranslationsManager *manager, QObject *parent)
    : QObject(parent)
    , m_manager(manager)
{
    connect(m_manager, &TranslationsManager::progressChanged, this, [this] {
        if (m_open)
            follow();
    });
}

void TranslationDownloadDialog::download(const BibleTranslation &translation, DoneCallback done)
{
    if (m_manager->isBusy()) {
        // The manager refuses it and answers done; this dialog belongs to
        // the download already running.
        m_manager->downloadTranslation(translation, std::move(done));
        return;
    }
    // The request goes out before the dialog is drawn.
    m_manager->downloadTranslation(
        translation, [self = QPointer<TranslationDownloadDialog>(this), done = std::move(done)](Status outcome) {
            // The caller hears first, so a list can show the translation
            // installed before the dialog's closing is drawn.
            if (done)
                done(outcome);
            if (self) {
                self->setOpen(false);
                if (!outcome)
                    emit self->failureNotice(kFailedMessage);
            }
        });
    m_title = QStringLiteral("Downloading ") + translation.name;
    setOpen(true);
    follow();
}

void TranslationDownloadDialog::close()
{
    setOpen(false);
}

void TranslationDownloadDialog::follow()
{
    if (m_progress == m_manager->progress() && m_status == m_manager->status())
        return;
    m_progress = m_manager->progress();
    m_status = m_manager->status();
    emit progressChanged();
}

void TranslationDownloadDialog::setOpen(bool open)
{
    if (m_open == open)
        return;
    m_open = open;
    emit openChanged();
}

} // namespace tessarine
