/*
 * Wraps a SQLite handle, its statements and its transactions so that destructors release them. A
 * Connection opens the database and owns the cache of long-lived statements; a Statement either
 * prepares its own SQL or borrows from that cache, then goes through bind, step and column reads.
 * Transaction and Savepoint undo their work on scope exit unless told to keep it. All of them hold
 * a reference to their Connection, so it must outlive them.
 */
#include "Sqlite.h"

#include <QUrl>

namespace tessarine::sqlite {

Connection::~Connection()
{
    // Finalised before the close: sqlite3_close_v2 keeps a connection alive while statements on it
    // remain.
    for (auto &[sql, stmt] : m_cache)
        sqlite3_finalize(stmt);
    if (m_db)
        sqlite3_close_v2(m_db);
}

namespace {

// sqlite3_open_v2 with the connection's usual settings; null with the error
// and its code on failure.
sqlite3 *openHandle(const QByteArray &name, int flags, QString &error, int &code)
{
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(name.constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    // A failed open usually still yields a handle, which holds the message and must be closed. The
    // error is therefore read first; without a handle, rc alone supplies it.
    if (rc != SQLITE_OK) {
        error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        code = db ? sqlite3_extended_errcode(db) : rc;
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 10000);
    return db;
}

} // namespace

bool Connection::open(const QString &path, bool create)
{
    int flags = SQLITE_OPEN_READWRITE;
    if (create)
        flags |= SQLITE_OPEN_CREATE;
    m_db = openHandle(path.toUtf8(), flags, m_openError, m_openCode);
    return m_db != nullptr;
}

bool Connection::openReadOnly(const QString &path)
{
    // A URI, so the file name is percent-encoded: '?' or '#' in a folder
    // name must stay part of the path.
    const QByteArray uri = "file:" + QUrl::toPercentEncoding(path, "/") + "?immutable=1";
    m_db = openHandle(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, m_openError, m_openCode);
    return m_db != nullptr;
}

bool Connection::exec(const char *sql)
{
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

QString Connection::lastError() const
{
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : m_openError;
}

int Connection::lastCode() const
{
    return m_db ? sqlite3_extended_errcode(m_db) : m_openCode;
}

qint64 Connection::queryInt(const char *sql, qint64 fallback)
{
    Statement st(*this, sql);
    // A row holding NULL counts as a result: max() over an empty table gives 0, not fallback.
    return st.isValid() && st.step() == SQLITE_ROW ? st.columnInt(0) : fallback;
}

sqlite3_stmt *Connection::cachedStatement(const char *sql)
{
    const auto it = m_cache.find(sql);
    if (it != m_cache.end())
        return it->second;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
        return nullptr;
    // A failed prepare is not stored, so the next call tries again. Two live cached Statements on
    // the same literal would share one cursor and its bindings.
    m_cache.emplace(sql, stmt);
    return stmt;
}

Statement::Statement(Connection &conn, const char *sql, bool cached) : m_conn(conn), m_cached(cached)
{
    if (cached)
        m_stmt = conn.cachedStatement(sql);
    else if (sqlite3_prepare_v2(conn.handle(), sql, -1, &m_stmt, nullptr) != SQLITE_OK)
        m_stmt = nullptr;
}

Statement::~Statement()
{
    if (m_cached) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    } else {
        sqlite3_finalize(m_stmt);
    }
}

void Statement::bind(int index, std::string_view text)
{
    // A view with a null data pointer binds NULL, not empty text.
    sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void Statement::bindStatic(int index, std::string_view text)
{
    sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

void Statement::bind(int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 dies on return.
    sqlite3_bind_text(m_stmt, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

void Statement::bind(int index, qint64 value)
{
    sqlite3_bind_int64(m_stmt, index, value);
}

void Statement::bindNull(int index)
{
    sqlite3_bind_null(m_stmt, index);
}

int Statement::step()
{
    return m_stmt ? sqlite3_step(m_stmt) : SQLITE_MISUSE;
}

bool Statement::run()
{
    int rc;
    while ((rc = step()) == SQLITE_ROW) {
    }
    return rc == SQLITE_DONE;
}

void Statement::rewind()
{
    // SQLite refuses binds on a stepped statement until it is reset, so this comes before the next
    // round of binds.
    sqlite3_reset(m_stmt);
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

std::string_view Statement::columnUtf8(int col) const
{
    // Fetched before the byte count, because this call may convert the value to UTF-8 and change
    // its length.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, col));
    return text ? std::string_view(text, size_t(sqlite3_column_bytes(m_stmt, col))) : std::string_view();
}

QString Statement::columnText(int col) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, col));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, col)) : QString();
}

qint64 Statement::columnInt(int col) const
{
    return sqlite3_column_int64(m_stmt, col);
}

bool Statement::columnIsNull(int col) const
{
    return sqlite3_column_type(m_stmt, col) == SQLITE_NULL;
}

QString Statement::error() const
{
    return m_conn.lastError();
}

Transaction::Transaction(Connection &conn, bool immediate) : m_conn(conn)
{
    // If BEGIN fails, as it does inside an open transaction, m_active stays false and the
    // destructor leaves the outer transaction alone.
    m_active = conn.exec(immediate ? "BEGIN IMMEDIATE" : "BEGIN");
}

Transaction::~Transaction()
{
    if (m_active)
        m_conn.exec("ROLLBACK");
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    m_active = false;
    if (m_conn.exec("COMMIT"))
        return true;
    // A COMMIT that fails as busy leaves the transaction open, and the destructor no longer acts
    // once m_active is false.
    m_conn.exec("ROLLBACK");
    return false;
}

Savepoint::Savepoint(Connection &conn, const char *name) : m_conn(conn), m_name(name)
{
    m_active = conn.exec(("SAVEPOINT " + m_name).constData());
}

Savepoint::~Savepoint()
{
    if (m_active) {
        m_conn.exec(("ROLLBACK TO " + m_name).constData());
        // ROLLBACK TO undoes the changes but leaves the savepoint on the stack; RELEASE removes
        // it.
        m_conn.exec(("RELEASE " + m_name).constData());
    }
}

bool Savepoint::release()
{
    if (!m_active)
        return false;
    m_active = false;
    return m_conn.exec(("RELEASE " + m_name).constData());
}

} // namespace tessarine::sqlite
