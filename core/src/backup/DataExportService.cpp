/*
 * Writes the user's data to an encrypted backup file and restores it from one. exportData copies
 * the stores' contents on the service's thread, then builds, encrypts and saves the file on the
 * thread pool. importData reads the file on the pool, may ask for a password, then decrypts and
 * checks the payload on the pool again. restore runs back on the service's thread, and only after
 * those checks have passed. The stores are touched only on the service's thread; the workers get
 * copies.
 */
#include "tessarine/backup/DataExportService.h"

#include "tessarine/annotations/VerseActionProvider.h"
#include "tessarine/backup/BackupCrypto.h"
#include "tessarine/backup/DataExportModel.h"
#include "tessarine/chat/ChatService.h"
#include "tessarine/chat/ChatSession.h"
#include "tessarine/chat/OrderedJson.h"
#include "tessarine/progress/AchievementService.h"
#include "tessarine/progress/ProgressService.h"
#include "tessarine/storage/KeyValueBox.h"
#include "tessarine/util/AppSettings.h"
#include "tessarine/util/Clock.h"
#include "tessarine/util/Log.h"

#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QThreadPool>

#include <simdjson.h>

#include <atomic>

namespace tessarine {
namespace {

// Shared by every service in the process and atomic, so one thread may read it while another sets
// it. It stays true until setImportRefusedAsNewer(false) is called.
std::atomic<bool> g_importRefusedAsNewer{false};

// Runs work on the shared pool and hands its result to then() on context's
// thread. context must outlive the work.
template<typename Work, typename Then>
void offThread(QObject *context, Work work, Then then)
{
    QThreadPool::globalInstance()->start([context, work = std::move(work), then = std::move(then)]() mutable {
        auto result = work();
        // Queued, so then() runs later from the event loop of context's thread and never on the
        // pool thread. Without a running event loop there it would not run.
        QMetaObject::invokeMethod(
            context, [then = std::move(then), result = std::move(result)]() mutable { then(std::move(result)); },
            Qt::QueuedConnection);
    });
}

// The JSON array in text, compacted with every key kept in its place; an
// error when text is not one JSON array.
Result<QByteArray> compactArray(const QByteArray &text)
{
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    const simdjson::padded_string padded(text.constData(), size_t(text.size()));
    if (auto err = parser.parse(padded).get(root); err)
        return Result<QByteArray>::error(QString::fromUtf8(simdjson::error_message(err)));
    if (!root.is_array())
        return Result<QByteArray>::error(QStringLiteral("not a list"));
    return QByteArray::fromStdString(simdjson::minify(root));
}

} // namespace

// What the import worker hands back to the service's thread. When newer is true the import stops,
// and the other fields were left at their defaults.
struct DataExportService::Decoded
{
    QList<VerseActionProvider::Entry> actions;
    QList<ChatSession> sessions;
    QJsonObject progress;
    QStringList badges;
    int streak = 1;
    std::optional<QString> lastOpenedDate;
    bool newer = false;
};

DataExportService::DataExportService(Stores stores, std::optional<QString> password, Clock *clock, QObject *parent)
    : QObject(parent), m_stores(stores), m_password(std::move(password)), m_clock(clock ? clock : &Clock::system())
{
}

// An absent and an empty password both fall back to the phrase from AppSettings. The
// passwordProtected flag written by exportData uses the same test, and the two have to agree,
// because importData decides by that flag whether to ask.
QByteArray DataExportService::getKey(const std::optional<QString> &password)
{
    return BackupCrypto::keyFromPhrase(password && !password->isEmpty() ? *password : AppSettings::backupKeyPhrase());
}

Result<int> DataExportService::compareVersions(const QString &a, const QString &b)
{
    // One piece that is not a number spoils the whole version: 1.4-beta fails at 4-beta, and an
    // empty text fails too.
    auto parse = [](const QString &version) -> std::optional<QList<qint64>> {
        QList<qint64> parts;
        for (const QString &piece : version.split(u'.')) {
            bool ok = false;
            const qint64 n = piece.toLongLong(&ok, 10);
            if (!ok)
                return std::nullopt;
            parts.append(n);
        }
        return parts;
    };
    const auto left = parse(a);
    const auto right = parse(b);
    if (!left || !right)
        return Result<int>::error(QStringLiteral("invalid version \"%1\" or \"%2\"").arg(a, b));
    for (qsizetype i = 0; i < left->size(); ++i) {
        // Missing parts of b count as 0: for 1.4.2 against 1.4 the third step compares 0 with 2
        // and returns 1.
        const qint64 x = i < right->size() ? right->at(i) : 0;
        const qint64 y = left->at(i);
        if (x < y)
            return 1;
        if (y < x)
            return -1;
    }
    return 0;
}

// Unwraps the outer JSON without decrypting. An absent iv reads as empty text, which decodes to an
// empty array without an error here; the length check in BackupCrypto then rejects it.
Result<DataExportService::Envelope> DataExportService::readEnvelope(const QByteArray &file)
{
    using R = Result<Envelope>;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file, &parseError);
    if (!doc.isObject())
        return R::error(parseError.error ? parseError.errorString() : QStringLiteral("not a JSON object"));
    const QJsonObject obj = doc.object();
    // Without the abort option stray characters would be skipped and other bytes returned.
    const auto iv = QByteArray::fromBase64Encoding(obj.value(QStringLiteral("iv")).toString().toLatin1(),
                                                   QByteArray::AbortOnBase64DecodingErrors);
    const auto data = QByteArray::fromBase64Encoding(obj.value(QStringLiteral("data")).toString().toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    if (!iv || !data)
        return R::error(QStringLiteral("iv or data is not Base64"));
    return Envelope{obj.value(QStringLiteral("passwordProtected")).toBool(false), *iv, *data};
}

bool DataExportService::importRefusedAsNewer()
{
    return g_importRefusedAsNewer.load();
}

void DataExportService::setImportRefusedAsNewer(bool refused)
{
    g_importRefusedAsNewer = refused;
}

void DataExportService::exportData(const QString &path, Done done)
{
    // Everything the stores hold is read here, on their thread; the copies
    // are implicitly shared, so this is cheap.
    DataExportModel model;
    model.exportDate = m_clock->now();
    model.appVersion = AppSettings::appVersion();
    model.readingProgress = m_stores.progress->getFullProgressMap();
    model.unlockedBadges = m_stores.achievements->unlockedBadges();
    model.streak = m_stores.achievements->currentStreak();
    model.lastOpenedDate = m_stores.achievements->lastOpenedDate();
    const QList<VerseActionProvider::Entry> actions = m_stores.verseActions->actions();
    const QJsonValue storedChats = m_stores.chatBox->read(QString::fromLatin1(ChatService::kSessionsKey));
    const std::optional<QString> password = m_password;

    offThread(
        this,
        [model = std::move(model), actions, storedChats, password, path]() mutable -> bool {
            for (const auto &[key, action] : actions)
                model.verseActions.append({key, action.toJson()});
            // The box holds the sessions as a string of JSON. A value of another type reads as
            // empty text and is treated like no chats.
            const QString chatText = storedChats.toString();
            if (!chatText.isEmpty() && chatText != QLatin1String("[]")) {
                // Taken as text, not through Qt's objects, which would sort
                // every conversation's keys.
                Result<QByteArray> sessions = compactArray(chatText.toUtf8());
                // Unreadable chat text is logged, and the rest of the data is still exported.
                if (sessions)
                    model.chatSessions = std::move(sessions).value();
                else
                    logLine(QStringLiteral("Error decoding chat sessions: ") + sessions.message());
            }
            const QByteArray iv = BackupCrypto::randomIv();
            const QByteArray key = getKey(password);
            if (iv.isEmpty() || key.isEmpty()) {
                logLine(QStringLiteral("Error exporting data: no secure random bytes or digest available"));
                return false;
            }
            const auto sealed = BackupCrypto::encrypt(model.toJson(), key, iv);
            if (!sealed) {
                logLine(QStringLiteral("Error exporting data: ") + sealed.message());
                return false;
            }
            // The IV and the flag stay readable, as importData needs them before it can decrypt:
            // the flag decides whether to ask for a password.
            const QByteArray file = OrderedJson::object({
                {"iv", OrderedJson::value(QString::fromLatin1(iv.toBase64()))},
                {"data", OrderedJson::value(QString::fromLatin1(sealed->toBase64()))},
                {"passwordProtected", OrderedJson::value(password.has_value() && !password->isEmpty())},
            });
            // QSaveFile writes to a temporary file and replaces the target only in commit, so a
            // failed or short write leaves an earlier backup at this path as it was.
            QSaveFile out(path);
            if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size() || !out.commit()) {
                logLine(QStringLiteral("Error exporting data: ") + out.errorString());
                return false;
            }
            logLine(QStringLiteral("Backup exported to: ") + path);
            return true;
        },
        [done = std::move(done)](bool ok) {
            if (done)
                done(ok);
        });
}

