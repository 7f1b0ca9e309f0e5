/*
 * Lists the Bible translations a site offers and installs one at a time into the database. The
 * catalogue is fetched over HTTP, joined with the installed keys on a worker thread and handed to
 * a callback. A download goes from downloadTranslation through onDownloadData and
 * onDownloadFinished to install, which parses and stores on a worker, and ends in completeDownload
 * whether it worked or not. m_busy guards the state of that one download, from its start until
 * completeDownload. Workers post their results back to the object's thread, and the destructor
 * waits for them.
 */
#include "tessarine/translations/TranslationsManager.h"

#include "net/ReplyLimit.h"
#include "tessarine/bible/BibleDatabase.h"
#include "tessarine/translations/TranslationNormalizer.h"
#include "tessarine/util/AppSettings.h"
#include "tessarine/util/Log.h"
#include "tessarine/util/VersionText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QStringList>
#include <QThreadPool>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace tessarine {
namespace {

// Caps what the reply holds unread, and so what one call of onDownloadData has to copy.
constexpr qint64 kReadPieceBytes = 1024 * 1024;

const QString kKjvKey = QStringLiteral("KJV");
const QString kFallbackVersion = QStringLiteral("0.0.0");

// One piece of a dotted version; a piece that is not a decimal number counts as 0.
std::optional<int> httpStatus(const QNetworkReply *reply)
{
    // The attribute is missing when no HTTP response came in, for example when the host could not
    // be reached. Callers use nullopt to tell that apart from a reply with a status.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return std::nullopt;
    return status.toInt();
}

// Reads one catalogue entry. The index, counted from 0, is only for the message.
Result<RawTranslation> readEntry(const QJsonValue &value, qsizetype index)
{
    using R = Result<RawTranslation>;
    if (!value.isObject())
        return R::error(QStringLiteral("entry %1 is not an object").arg(index));
    const QJsonObject entry = value.toObject();
    RawTranslation raw;
    // Pairs each mandatory field with the member it fills, so one loop covers presence, type and
    // assignment. An empty string passes.
    const std::pair<const char *, QString *> required[] = {
        {"key", &raw.key}, {"name", &raw.name}, {"downloadUrl", &raw.downloadUrl}};
    for (const auto &[field, target] : required) {
        const QJsonValue member = entry.value(QLatin1String(field));
        if (!member.isString())
            return R::error(QStringLiteral("entry %1: \"%2\" is missing or not a string")
                                .arg(index)
                                .arg(QLatin1String(field)));
        *target = member.toString();
    }
    // Absent and null both leave versionRequired unset, which getAllAvailableTranslations reads as
    // no demand on the app version. A number such as 2 is an error, not converted to text.
    const QJsonValue required_ = entry.value(QLatin1String("version_required"));
    if (required_.isString())
        raw.versionRequired = required_.toString();
    else if (!required_.isUndefined() && !required_.isNull())
        return R::error(QStringLiteral("entry %1: \"version_required\" is not a string").arg(index));
    return raw;
}

Result<QList<RawTranslation>> readCatalogue(QNetworkReply *reply)
{
    using R = Result<QList<RawTranslation>>;
    // The order picks the most telling message. A size refusal comes first, and the status
    // precedes the network error because Qt also sets an error for replies such as 404. The error
    // test after a 200 catches a body that broke off, before it is parsed.
    if (const std::optional<QString> refused = ReplyLimit::refusal(reply))
        return R::error(*refused);
    const std::optional<int> status = httpStatus(reply);
    if (!status)
        return R::error(reply->errorString());
    if (*status != 200)
        return R::error(QStringLiteral("Failed to fetch translations: HTTP %1").arg(*status));
    if (reply->error() != QNetworkReply::NoError)
        return R::error(reply->errorString());

    return TranslationsManager::parseCatalogue(reply->readAll());
}

} // namespace

