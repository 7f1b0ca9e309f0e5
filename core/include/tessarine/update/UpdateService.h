#pragma once

#include "tessarine/util/Result.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

class QNetworkAccessManager;

namespace tessarine {

// Compares the running version with the version manifest on the product
// website ("/windows_version.json": {"version": "1.5.0", "downloadUrl": ...}).
//
// The service shows nothing itself: the screen turns updateAvailable into
// the "Update Available" dialog and notice into the bottom notification.
// Only one check runs at a time in the whole process; a check asked for
// while one runs is dropped without a word.
class UpdateService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool checking READ isChecking NOTIFY checkingChanged)

public:
    // Opens an address in the system's browser (the application passes
    // QDesktopServices::openUrl); returns whether it did.
    using UrlOpener = std::function<bool(const QUrl &)>;
    using VersionSource = std::function<QString()>;

    static constexpr std::chrono::milliseconds kDefaultTransferTimeout{30000};

    // What the manifest says; downloadUrl is "" when it names none.
    struct Manifest
    {
        QString version;
        QString downloadUrl;
    };

    // siteBaseUrl: the product website without a trailing slash.
    explicit UpdateService(QObject *parent = nullptr);
    UpdateService(QString siteBaseUrl, QObject *parent = nullptr);
    ~UpdateService() override;

    // Where the running version comes from (the compiled-in version by default).
    void setVersionSource(VersionSource source);
    // What opens the download address; without one nothing is ever opened.
    void setUrlOpener(UrlOpener opener);
    // A manifest request that transfers nothing for this long fails.
    void setTransferTimeout(std::chrono::milliseconds timeout);

    // Fetches the manifest and, when it names a newer version, emits
    // updateAvailable (silent or not). Otherwise emits the "Up to Date"
    // notice unless silent. A failure (no connection, a body that is not a
    // JSON object, a missing or non-text "version") is logged and becomes the
    // "Check Failed" notice unless silent, in which case nothing at all is
    // said. Returns at once; does nothing while another check runs.
    Q_INVOKABLE void checkForUpdate(bool silent);

    // The manifest in a response body; an error for a body that is not UTF-8,
    // not a JSON object, or whose "version" is missing or not text or whose
    // "downloadUrl" is neither text nor null.
    static Result<Manifest> parseManifest(const QByteArray &body);

    // Whether remote is newer than current: dotted numbers compared on their
    // first three pieces, a missing or non-numeric piece counting as 0; a
    // fourth piece never counts.
    static bool isVersionNewer(const QString &remote, const QString &current);

    // The body of the "Update Available" dialog.
    Q_INVOKABLE static QString updateMessage(const QString &version, const QString &running);

    // The dialog's "Download" button: opens downloadUrl through the opener
    // when it is an http or https address. Returns false, opening nothing,
    // when it is empty (the button only closes the dialog), not http or
    // https (logged), or there is no opener.
    Q_INVOKABLE bool openDownload(const QString &downloadUrl) const;

    // Whether a check is running anywhere in the process.
    static bool isChecking();

signals:
    void checkingChanged();
    // A newer version is published: show "Update Available" with
    // updateMessage(version, running); downloadUrl is "" when the manifest
    // names none.
    void updateAvailable(const QString &version, const QString &running, const QString &downloadUrl);
    // A bottom notification; isError asks for the red error style.
    void notice(const QString &title, const QString &message, bool isError);

private:
    void finishCheck();

    const QString m_siteBaseUrl;
    QNetworkAccessManager *m_network;
    VersionSource m_versionSource;
    UrlOpener m_urlOpener;
    std::chrono::milliseconds m_transferTimeout = kDefaultTransferTimeout;
};

} // namespace tessarine
