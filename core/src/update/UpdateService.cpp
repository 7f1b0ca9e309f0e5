/*
 * Fetches a small JSON manifest from the site, compares its version with the running one and
 * reports the outcome through signals. A check goes from checkForUpdate through the reply's
 * finished handler, readManifest and parseManifest, and ends in finishCheck whatever the result. A
 * file-level pointer shared by the instances lets a single check run at a time. A silent check
 * still announces a newer version but leaves out the up-to-date and failure notices.
 */
#include "tessarine/update/UpdateService.h"

#include "net/ReplyLimit.h"
#include "tessarine/util/AppSettings.h"
#include "tessarine/util/Log.h"
#include "tessarine/util/VersionText.h"
#include "tessarine/util/Result.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QStringList>

namespace tessarine {
namespace {

// The service whose check is running, if any. Checks start and end on the
// GUI thread only.
const UpdateService *g_checker = nullptr;

// The manifest in the reply. The HTTP status is not looked at: whatever
// body came is read, and only a body that is not a manifest fails.
Result<UpdateService::Manifest> readManifest(QNetworkReply *reply)
{
    using R = Result<UpdateService::Manifest>;
    if (const std::optional<QString> refused = ReplyLimit::refusal(reply))
        return R::error(*refused);
    // The status attribute exists only once an HTTP response has arrived. A 404 with a JSON body
    // therefore goes on to parseManifest, while a connection lost halfway through a body fails
    // here although a status was received.
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    // Error codes below 100 are the connection's own (refused, reset, timed
    // out); the higher ones only restate an HTTP status.
    if (!answered || (reply->error() != QNetworkReply::NoError && reply->error() < 100))
        return R::error(reply->errorString());

    return UpdateService::parseManifest(reply->readAll());
}

} // namespace

UpdateService::UpdateService(QObject *parent) : UpdateService(AppSettings::siteBaseUrl(), parent) {}

UpdateService::UpdateService(QString siteBaseUrl, QObject *parent)
    : QObject(parent)
    , m_siteBaseUrl(siteBaseUrl.trimmed())
    , m_network(new QNetworkAccessManager(this))
    , m_versionSource([] { return AppSettings::appVersion(); })
{
}

UpdateService::~UpdateService()
{
    // A check of ours dies with us; the next service may check again.
    if (g_checker == this)
        g_checker = nullptr;
}

// An empty source is accepted: checkForUpdate then falls back to AppSettings::appVersion().
void UpdateService::setVersionSource(VersionSource source)
{
    m_versionSource = std::move(source);
}

void UpdateService::setUrlOpener(UrlOpener opener)
{
    m_urlOpener = std::move(opener);
}

void UpdateService::setTransferTimeout(std::chrono::milliseconds timeout)
{
    m_transferTimeout = timeout;
}

bool UpdateService::isChecking()
{
    return g_checker != nullptr;
}

void UpdateService::checkForUpdate(bool silent)
{
    // A call during a running check is dropped without a signal, even when the running check is
    // silent, or belongs to another instance, and this one is not.
    if (g_checker)
        return;
    // Claimed before the signal, so a slot that calls checkForUpdate() again returns at once.
    g_checker = this;
    emit checkingChanged();

    const QString running = m_versionSource ? m_versionSource() : AppSettings::appVersion();
    const auto fail = [this, silent](const QString &error) {
        if (!silent) {
            logLine(QStringLiteral("Update check failed: ") + error);
            emit notice(QStringLiteral("Check Failed"),
                        QStringLiteral("Could not check for updates. Please ensure you are connected to the internet."),
                        true);
        }
        // A silent failure must end the check too, or g_checker would stay set and later calls
        // would be dropped.
        finishCheck();
    };

    const QString address = m_siteBaseUrl + QStringLiteral("/windows_version.json");
    if (!AppSettings::isFetchableUrl(address)) {
        // Queued, so the failure arrives after this call has returned, as a network failure does.
        // If the service is destroyed first, the call is discarded.
        QMetaObject::invokeMethod(
            this, [fail, address] { fail(QStringLiteral("not an http or https address: ") + address); },
            Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request{QUrl(address)};
    request.setTransferTimeout(int(m_transferTimeout.count()));
    QNetworkReply *reply = m_network->get(request);
    ReplyLimit::apply(reply, ReplyLimit::kDocumentBytes);
    connect(reply, &QNetworkReply::finished, this, [this, reply, silent, running, fail] {
        // This only schedules the deletion, so the reply can still be read below.
        reply->deleteLater();
        const Result<Manifest> manifest = readManifest(reply);
        if (!manifest)
            return fail(manifest.message());
        if (isVersionNewer(manifest->version, running))
            emit updateAvailable(manifest->version, running, manifest->downloadUrl);
        else if (!silent)
            emit notice(QStringLiteral("Up to Date"),
                        QStringLiteral("You are running the latest version (%1)").arg(running), false);
        finishCheck();
    });
}

void UpdateService::finishCheck()
{
    if (g_checker != this)
        return;
    // Cleared before the signal, so a slot may start the next check straight away.
    g_checker = nullptr;
    emit checkingChanged();
}

// The first test that fails supplies the message. The version is required, while downloadUrl may
// be absent or null and then becomes an empty string, which openDownload declines. So
// {"version":"1.2.0"} is accepted and {"version":120} is not.
Result<UpdateService::Manifest> UpdateService::parseManifest(const QByteArray &body)
{
    using R = Result<Manifest>;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(body);
    if (utf8.hasError())
        return R::error(QStringLiteral("the manifest is not valid UTF-8"));
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return R::error(QStringLiteral("the manifest is not JSON: ") + parseError.errorString());
    if (!doc.isObject())
        return R::error(QStringLiteral("the manifest is not a JSON object"));
    const QJsonObject object = doc.object();
    const QJsonValue version = object.value(QLatin1String("version"));
    if (!version.isString())
        return R::error(QStringLiteral("the manifest's \"version\" is missing or not text"));
    const QJsonValue url = object.value(QLatin1String("downloadUrl"));
    if (!url.isString() && !url.isUndefined() && !url.isNull())
        return R::error(QStringLiteral("the manifest's \"downloadUrl\" is not text"));
    return Manifest{version.toString(), url.toString()};
}

// Parts compare as numbers, so 1.10.0 is newer than 1.9.3. Equal versions give false.
bool UpdateService::isVersionNewer(const QString &remote, const QString &current)
{
    return VersionText::compareMajorMinorPatch(remote, current) > 0;
}

QString UpdateService::updateMessage(const QString &version, const QString &running)
{
    return QStringLiteral("Version %1 is available. You are on %2").arg(version, running);
}

bool UpdateService::openDownload(const QString &downloadUrl) const
{
    if (downloadUrl.trimmed().isEmpty())
        return false;
    if (!AppSettings::isFetchableUrl(downloadUrl)) {
        logLine(QStringLiteral("⚠️ Refusing to open a download address that is not http or https: ") + downloadUrl);
        return false;
    }
    // Trimmed again because isFetchableUrl judged the trimmed text. The result is the opener's
    // own, or false if no opener is set.
    return m_urlOpener && m_urlOpener(QUrl(downloadUrl.trimmed()));
}

} // namespace tessarine