// All or nothing: one malformed entry fails the whole catalogue, and the message names its index.
Result<QList<RawTranslation>> TranslationsManager::parseCatalogue(const QByteArray &body)
{
    using R = Result<QList<RawTranslation>>;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return R::error(QStringLiteral("invalid JSON: ") + parseError.errorString());
    // For a document that is an array, object() is empty and the lookup gives undefined, so this
    // line is harmless before the isObject test.
    const QJsonValue list = doc.object().value(QLatin1String("translations"));
    if (!doc.isObject() || !list.isArray())
        return R::error(QStringLiteral("the catalogue has no \"translations\" list"));

    QList<RawTranslation> entries;
    const QJsonArray array = list.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        Result<RawTranslation> entry = readEntry(array.at(i), i);
        if (!entry)
            return R::error(entry.message());
        entries.append(std::move(entry).value());
    }
    return entries;
}

TranslationsManager::TranslationsManager(BibleDatabase *db, QObject *parent)
    : TranslationsManager(db, AppSettings::siteBaseUrl(), parent)
{
}

// db may be null: the workers test it and report an error. It is used from worker threads and is
// not deleted here.
TranslationsManager::TranslationsManager(BibleDatabase *db, QString siteBaseUrl, QObject *parent)
    : QObject(parent)
    , m_db(db)
    , m_siteBaseUrl(siteBaseUrl.trimmed())
    , m_network(new QNetworkAccessManager(this))
    , m_versionSource([]() -> Result<QString> {
        // A blank version is turned into an error so that getCurrentAppVersion takes its fallback
        // and does not cache an empty string.
        const QString version = AppSettings::appVersion().trimmed();
        if (version.isEmpty())
            return Result<QString>::error(QStringLiteral("the package information holds no version"));
        return version;
    })
{
}

TranslationsManager::~TranslationsManager()
{
    // Abort first so no network callback runs during destruction.
    if (m_reply) {
        // abort() emits finished before it returns. Without the disconnect first,
        // onDownloadFinished would run on a half-destroyed object and call back to its listeners.
        m_reply->disconnect(this);
        m_reply->abort();
    }
    // Workers use this, m_db and the mutex itself, so members must stay until the last one is
    // done. This blocks the destroying thread, for as long as a running install takes. Calls the
    // workers have already queued on this object are dropped by QObject's destructor.
    std::unique_lock lock(m_workerMutex);
    m_workersIdle.wait(lock, [this] { return m_activeWorkers == 0; });
}

void TranslationsManager::setVersionSource(VersionSource source)
{
    m_versionSource = std::move(source);
    // Without this, a version cached from the old source would still be returned.
    m_cachedVersion.reset();
}

void TranslationsManager::setTransferTimeout(std::chrono::milliseconds timeout)
{
    // Copied into each request as it is created, so a transfer under way keeps the timeout it
    // started with.
    m_transferTimeout = timeout;
}

// Only a success is cached. After a failure the fallback is returned and the next call asks the
// source again.
QString TranslationsManager::getCurrentAppVersion()
{
    if (m_cachedVersion)
        return *m_cachedVersion;
    const Result<QString> version = m_versionSource ? m_versionSource()
                                                    : Result<QString>::error(QStringLiteral("no version source"));
    if (!version) {
        logLine(QStringLiteral("⚠️ Failed to get app version: ") + version.message());
        return kFallbackVersion;
    }
    m_cachedVersion = *version;
    return *version;
}

bool TranslationsManager::isVersionCompatible(const QString &current, const QString &required)
{
    // The order of the arguments matters: the result is positive when the running app is newer,
    // and zero, an equal version, also passes.
    return VersionText::compareMajorMinorPatch(current, required) >= 0;
}

