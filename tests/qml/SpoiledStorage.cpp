/*
 * Builds one named kind of storage damage in a folder before the application opens it, then lets a
 * test ask what became of the damaged bytes. The constructor picks the folder, prepare() makes the
 * damage for the case, and remember() records the spoiled name with its hash. The two queries at
 * the end hash the folder's present contents and compare them with that record. Cases about
 * read-only or full storage use a small mounted file system instead of the temporary folder, and
 * set a skip reason where that cannot be had.
 */
#include "SpoiledStorage.h"

#include "tessarine/bible/BibleDatabase.h"
#include "tessarine/storage/BoxStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

SpoiledStorage::SpoiledStorage(const QString &caseName, const QString &assetsDir)
    : m_case(caseName)
{
    if (m_case.isEmpty())
        return;
    // prepare() and its helpers build their paths from m_folder, so it is set first; a mount case
    // replaces it with the mount's path.
    m_folder = m_dir.path();
    prepare(assetsDir);
    // Every case has been past the first-run steps; a mounted folder got
    // its flags before it was filled or made read-only.
    if (!m_mount)
        writeFile(m_folder + QStringLiteral("/onboarding_status.json"),
                  R"({"has_seen_onboarding": true, "setup_completed": true})");
}

SpoiledStorage::~SpoiledStorage() = default;

// Both objects are locals, so the database is closed before the caller damages its file. db is
// declared last and therefore destroyed first, while the box store it was built with still exists.
void SpoiledStorage::makeDatabase(const QString &assetsDir)
{
    tessarine::BoxStore boxes(m_folder);
    tessarine::BibleDatabase db(m_folder + QStringLiteral("/tessarine.db"), assetsDir, boxes.defaultBox());
    if (!db.open())
        qFatal("cannot make the database to spoil");
}

// Call this after the damage is complete: the hash taken here is what both queries compare
// against.
void SpoiledStorage::remember(const QString &name, const QString &asideLabel)
{
    m_spoiledName = name;
    m_asideLabel = asideLabel;
    m_spoiledHash = hashOf(m_folder + u'/' + name);
}

// A folder's hash is the hash of its files' hashes in name order, so the order in which the file
// system lists them does not matter. A path that cannot be read gives an empty array.
QByteArray SpoiledStorage::hashOf(const QString &path)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (QFileInfo(path).isDir()) {
        for (const QString &name : QDir(path).entryList(QDir::Files, QDir::Name))
            hash.addData(hashOf(path + u'/' + name));
        return hash.result();
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    hash.addData(&f);
    return hash.result();
}

