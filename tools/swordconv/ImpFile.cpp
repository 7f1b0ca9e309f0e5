/*
 * Splits a SWORD import/export dump into key and body pairs. read() loads the file and hands its
 * text to parse(), which walks it line by line and treats an empty result as no error; read() is
 * the one that turns it into a failure.
 */
#include "ImpFile.h"

#include <QFile>

namespace tessarine::swordconv {

Result<QList<ImpFile::Entry>> ImpFile::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result<QList<Entry>>::error(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    const QString text = QString::fromUtf8(file.readAll());
    QList<Entry> entries = parse(text);
    if (entries.isEmpty())
        return Result<QList<Entry>>::error(QStringLiteral("%1 holds no $$$ entries").arg(path));
    return entries;
}

QList<ImpFile::Entry> ImpFile::parse(QStringView text)
{
    QList<Entry> entries;
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype end = text.indexOf(u'\n', pos);
        // The last line may lack a newline; it then runs to the end of the text.
        if (end < 0)
            end = text.size();
        QStringView line = text.sliced(pos, end - pos);
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.startsWith(u"$$$")) {
            entries.append({line.sliced(3).trimmed().toString(), QString()});
        } else if (!entries.isEmpty()) {
            QString &body = entries.last().body;
            // The newline goes between lines, not after them, so lines "a", "", "b" give "a\n\nb".
            // Blank lines directly after the key leave the body empty and vanish.
            if (!body.isEmpty())
                body += u'\n';
            body += line;
        }
        pos = end + 1;
    }
    return entries;
}

} // namespace tessarine::swordconv
