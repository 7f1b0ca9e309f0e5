// Box documents as found on disk, through BoxStore::open(): the bytes are
// written as "<folder>/fuzz.json" and the box is opened.
//
// Invariants:
// - a document that is not a JSON object leaves no half state: the box
//   opens empty, and the file is moved aside whole (its bytes unchanged)
//   rather than left to be overwritten;
// - a loaded box holds the document's members, and the ordered text of
//   every member (readJsonText) is the same value read() gives;
// - what was loaded survives a write and a reopen unchanged.

#include "FuzzSupport.h"

#include "tessarine/storage/BoxStore.h"
#include "tessarine/storage/KeyValueBox.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

using tessarine::BoxStore;
using tessarine::KeyValueBox;

namespace {

const QString kName = QStringLiteral("fuzz");
const QString kProbe = QStringLiteral("\x01probe");

QJsonValue parsedValue(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument wrapped = QJsonDocument::fromJson('[' + text + ']', &error);
    FUZZ_CHECK(error.error == QJsonParseError::NoError);
    FUZZ_CHECK(wrapped.array().size() == 1);
    return wrapped.array().first();
}

void checkLoaded(KeyValueBox *box, const QJsonObject &expected)
{
    FUZZ_CHECK(box->snapshot() == expected);
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        FUZZ_CHECK(box->hasData(it.key()));
        FUZZ_CHECK(box->read(it.key()) == it.value());
        FUZZ_CHECK(parsedValue(box->readJsonText(it.key())) == it.value());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    tessarine::fuzz::silenceLogs();
    static QTemporaryDir root;
    FUZZ_CHECK(root.isValid());
    const QString folder = root.filePath(QStringLiteral("boxes"));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);

    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = folder + QLatin1Char('/') + kName + QStringLiteral(".json");
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const bool usable = error.error == QJsonParseError::NoError && document.isObject();

    QJsonObject loaded;
    QHash<QString, QByteArray> texts;
    {
        BoxStore store(folder);
        KeyValueBox *box = store.open(kName);
        if (!usable) {
            FUZZ_CHECK(box->snapshot().isEmpty());
            FUZZ_CHECK(!QFile::exists(path));
            const QStringList aside = QDir(folder).entryList({kName + QStringLiteral(".json.corrupt-*")}, QDir::Files);
            FUZZ_CHECK(aside.size() == 1);
            QFile kept(folder + QLatin1Char('/') + aside.first());
            FUZZ_CHECK(kept.open(QIODevice::ReadOnly) && kept.readAll() == bytes);
            return 0;
        }
        checkLoaded(box, document.object());
        loaded = box->snapshot();
        for (const QString &key : loaded.keys())
            texts.insert(key, box->readJsonText(key));
        box->write(kProbe, 1);
        FUZZ_CHECK(box->flush());
    }

    BoxStore reopened(folder);
    KeyValueBox *box = reopened.open(kName);
    QJsonObject expected = loaded;
    expected.insert(kProbe, 1);
    checkLoaded(box, expected);
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        FUZZ_CHECK(box->readJsonText(it.key()) == it.value());
    return 0;
}
