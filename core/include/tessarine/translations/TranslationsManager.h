#pragma once

#include "tessarine/translations/TranslationTypes.h"
#include "tessarine/util/Result.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace tessarine {

class BibleDatabase;

// The translation catalogue of the product website, and the download and
// install of one translation from it.
//
// Lives on the GUI thread and never blocks it: HTTP goes through Qt's
// asynchronous network access, and decoding, normalising and the database
// insert run on the global thread pool. Callbacks and signals arrive on the
// manager's thread; a callback whose answer comes after the manager was
// destroyed is never called.
//
// A download reports its phase as progress (a fraction) and status (the
// line a progress display shows); whoever shows them decides when to stop
// listening, the download goes on regardless.
class TranslationsManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QString status READ status NOTIFY progressChanged)
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)

public:
    using RawCallback = std::function<void(QList<RawTranslation>)>;
    using CatalogueCallback = std::function<void(QList<BibleTranslation>)>;
    using DoneCallback = std::function<void(Status)>;
    // The running version, or an error when the package information cannot be read.
    using VersionSource = std::function<Result<QString>()>;

    static constexpr std::chrono::milliseconds kDefaultTransferTimeout{30000};

    // db must outlive the manager (not owned). siteBaseUrl is the product
    // website without a trailing slash; blanks around it are ignored.
    explicit TranslationsManager(BibleDatabase *db, QObject *parent = nullptr);
    TranslationsManager(BibleDatabase *db, QString siteBaseUrl, QObject *parent = nullptr);
    // Waits for a running install to finish its database work.
    ~TranslationsManager() override;

    // Replaces where the running version comes from (the compiled-in version
    // by default) and forgets the cached one.
    void setVersionSource(VersionSource source);
    // A request that transfers nothing for this long fails.
    void setTransferTimeout(std::chrono::milliseconds timeout);

    // The published catalogue in its order; empty on any failure (network,
    // HTTP status other than 200, bad JSON, one malformed entry), which is
    // logged. done is called later, on this object's thread.
    void fetchAvailableTranslations(RawCallback done);

    // The catalogue with installed and compatible flags, plus a "KJV" entry
    // for the shipped translation when the catalogue lacks one (so it is never
    // empty when only the catalogue failed). Empty, and logged, when the
    // installed keys cannot be read. done is called later.
    void getAllAvailableTranslations(CatalogueCallback done);

    // Streams translation.downloadUrl, normalises it and installs it under
    // translation.key and .name in one transaction that replaces the verses
    // of an earlier install of that key. Success: finished(key), done(ok).
    // Failure (a key naming the
    // shipped KJV in any letter case, not an http/https address, HTTP status
    // other than 200, a broken connection, a body past 64 MiB, invalid UTF-8
    // or JSON, an unknown layout, "No verses found", a database error): the
    // database is left as it was, the error is logged, failed(error) is
    // emitted and done gets the error. While
    // another download runs, done gets an error at once and nothing else
    // happens.
    void downloadTranslation(const BibleTranslation &translation, DoneCallback done = {});

    // The entries of a catalogue document ({"translations": [{"key", "name",
    // "downloadUrl", "version_required"?}]}) in its order; an error for bad
    // JSON, a missing list or the first malformed entry.
    static Result<QList<RawTranslation>> parseCatalogue(const QByteArray &body);

    // The running version, cached after the first successful read; "0.0.0"
    // (logged, not cached) when it cannot be read.
    QString getCurrentAppVersion();

    // Whether current satisfies required: dotted numbers compared on their
    // first three pieces, a missing or non-numeric piece counting as 0; equal
    // versions are compatible.
    static bool isVersionCompatible(const QString &current, const QString &required);

    // The current or last download's progress: "Starting...",
    // "Downloading... 42.17%" (only when the length is known), "Starting
    // install...", then "Installing... <done>/<total>" about once a percent.
    double progress() const { return m_progress; }
    QString status() const { return m_status; }
    bool isBusy() const { return m_busy; }

signals:
    void progressChanged();
    void busyChanged();
    // A download ended with the translation installed.
    void finished(const QString &key);
    // A download failed with this error.
    void failed(const QString &error);

private:
    void onDownloadData();
    void onDownloadFinished();
    void install(QByteArray bytes);
    void completeDownload(const Status &outcome, const QString &phase);
    void setProgress(double fraction, const QString &status);
    void setBusy(bool busy);
    void runOnWorker(std::function<void()> work);

    BibleDatabase *const m_db;
    const QString m_siteBaseUrl;
    QNetworkAccessManager *m_network;
    VersionSource m_versionSource;
    std::optional<QString> m_cachedVersion;
    std::chrono::milliseconds m_transferTimeout = kDefaultTransferTimeout;

    double m_progress = 0.0;
    QString m_status;
    bool m_busy = false;

    // The download in flight.
    BibleTranslation m_current;
    DoneCallback m_done;
    QNetworkReply *m_reply = nullptr;
    QByteArray m_buffer;
    qint64 m_expected = 0;
    qint64 m_received = 0;
    bool m_headersSeen = false;

    // Workers still running; the destructor waits for them because they use
    // the database and post back to this object.
    std::mutex m_workerMutex;
    std::condition_variable m_workersIdle;
    int m_activeWorkers = 0;
};

} // namespace tessarine