void TranslationsManager::fetchAvailableTranslations(RawCallback done)
{
    const QString address = m_siteBaseUrl + QStringLiteral("/translations.json");
    // The error goes to the log only. The callback gets an empty list, which looks the same to it
    // as an empty catalogue.
    auto fail = [done](const QString &error) {
        logLine(QStringLiteral("❌ Error fetching available translations: ") + error);
        if (done)
            done({});
    };
    if (!AppSettings::isFetchableUrl(address)) {
        // Queued rather than called directly, so that the callback runs after this method has
        // returned, just as it does for a real request.
        QMetaObject::invokeMethod(
            this, [fail, address] { fail(QStringLiteral("not an http or https address: ") + address); },
            Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request{QUrl(address)};
    request.setRawHeader("Accept", "application/json");
    request.setTransferTimeout(int(m_transferTimeout.count()));
    // The reply is not kept in m_reply, so a catalogue fetch can run beside a download and does
    // not touch its state.
    QNetworkReply *reply = m_network->get(request);
    ReplyLimit::apply(reply, ReplyLimit::kDocumentBytes);
    connect(reply, &QNetworkReply::finished, this, [reply, done, fail] {
        // Deletion waits for the event loop, so the reply can still be read below.
        reply->deleteLater();
        Result<QList<RawTranslation>> entries = readCatalogue(reply);
        if (!entries) {
            fail(entries.message());
            return;
        }
        if (done)
            done(std::move(entries).value());
    });
}

void TranslationsManager::getAllAvailableTranslations(CatalogueCallback done)
{
    // Taken here, on the caller's thread, because it uses the cached version; the worker only
    // carries the copy along.
    const QString running = getCurrentAppVersion();
    fetchAvailableTranslations([this, running, done](QList<RawTranslation> catalogue) {
        // The installed keys come from a query over every verse row: off the GUI thread.
        runOnWorker([this, running, done, catalogue = std::move(catalogue)] {
            // Also runs when the fetch failed and the catalogue is empty. The result then still
            // holds the KJV row added below; only a failed key query gives an empty list.
            Result<QStringList> keys = m_db ? m_db->getAvailableTranslationKeys()
                                            : Result<QStringList>::error(QStringLiteral("no Bible database"));
            // Back to this object's thread, where the list is built and the callback may touch the
            // interface.
            QMetaObject::invokeMethod(
                this,
                [running, done, catalogue, keys = std::move(keys)] {
                    if (!keys) {
                        logLine(QStringLiteral("❌ Error getting all available translations: ") + keys.message());
                        if (done)
                            done({});
                        return;
                    }
                    const QSet<QString> installed(keys->begin(), keys->end());
                    QList<BibleTranslation> list;
                    // One place more than the catalogue has, for the KJV row that may be added.
                    list.reserve(catalogue.size() + 1);
                    bool hasKjv = false;
                    for (const RawTranslation &raw : catalogue) {
                        // An exact comparison, as is the lookup of installed keys, so an entry
                        // "kjv" would not count as the KJV row.
                        hasKjv = hasKjv || raw.key == kKjvKey;
                        // Entries that need a newer app stay in the list, marked incompatible:
                        // with 1.4.0 running, one that requires 2.0.0 gets false in the last
                        // field. An unset requirement gives true.
                        list.append({raw.key, raw.name, raw.downloadUrl, installed.contains(raw.key),
                                     raw.versionRequired,
                                     !raw.versionRequired || isVersionCompatible(running, *raw.versionRequired)});
                    }
                    // The shipped translation has to be listed even if the catalogue leaves it
                    // out. It gets no address and no version requirement.
                    if (!hasKjv)
                        list.append({kKjvKey, QStringLiteral("King James Version"), QString(),
                                     installed.contains(kKjvKey), std::nullopt, true});
                    if (done)
                        done(std::move(list));
                },
                Qt::QueuedConnection);
        });
    });
}

// Starts an install and returns at once; the outcome comes through finished or failed and through
// done, which may be empty.
void TranslationsManager::downloadTranslation(const BibleTranslation &translation, DoneCallback done)
{
    // The running download must not be disturbed, so this path leaves all members alone. It
    // answers through done and emits no failed signal, which listeners would take for the end of
    // the running one.
    if (m_busy) {
        const QString error = QStringLiteral("Cannot download %1 while %2 is being installed")
                                  .arg(translation.key, m_current.key);
        logLine(QStringLiteral("⚠️ ") + error);
        if (done)
            QMetaObject::invokeMethod(this, [done, error] { done(Status::error(error)); }, Qt::QueuedConnection);
        return;
    }
    // Counters and buffer of the previous download are reset before setBusy and setProgress emit,
    // so listeners see a consistent start.
    m_current = translation;
    m_done = std::move(done);
    m_buffer.clear();
    m_expected = 0;
    m_received = 0;
    m_headersSeen = false;
    setBusy(true);
    setProgress(0.0, QStringLiteral("Starting..."));

    const QString address = translation.downloadUrl.trimmed();
    QString refusal;
    // The shipped translation is the reader's fallback and what annotations
    // were captured in; no catalogue entry may replace it or add to it.
    if (translation.key.trimmed().compare(kKjvKey, Qt::CaseInsensitive) == 0)
        refusal = QStringLiteral("Refusing to install \"%1\": %2 is the shipped translation and is never replaced")
                      .arg(translation.key, kKjvKey);
    else if (!AppSettings::isFetchableUrl(address))
        refusal =
            QStringLiteral("Refusing to download from \"%1\": only http and https addresses are fetched").arg(address);
    // A refusal still ends in completeDownload, which clears m_busy and notifies. It is queued so
    // that the caller never gets the outcome from inside its own call, and m_busy stays set until
    // then.
    if (!refusal.isEmpty()) {
        QMetaObject::invokeMethod(
            this, [this, refusal] { completeDownload(Status::error(refusal), QStringLiteral("download")); },
            Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request{QUrl(address)};
    request.setTransferTimeout(int(m_transferTimeout.count()));
    m_reply = m_network->get(request);
    ReplyLimit::apply(m_reply, ReplyLimit::kTranslationFileBytes);
    // Small pieces keep each turn of the GUI thread's event loop short.
    m_reply->setReadBufferSize(kReadPieceBytes);
    // onDownloadFinished also calls onDownloadData, for bytes that no readyRead announced.
    connect(m_reply, &QNetworkReply::readyRead, this, &TranslationsManager::onDownloadData);
    connect(m_reply, &QNetworkReply::finished, this, &TranslationsManager::onDownloadFinished);
}

void TranslationsManager::onDownloadData()
{
    // m_reply is null once the download has been concluded, and a closed reply is no longer
    // readable.
    if (!m_reply || !m_reply->isReadable())
        return;
    const std::optional<int> status = httpStatus(m_reply);
    if (status && *status != 200)
        return;  // reported once the reply finishes; the body is an error page
    if (!m_headersSeen) {
        // Headers are looked at once per download, with the first data. A length that stays at 0
        // means unknown: no percentage is shown and the final length check is skipped.
        m_headersSeen = true;
        // A body the network layer decompresses arrives longer than its
        // Content-Length, so only an uncompressed body has a known length.
        const QByteArray encoding = m_reply->rawHeader("Content-Encoding").trimmed().toLower();
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if ((encoding.isEmpty() || encoding == "identity") && length.isValid())
            m_expected = std::max<qint64>(0, length.toLongLong());
        // The length sizes the progress bar and the buffer's one allocation,
        // never past the limit; the buffer still grows with what arrives, as
        // a length from the server may be anything.
        if (m_expected > 0)
            m_buffer.reserve(qsizetype(std::min<qint64>(m_expected, ReplyLimit::kTranslationFileBytes)));
    }
    const qint64 available = m_reply->bytesAvailable();
    if (available <= 0)
        return;
    // Tested before the buffer grows, so the stored bytes never pass the limit, whatever length
    // the server announced.
    if (m_received + available > ReplyLimit::kTranslationFileBytes) {
        m_buffer = QByteArray();
        ReplyLimit::refuse(m_reply);  // may finish the download before returning
        return;
    }
    // Read straight into the buffer: a copy per chunk costs the GUI thread
    // as much again as the bytes themselves.
    const qsizetype before = m_buffer.size();
    // Grown by what is available, then cut back to what was read. With 5000 bytes held, 1000
    // available and 800 read, the size goes to 6000 and then 5800. A read error gives -1, and
    // max() returns the size to 5000.
    m_buffer.resize(before + available);
    const qint64 got = m_reply->read(m_buffer.data() + before, available);
    m_buffer.resize(before + std::max<qint64>(got, 0));
    if (got <= 0)
        return;
    m_received += got;
    // Needs a known length; without one the status remains "Starting..." until the install begins.
    // 262144 of 1048576 bytes gives the fraction 0.25 and the text "Downloading... 25.00%". The
    // clamp covers a server that sends more than it announced.
    if (m_expected >= 1) {
        const double fraction = std::clamp(double(m_received) / double(m_expected), 0.0, 1.0);
        setProgress(fraction, QStringLiteral("Downloading... %1%").arg(fraction * 100.0, 0, 'f', 2));
    }
}

void TranslationsManager::onDownloadFinished()
{
    // Kept in a local because m_reply is cleared before the outcome is reported. A second finished
    // signal finds null and does nothing.
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    const std::optional<int> status = httpStatus(reply);
    if (!status || *status == 200)
        onDownloadData();  // whatever arrived with the end of the stream
    // Must happen before completeDownload, whose listeners may start the next download and set
    // m_reply anew. Clearing it later would lose that new reply.
    m_reply = nullptr;
    reply->deleteLater();

    const auto fail = [this](const QString &error) {
        // Assigning a new array gives the memory back at once; clearing on the next download would
        // hold megabytes until then.
        m_buffer = QByteArray();
        completeDownload(Status::error(error), QStringLiteral("download"));
    };
    // Asked before status and network error, so that a download stopped by the size limit is
    // reported as such and not as a stall.
    if (const std::optional<QString> refused = ReplyLimit::refusal(reply))
        return fail(*refused);
    if (status && *status != 200)
        return fail(QStringLiteral("HTTP %1").arg(*status));
    if (reply->error() != QNetworkReply::NoError) {
        // Qt reports an expired transfer timeout as a cancelled operation. The destructor's own
        // abort cannot arrive here, since it disconnects first. The timeout is shown in seconds:
        // 2500 ms reads "2.5 s".
        if (reply->error() == QNetworkReply::OperationCanceledError)
            return fail(QStringLiteral("The download stalled for %1 s and was given up")
                            .arg(m_transferTimeout.count() / 1000.0));
        return fail(reply->errorString());
    }
    if (!status)
        return fail(QStringLiteral("No HTTP response"));
    // Catches a short body even when the network layer reported no error, for example 900 of 1000
    // bytes.
    if (m_expected > 0 && m_received < m_expected)
        return fail(QStringLiteral("The download ended after %1 of %2 bytes").arg(m_received).arg(m_expected));
    // Moves the bytes out, so m_buffer is empty and the worker gets them without a copy.
    install(std::exchange(m_buffer, QByteArray()));
}

void TranslationsManager::install(QByteArray bytes)
{
    // Copied on this object's thread, so that the worker does not read m_current from another one.
    const QString key = m_current.key;
    const QString name = m_current.name;
    runOnWorker([this, key, name, bytes = std::move(bytes)]() mutable {
        // Signals and members belong to the object's thread, so the worker reaches them only
        // through queued calls. These run in the order posted, which keeps the completion behind
        // the last progress update.
        const auto post = [this](auto fn) { QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection); };
        const auto fail = [&](const QString &error, const QString &phase) {
            post([this, error, phase] { completeDownload(Status::error(error), phase); });
        };

        Result<TranslationDocument> doc = TranslationNormalizer::normalizeTranslationJson(std::move(bytes));
        if (!doc)
            return fail(doc.message(), QStringLiteral("decoding"));
        // A file with "verses": [] is valid for the normalizer and returns no rows. It is stopped
        // here, before the database is touched.
        if (doc->verses.empty())
            return fail(QStringLiteral("No verses found"), QStringLiteral("decoding"));

        post([this] { setProgress(0.0, QStringLiteral("Starting install...")); });
        const qsizetype total = qsizetype(doc->verses.size());
        // Limits the posted updates to about a hundred. For 31102 verses the step is 311; for 50
        // the division gives 0 and max() raises it to 1, which also keeps the modulo below from
        // dividing by zero.
        const qsizetype step = std::max<qsizetype>(1, total / 100);
        // The address is not stored: installed translations are listed
        // without one, like the shipped translation.
        const Status inserted = m_db
            ? m_db->insertTranslationData(key, name, *doc, QString(),
                                          [&](qsizetype done, qsizetype all) {
                                              // The last verse is let through even when it is no
                                              // multiple of the step, so the progress reaches the
                                              // full count.
                                              if (done % step != 0 && done != all)
                                                  return;
                                              const double fraction = std::clamp(double(done) / double(all), 0.0, 1.0);
                                              const QString text =
                                                  QStringLiteral("Installing... %1/%2").arg(done).arg(all);
                                              post([this, fraction, text] { setProgress(fraction, text); });
                                          })
            : Status::error(QStringLiteral("no Bible database"));
        if (!inserted)
            return fail(inserted.message(), QStringLiteral("install"));
        post([this] { completeDownload(Status::ok(), QString()); });
    });
}

void TranslationsManager::completeDownload(const Status &outcome, const QString &phase)
{
    // Both are taken out first because listeners of the signals below may start another download,
    // which overwrites m_current and m_done.
    const QString key = m_current.key;
    DoneCallback done = std::exchange(m_done, {});
    if (outcome) {
        logLine(QStringLiteral("✅ Successfully installed ") + key);
        // Busy is cleared before finished or failed is emitted, so a listener may call
        // downloadTranslation straight away without being turned down.
        setBusy(false);
        emit finished(key);
    } else {
        // Logged before setBusy(false), while m_current is certain to be this download and not one
        // a listener has just started.
        logLine(QStringLiteral("❌ Error: %1\n    during %2 of %3 from %4")
                    .arg(outcome.message(), phase, key, m_current.downloadUrl.trimmed()));
        setBusy(false);
        emit failed(outcome.message());
    }
    // The callback comes last, after the signals, and runs for success and failure alike.
    if (done)
        done(outcome);
}

void TranslationsManager::setProgress(double fraction, const QString &status)
{
    // Repeated values emit nothing, but a new text with the same fraction does, as when "Starting
    // install..." follows at 0.0.
    if (fraction == m_progress && status == m_status)
        return;
    m_progress = fraction;
    m_status = status;
    emit progressChanged();
}

void TranslationsManager::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void TranslationsManager::runOnWorker(std::function<void()> work)
{
    {
        std::lock_guard lock(m_workerMutex);
        // Counted before the task is queued, so the destructor also waits for work that no pool
        // thread has picked up yet.
        ++m_activeWorkers;
    }
    QThreadPool::globalInstance()->start([this, work = std::move(work)] {
        work();
        // Notifying while the lock is held matters: the waiting destructor cannot go on until the
        // lock is released, so the condition variable is not destroyed while notify_all is still
        // using it.
        std::lock_guard lock(m_workerMutex);
        --m_activeWorkers;
        m_workersIdle.notify_all();
    });
}

} // namespace tessarine
