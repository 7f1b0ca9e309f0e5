/*
 * Supplies the tests with real surroundings: a Bible database in a temporary folder, sealed backup
 * files, a file system small enough to fill, and the key order of JSON text. Failures come back as
 * values (a null database, false, a reason text, an empty list), so callers have to check them.
 * Folders, mounts and databases belong to objects whose destructors release them. The JSON reader
 * is written by hand because QJsonObject sorts its keys and loses the order in the text.
 */
#include "TestSupport.h"

#include "tessarine/backup/BackupCrypto.h"
#include "tessarine/backup/DataExportService.h"
#include "tessarine/bible/BibleDatabase.h"
#include "tessarine/storage/BoxStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QThreadPool>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tessarine::testing {

// Each initialiser uses the member before it, so the class must declare the folder, the box store
// and the database in this order.
ShippedKjv::ShippedKjv()
    : m_dir(std::make_unique<QTemporaryDir>())
    , m_boxes(std::make_unique<BoxStore>(m_dir->path() + QStringLiteral("/boxes")))
    , m_db(std::make_unique<BibleDatabase>(m_dir->path() + QStringLiteral("/bible.db"), buildAssetsDir(),
                                           m_boxes->defaultBox()))
{
    m_open = m_db->open().isOk();
}

ShippedKjv::~ShippedKjv()
{
    // Work a test handed to the pool (a search a closed screen no longer
    // waits for) may still be reading the database, as the application's
    // context waits for before it lets the database go.
    QThreadPool::globalInstance()->waitForDone();
}

BibleDatabase *ShippedKjv::database() const
{
    return m_open ? m_db.get() : nullptr;
}

QString buildAssetsDir()
{
    // A variable that is set but empty counts as unset, and the path compiled in is used.
    const QByteArray env = qgetenv("TESSARINE_ASSETS_DIR");
    return env.isEmpty() ? QStringLiteral(TESSARINE_BUILD_ASSETS_DIR) : QString::fromLocal8Bit(env);
}