// Works in three steps: read the envelope, settle the password, then decrypt and check. A missing
// file calls done before this method returns; the other outcomes come after it has returned. If
// prompt never answers, done is not called.
void DataExportService::importData(const QString &path, PasswordPrompt prompt, Done done)
{
    if (!QFile::exists(path)) {
        logLine(QStringLiteral("Import file does not exist: ") + path);
        if (done)
            done(false);
        return;
    }
    auto fail = [done](const QString &error) {
        logLine(QStringLiteral("Error importing backup: ") + error);
        if (done)
            done(false);
    };

    struct Read
    {
        // Empty means the read succeeded and envelope is filled.
        QString error;
        Envelope envelope;
    };
    offThread(
        this,
        [path]() {
            Read read;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                read.error = file.errorString();
                return read;
            }
            Result<Envelope> envelope = readEnvelope(file.readAll());
            if (envelope)
                read.envelope = std::move(envelope).value();
            else
                read.error = envelope.message();
            return read;
        },
        [this, prompt = std::move(prompt), done, fail](Read read) {
            if (!read.error.isEmpty())
                return fail(read.error);
            const Envelope env = read.envelope;
            // Copied into the prompt's callback, which can run long after the enclosing lambda has
            // returned, so it captures by value.
            auto decrypt = [this, env, done, fail](const std::optional<QString> &password) {
                const QByteArray key = getKey(password);
                offThread(
                    this,
                    [env, key]() -> Result<Decoded> {
                        const auto plain = BackupCrypto::decrypt(env.data, key, env.iv);
                        if (!plain)
                            return Result<Decoded>::error(plain.message());
                        // Malformed UTF-8 is replaced, as a wrong key most often produces it.
                        const auto model = DataExportModel::fromJson(QString::fromUtf8(*plain).toUtf8());
                        // Also catches a wrong key whose padding happened to look right, since the
                        // result is then hardly ever valid JSON.
                        if (!model)
                            return Result<Decoded>::error(model.message());
                        Decoded decoded;
                        const auto order = compareVersions(model->appVersion, AppSettings::appVersion());
                        if (!order)
                            return Result<Decoded>::error(order.message());
                        // Returned as a value, not an error, so that the service's thread can set
                        // the flag. Tested before the records are converted, so a newer backup
                        // with records this version cannot read is still reported as newer. A
                        // 1.5.0 file in a 1.4.9 app gives 1 and stops here.
                        if (*order > 0) {
                            decoded.newer = true;
                            return decoded;
                        }
                        // Every record is converted and checked here, before
                        // any store is touched.
                        for (const auto &[recordKey, json] : model->verseActions) {
                            auto action = VerseAction::fromJson(json);
                            if (!action)
                                return Result<Decoded>::error(
                                    QStringLiteral("verse action %1: %2").arg(recordKey, action.message()));
                            decoded.actions.append({recordKey, *action});
                        }
                        auto sessions =
                            ChatSession::fromList(QJsonDocument::fromJson(model->chatSessions).array());
                        if (!sessions)
                            return Result<Decoded>::error(sessions.message());
                        decoded.sessions = *sessions;
                        // restore does not look at the outcome of importProgress, so a bad map has
                        // to be found here.
                        if (Status s = ProgressService::validateProgressMap(model->readingProgress); !s)
                            return Result<Decoded>::error(s.message());
                        decoded.progress = model->readingProgress;
                        decoded.badges = model->unlockedBadges;
                        decoded.streak = model->streak;
                        decoded.lastOpenedDate = model->lastOpenedDate;
                        return decoded;
                    },
                    [this, done, fail](Result<Decoded> decoded) {
                        if (!decoded)
                            return fail(decoded.message());
                        if (decoded->newer) {
                            setImportRefusedAsNewer(true);
                            logLine(QStringLiteral("⚠️ Backup comes from a newer version; nothing was changed."));
                            if (done)
                                done(false);
                            return;
                        }
                        restore(*decoded, done);
                    });
            };
            // The user is asked only when the file is protected and the service holds no password.
            if (!env.isProtected || (m_password && !m_password->isEmpty()))
                return decrypt(m_password);
            if (!prompt) {
                if (done)
                    done(false);
                return;
            }
            // An empty answer counts as cancelling; passed on, getKey would swap it for the
            // AppSettings phrase. The callback holds this, so the service must still exist when
            // the answer comes.
            prompt([decrypt, done](std::optional<QString> answer) {
                if (!answer || answer->isEmpty()) {
                    if (done)
                        done(false);
                    return;
                }
                decrypt(answer);
            });
        });
}

// Replaces and does not merge: what the stores held is gone once the clears have run, and nothing
// here puts it back. Data that can be refused must therefore be refused in the worker, before this
// is called.
void DataExportService::restore(const Decoded &decoded, Done done)
{
    // The clears come first, as one placed after its import would wipe the restored data.
    m_stores.verseActions->clearAllActions();
    m_stores.chats->clearAllSessions();
    m_stores.progress->clearAllProgress();
    m_stores.achievements->clearAllAchievements();
    // Checked before anything was cleared; cannot fail here.
    m_stores.progress->importProgress(decoded.progress);
    m_stores.achievements->importUnlockedBadges(decoded.badges);
    m_stores.achievements->importStreakData(decoded.streak, decoded.lastOpenedDate);
    m_stores.verseActions->importActions(decoded.actions);
    m_stores.chats->importSessions(decoded.sessions);
    logLine(QStringLiteral("Backup imported successfully."));
    if (done)
        done(true);
}

} // namespace tessarine
