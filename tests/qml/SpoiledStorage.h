#pragma once

#include "TestSupport.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A data folder spoiled the way a reader's machine can spoil it, prepared
// before the application starts over it. The case comes from
// TESSARINE_TEST_STORAGE; QML reaches this object as storage.
class SpoiledStorage : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString caseName READ caseName CONSTANT)
    Q_PROPERTY(QString skipReason READ skipReason CONSTANT)

public:
    // Prepares caseName in a folder of its own; an empty name prepares
    // nothing and folder() is empty.
    SpoiledStorage(const QString &caseName, const QString &assetsDir);
    ~SpoiledStorage() override;

    QString folder() const { return m_folder; }
    QString caseName() const { return m_case; }
    // Why this case cannot be prepared here (it needs root to mount).
    QString skipReason() const { return m_skipReason; }

    // The names in the data folder now.
    Q_INVOKABLE QStringList entries() const;
    // Whether the spoiled file (or folder) is still where it was, byte for byte.
    Q_INVOKABLE bool spoiledFileUnchanged() const;
    // Whether a copy of the spoiled file lies aside, byte for byte.
    Q_INVOKABLE bool spoiledFileKeptAside() const;

private:
    void prepare(const QString &assetsDir);
    void makeDatabase(const QString &assetsDir);
    // name is the spoiled file; a copy of it must end up as name + label + "-<time>".
    void remember(const QString &name, const QString &asideLabel = QStringLiteral(".damaged"));
    static QByteArray hashOf(const QString &path);

    QString m_case;
    QString m_folder;
    QString m_skipReason;
    QTemporaryDir m_dir;
    std::unique_ptr<tessarine::testing::SmallMount> m_mount;
    QString m_spoiledName;
    QString m_asideLabel;
    QByteArray m_spoiledHash;
};
