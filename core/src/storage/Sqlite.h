#pragma once

#include <QString>

#include <sqlite3.h>

#include <string_view>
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
    bool isOpen() const { return m_db != nullptr; }
    sqlite3 *handle() const { return m_db; }

    // Runs one or more statements without parameters; false on error.
    bool exec(const char *sql);
    QString lastError() const;

    // The single integer a query without parameters yields; fallback when none.
    qint64 queryInt(const char *sql, qint64 fallback = 0);

private:
    sqlite3 *m_db = nullptr;
    QString m_openError;
};

class Statement
{
public:
    Statement(Connection &conn, const char *sql);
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
    void reset();

    QString columnText(int col) const;
    qint64 columnInt(int col) const;
    bool columnIsNull(int col) const;

    QString error() const;

private:
    Connection &m_conn;
    sqlite3_stmt *m_stmt = nullptr;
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
