#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace tessarine {
class BibleDatabase;
class BoxStore;
}

namespace tessarine::testing {

// The shipped King James text, opened in a database of its own in a
// temporary folder, for the tests of a suite to share.
class ShippedKjv
{
public:
    ShippedKjv();
    ~ShippedKjv();
    // Null when the database could not be opened.
    BibleDatabase *database() const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<BoxStore> m_boxes;
    std::unique_ptr<BibleDatabase> m_db;
    bool m_open = false;
};

// The generated assets of this build (kjv_strongs.json, lexicons/).
QString buildAssetsDir();

// Spins the Qt event loop until pred() holds or timeoutMs passes; returns pred().
bool waitUntil(const std::function<bool()> &pred, int timeoutMs = 5000);

// Seals a hand-made backup payload (DataExportModel JSON) into a backup file
// at path, under password or the default key; false when it cannot.
bool writeSealedBackup(const QString &path, const QByteArray &payload,
                       const std::optional<QString> &password = std::nullopt);

// A small tmpfs mounted on a fresh folder for the life of the object, to
// meet a full disk or a read-only file system for real. Mounting needs root:
// isMounted() says whether it worked, and reason() why not.
class SmallMount
{
public:
    explicit SmallMount(qint64 bytes);
    ~SmallMount();
    SmallMount(const SmallMount &) = delete;
    SmallMount &operator=(const SmallMount &) = delete;

    bool isMounted() const { return m_mounted; }
    QString reason() const { return m_reason; }
    QString path() const { return m_dir.path(); }
    // Remounts it read-only; false when that fails.
    bool makeReadOnly();
    // Fills the free space with one file, so the next write fails.
    bool fill();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_reason;
};

// Every object in the JSON text with its keys in the order the text writes
// them, found without Qt's JSON types (which sort keys). Each object is named
// by its path: "" for the top level, then "/<key>" or "/<index>" a step, as
// "/chatSessions/0/messages/1". Empty when text is not well-formed JSON.
QList<std::pair<QString, QStringList>> objectKeyOrders(const QByteArray &json);

} // namespace tessarine::testing