// The predicate is tested before the clock, so a condition that already holds succeeds even with a
// timeout of 0. It may run many times. Events are processed between tests so that queued signals
// and timers can make it true, and the 1 ms sleep keeps an idle wait from spinning.
bool waitUntil(const std::function<bool()> &pred, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// The initialisation vector is stored beside the data because decryption needs the same one. An
// empty password still counts as a password: passwordProtected is false only for nullopt.
bool writeSealedBackup(const QString &path, const QByteArray &payload, const std::optional<QString> &password)
{
    const QByteArray iv = BackupCrypto::randomIv();
    const auto sealed = BackupCrypto::encrypt(payload, DataExportService::getKey(password), iv);
    if (!sealed)
        return false;
    QFile f(path);
    return f.open(QIODevice::WriteOnly)
           && f.write(QJsonDocument(QJsonObject{{QStringLiteral("iv"), QString::fromLatin1(iv.toBase64())},
                                                {QStringLiteral("data"), QString::fromLatin1(sealed->toBase64())},
                                                {QStringLiteral("passwordProtected"), password.has_value()}})
                          .toJson())
                  > 0;
}

SmallMount::SmallMount(qint64 bytes)
{
    if (geteuid() != 0) {
        m_reason = QStringLiteral("mounting a small file system needs root");
        return;
    }
    // For 2 MiB this gives "size=2097152,mode=0755".
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (::mount("tessarine-test", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options.constData())
        != 0) {
        m_reason = QStringLiteral("cannot mount a tmpfs here: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_mounted = true;
}

SmallMount::~SmallMount()
{
    // A detached unmount succeeds even while files in it are open. It runs before m_dir is
    // destroyed, so the temporary folder is no longer a mount point when it is removed.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

// The kernel refuses this remount while a file there is open for writing, so writers have to be
// closed first.
bool SmallMount::makeReadOnly()
{
    return m_mounted
           && ::mount("tessarine-test", QFile::encodeName(m_dir.path()).constData(), "tmpfs",
                      MS_REMOUNT | MS_RDONLY, nullptr)
                  == 0;
}

// Callers check isMounted() first, since this writes until the file system under m_dir is full.
// The filler file is left in place; removing it would give the space back.
bool SmallMount::fill()
{
    QFile filler(m_dir.path() + QStringLiteral("/.filler"));
    // Unbuffered, so a write that does not fit fails here and not at close.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(64 * 1024, '\0');
    while (filler.write(block) == block.size()) {
    }
    // Then the last bytes that still fit.
    while (filler.write(block.constData(), 512) == 512) {
    }
    return true;
}

} // namespace tessarine::testing

namespace tessarine::testing {
namespace {

// A recursive reader of JSON text that notes each object's keys in order.
class KeyOrderReader
{
public:
    explicit KeyOrderReader(const QByteArray &text) : m_text(text) {}

    // True only when the text is one value with nothing but blanks around it. After a failure out
    // may hold entries already read.
    bool read(QList<std::pair<QString, QStringList>> &out)
    {
        m_out = &out;
        const bool ok = value(QString(), 0);
        skipBlanks();
        return ok && m_pos == m_text.size();
    }

private:
    // Bounds the recursion, and with it the stack: the root is depth 0, and a value at depth 513
    // is refused.
    static constexpr int kMaxDepth = 512;

    void skipBlanks()
    {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\n' || m_text[m_pos] == '\r'
                                         || m_text[m_pos] == '\t'))
            ++m_pos;
    }

    bool string(QString *decoded)
    {
        if (m_pos >= m_text.size() || m_text[m_pos] != '"')
            return false;
        const qsizetype start = m_pos;
        for (++m_pos; m_pos < m_text.size(); ++m_pos) {
            if (m_text[m_pos] == '\\') {
                // Steps over the escaped character, so that \" does not end the string.
                ++m_pos;
            } else if (m_text[m_pos] == '"') {
                ++m_pos;
                if (decoded) {
                    // Qt decodes the escapes; the brackets are there because a JSON document needs
                    // an array or object as its root.
                    const QJsonDocument one = QJsonDocument::fromJson('[' + m_text.mid(start, m_pos - start) + ']');
                    *decoded = one.array().at(0).toString();
                }
                return true;
            }
        }
        return false;
    }

    // Appends one entry for each object, parents before children, with its path and keys. {"a":
    // [1, {"b": 2}]} gives "" with [a], then "/a/1" with [b].
    bool value(const QString &path, int depth)
    {
        skipBlanks();
        if (m_pos >= m_text.size() || depth > kMaxDepth)
            return false;
        const char c = m_text[m_pos];
        if (c == '"')
            return string(nullptr);
        if (c == '{' || c == '[') {
            const bool object = c == '{';
            // An index and not a reference: nested objects append to the same list, which may move
            // its elements.
            const qsizetype slot = m_out->size();
            if (object)
                m_out->append({path, {}});
            ++m_pos;
            skipBlanks();
            for (int index = 0; m_pos < m_text.size() && m_text[m_pos] != (object ? '}' : ']'); ++index) {
                // A trailing comma fails: after it, string() or value() finds the closing bracket
                // where a key or value must start.
                if (index > 0) {
                    if (m_text[m_pos] != ',')
                        return false;
                    ++m_pos;
                    skipBlanks();
                }
                // Array elements use their index as the path step; for objects string() replaces
                // it with the key. A repeated key is listed again.
                QString step = QString::number(index);
                if (object) {
                    if (!string(&step))
                        return false;
                    (*m_out)[slot].second.append(step);
                    skipBlanks();
                    if (m_pos >= m_text.size() || m_text[m_pos] != ':')
                        return false;
                    ++m_pos;
                }
                if (!value(path + u'/' + step, depth + 1))
                    return false;
                skipBlanks();
            }
            if (m_pos >= m_text.size())
                return false;
            ++m_pos;
            return true;
        }
        // A number or a literal: everything up to the next delimiter.
        const qsizetype start = m_pos;
        // The spelling of numbers and literals is not checked, as only key order matters here.
        while (m_pos < m_text.size() && !QByteArrayView(",]} \n\r\t").contains(m_text[m_pos]))
            ++m_pos;
        return m_pos > start;
    }

    // Held by reference, so the text must outlive the reader.
    const QByteArray &m_text;
    qsizetype m_pos = 0;
    QList<std::pair<QString, QStringList>> *m_out = nullptr;
};

} // namespace

QList<std::pair<QString, QStringList>> objectKeyOrders(const QByteArray &json)
{
    QList<std::pair<QString, QStringList>> out;
    // Entries read before an error are dropped. An empty list therefore means malformed text or
    // text without objects, such as [1].
    if (!KeyOrderReader(json).read(out))
        return {};
    return out;
}

} // namespace tessarine::testing