void SpoiledStorage::prepare(const QString &assetsDir)
{
    const QString db = m_folder + QStringLiteral("/tessarine.db");
    if (m_case == QLatin1String("db_cut")) {
        makeDatabase(assetsDir);
        QFile f(db);
        // The SQLite header at the start survives; the pages in the second half are gone.
        f.resize(f.size() / 2);
        remember(QStringLiteral("tessarine.db"));
    } else if (m_case == QLatin1String("db_noise")) {
        QByteArray noise(1 << 20, Qt::Uninitialized);
        // A fixed pattern, so every run spoils the file alike: byte 0 is 13, byte 1 is 7932 % 251
        // = 151.
        for (qsizetype i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 7919 + 13) % 251);
        writeFile(db, noise);
        remember(QStringLiteral("tessarine.db"));
    } else if (m_case == QLatin1String("db_empty")) {
        // SQLite takes a file of zero bytes for a new database. Nothing is remembered, so both
        // queries answer false for this case.
        writeFile(db, {});
    } else if (m_case == QLatin1String("db_folder")) {
        QDir().mkpath(db);
        writeFile(db + QStringLiteral("/inside"), "kept");
        remember(QStringLiteral("tessarine.db"));
    } else if (m_case == QLatin1String("db_wal_garbage")) {
        makeDatabase(assetsDir);
        // Only the write-ahead log is garbage; the database beside it stays as makeDatabase() left
        // it.
        writeFile(db + QStringLiteral("-wal"), QByteArray(32 * 1024, 'g'));
        remember(QStringLiteral("tessarine.db-wal"));
    } else if (m_case == QLatin1String("db_newer")) {
        makeDatabase(assetsDir);
        // Leaving WAL mode first puts the version number into tessarine.db itself, the one file
        // that is hashed below.
        sqlite3 *raw = nullptr;
        if (sqlite3_open(db.toUtf8().constData(), &raw) != SQLITE_OK
            || sqlite3_exec(raw, "PRAGMA journal_mode=DELETE; PRAGMA user_version = 99", nullptr, nullptr, nullptr)
                   != SQLITE_OK)
            qFatal("cannot mark the database newer");
        sqlite3_close(raw);
        remember(QStringLiteral("tessarine.db"));
    } else if (m_case == QLatin1String("folder_readonly") || m_case == QLatin1String("disk_full")
               || m_case == QLatin1String("disk_filled")) {
        // disk_full gets 2 MiB and no database. The other two get 64 MiB, because makeDatabase()
        // has to succeed there first.
        m_mount = std::make_unique<tessarine::testing::SmallMount>(m_case == QLatin1String("disk_full")
                                                                      ? 2 * 1024 * 1024
                                                                      : 64 * 1024 * 1024);
        // m_mount stays set after a failed mount, so the constructor writes no flags either.
        if (!m_mount->isMounted()) {
            m_skipReason = m_mount->reason();
            return;
        }
        m_folder = m_mount->path();
        writeFile(m_folder + QStringLiteral("/onboarding_status.json"),
                  R"({"has_seen_onboarding": true, "setup_completed": true})");
        if (m_case == QLatin1String("folder_readonly")) {
            makeDatabase(assetsDir);
            if (!m_mount->makeReadOnly())
                m_skipReason = QStringLiteral("cannot remount the data folder read-only");
        } else if (m_case == QLatin1String("disk_filled")) {
            // Set up on an earlier launch; the disk filled up since.
            makeDatabase(assetsDir);
            if (!m_mount->fill())
                m_skipReason = QStringLiteral("cannot fill the data folder's file system");
        }
    } else if (m_case.startsWith(QLatin1String("box_"))) {
        // The reader's annotations, spoiled four ways.
        const QByteArray record =
            R"({"actions": {"Genesis|1|1": {"book": "Genesis", "chapter": 1, "verses": [1], )"
            R"("highlightColor": "#03c93e", "isBookmarked": true, "note": "kept", "tags": null, "updatedAt": null, )"
            R"("groupStartVerse": 1, "savedVerseText": null, "translationKey": "KJV"}}})";
        // box_not_utf8 puts 0x28 where 0xC3 needs a continuation byte; box_array is valid JSON
        // with the wrong root type; box_deep is balanced but nested 100000 levels.
        QByteArray bytes;
        if (m_case == QLatin1String("box_cut"))
            bytes = record.left(record.size() / 2);
        else if (m_case == QLatin1String("box_not_utf8"))
            bytes = QByteArray(record).replace("kept", "k\xC3\x28\xFFt");
        else if (m_case == QLatin1String("box_array"))
            bytes = '[' + record + ']';
        else if (m_case == QLatin1String("box_deep"))
            bytes = R"({"actions": )" + QByteArray(100000, '[') + QByteArray(100000, ']') + '}';
        else
            qFatal("unknown storage case %s", qPrintable(m_case));
        writeFile(m_folder + QStringLiteral("/verse_actions.json"), bytes);
        remember(QStringLiteral("verse_actions.json"), QStringLiteral(".corrupt"));
    } else {
        qFatal("unknown storage case %s", qPrintable(m_case));
    }
}

QStringList SpoiledStorage::entries() const
{
    return QDir(m_folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

bool SpoiledStorage::spoiledFileUnchanged() const
{
    return !m_spoiledName.isEmpty() && hashOf(m_folder + u'/' + m_spoiledName) == m_spoiledHash;
}

bool SpoiledStorage::spoiledFileKeptAside() const
{
    if (m_spoiledName.isEmpty())
        return false;
    // Matches names such as tessarine.db.damaged-*. Exactly one match is required, so a second
    // copy also gives false.
    const QStringList aside = QDir(m_folder).entryList({m_spoiledName + m_asideLabel + QStringLiteral("-*")},
                                                      QDir::Files | QDir::Dirs);
    return aside.size() == 1 && hashOf(m_folder + u'/' + aside.first()) == m_spoiledHash;
}
