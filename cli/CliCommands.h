#pragma once

#include <QStringList>
#include <QTextStream>

namespace tessarine {

class BibleDatabase;

// The command-line reader: each command writes its answer to out and
// problems to err, and returns the process exit code.
class CliCommands
{
public:
    CliCommands(BibleDatabase &db, QTextStream &out, QTextStream &err) : m_db(db), m_out(out), m_err(err) {}

    int read(const QStringList &args, bool studyMode);
    int search(const QStringList &args);
    int strongs(const QStringList &args);

private:
    // The active translation's name for what the user typed ("1 Samuel",
    // "I Samuel", "1sa", "sam"); empty when nothing matches.
    QString resolveBook(const QString &typed);

    BibleDatabase &m_db;
    QTextStream &m_out;
    QTextStream &m_err;
};

} // namespace tessarine
