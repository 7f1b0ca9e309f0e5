#pragma once

#include <QString>

#include <sqlite3.h>

#include <string_view>
#include <unordered_map>
#include <utility>

// A thin RAII layer over the SQLite C API: connections, prepared statements
// and transactions. Values are always bound, never spliced into SQL.
namespace tessarine::sqlite {

class Connection
{
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    Connection(Connection &&other) noexcept : m_db(std::exchange(other.m_db, nullptr)) {}

    // Opens (and with create=true creates) the file; false with lastError() set.
    bool open(const QString &path, bool create);
    // Opens an existing file for reading only, without the locks and the
    // -shm file a read-only or full folder cannot give: for a file nothing
    // else writes.
    bool openReadOnly(const QString &path);
    bool isOpen() const { return m_db != nullptr; }
    sqlite3 *handle() const { return m_db; }

    // Runs one or more statements without parameters; false on error.
    bool exec(const char *sql);
    QString lastError() const;
    // The extended result code of the last failure, the open's included.
    int lastCode() const;

    // The single integer a query without parameters yields; fallback when none.
    qint64 queryInt(const char *sql, qint64 fallback = 0);

    // A prepared statement kept for the life of the connection, keyed by the
    // address of its SQL text (a string literal); null when it fails to prepare.
    sqlite3_stmt *cachedStatement(const char *sql);

private:
    sqlite3 *m_db = nullptr;
    QString m_openError;
    int m_openCode = SQLITE_OK;
    std::unordered_map<const char *, sqlite3_stmt *> m_cache;
};

class Statement
{
public:
    // With cached = true the statement is borrowed from the connection's
    // cache (sql must be a string literal) and reset, not finalised, after use:
    // hot queries skip the parse.
    Statement(Connection &conn, const char *sql, bool cached = false);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool isValid() const { return m_stmt != nullptr; }

    void bind(int index, std::string_view text);
    // The text must outlive the next step() or reset().
    void bindStatic(int index, std::string_view text);
    void bind(int index, const QString &text);
    void bind(int index, qint64 value);
    void bind(int index, int value) { bind(index, static_cast<qint64>(value)); }
    void bindNull(int index);

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    // Steps to completion; false on error.
    bool run();
    // Ready to step again, bindings cleared.
    void reset();
    // Ready to step again with the same bindings; every value is bound anew
    // in hot loops, so clearing them would be wasted work.
    void rewind();

    QString columnText(int col) const;
    // The column's UTF-8 bytes, valid until the next step() or reset().
    std::string_view columnUtf8(int col) const;
    qint64 columnInt(int col) const;
    bool columnIsNull(int col) const;

    QString error() const;

private:
    Connection &m_conn;
    sqlite3_stmt *m_stmt = nullptr;
    bool m_cached = false;
};

// BEGIN on construction (IMMEDIATE when asked), ROLLBACK unless commit() ran.
class Transaction
{
public:
    explicit Transaction(Connection &conn, bool immediate = false);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool isActive() const { return m_active; }
    bool commit();

private:
    Connection &m_conn;
    bool m_active = false;
};

// A named savepoint that rolls back to itself unless released.
class Savepoint
{
public:
    Savepoint(Connection &conn, const char *name);
    ~Savepoint();
    bool release();

private:
    Connection &m_conn;
    QByteArray m_name;
    bool m_active = false;
};

} // namespace tessarine::sqlite
