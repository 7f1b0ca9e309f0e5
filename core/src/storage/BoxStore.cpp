#include "tessarine/storage/BoxStore.h"

#include "storage/BoxWriter.h"
#include "tessarine/chat/OrderedJson.h"
#include "tessarine/storage/KeyValueBox.h"
#include "tessarine/util/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QThread>

namespace tessarine {
namespace {

struct Loaded
{
    QJsonObject content;
    QHash<QString, QByteArray> texts; // see KeyValueBox::m_texts
};

// The stored document of a box, or an empty one when there is none or it is
// damaged (a damaged one is kept aside and logged first).
Loaded loadDocument(const QString &name, const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return {};

    QString problem;
    if (!file.open(QIODevice::ReadOnly)) {
        problem = QStringLiteral("cannot be read (%1)").arg(file.errorString());
    } else {
        const QByteArray bytes = file.readAll();
        const bool readFailed = file.error() != QFileDevice::NoError;
        file.close();
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
        if (readFailed)
            problem = QStringLiteral("cannot be read (%1)").arg(file.errorString());
        else if (parseError.error != QJsonParseError::NoError)
            problem = QStringLiteral("is not valid JSON (%1 at byte %2)").arg(parseError.errorString()).arg(parseError.offset);
        else if (!document.isObject())
            problem = QStringLiteral("does not hold a JSON object");
        else
            return {document.object(), OrderedJson::nestedMemberTexts(bytes)};
    }

    const QString aside = BoxWriter::keepAside(path, QStringLiteral("corrupt"), BoxWriter::Aside::Move);
    if (aside.isEmpty()) {
        logLine(QStringLiteral("⚠️ Box \"%1\" %2 and could not be moved aside; starting empty, the next write replaces %3")
                    .arg(name, problem, QDir::toNativeSeparators(path)));
    } else {
        logLine(QStringLiteral("⚠️ Box \"%1\" %2; kept as %3, starting empty")
                    .arg(name, problem, QDir::toNativeSeparators(aside)));
    }
    return {};
}

} // namespace

const QStringList &BoxStore::namedBoxes()
{
    static const QStringList names{
        QStringLiteral("chat_box"),
        QStringLiteral("verse_actions"),
        QStringLiteral("font_settings"),
        QStringLiteral("reading_progress"),
        QStringLiteral("chapter_progress"),
        QStringLiteral("onboarding_status"),
        QStringLiteral("theme_preferences"),
        QStringLiteral("splitted_view_settings"),
    };
    return names;
}

BoxStore::BoxStore(QString folder)
    : m_folder(std::move(folder))
    , m_owner(QThread::currentThread())
{
    if (!QDir().mkpath(m_folder))
        logLine(QStringLiteral("❌ Could not create the box folder %1").arg(QDir::toNativeSeparators(m_folder)));
    m_writer = std::make_unique<BoxWriter>(m_folder);
}

BoxStore::~BoxStore()
{
    // Drain and join before the boxes go, so nothing the writer holds refers
    // to a box that no longer exists.
    m_writer->stop();
}

KeyValueBox *BoxStore::open(const QString &name)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_boxes.find(name);
    if (it != m_boxes.end())
        return it->second.get();
    Loaded loaded = loadDocument(name, pathFor(name));
    std::unique_ptr<KeyValueBox> box(
        new KeyValueBox(name, std::move(loaded.content), std::move(loaded.texts), m_writer.get()));
    // A box made on a worker would otherwise belong to a thread that may be
    // gone when something is queued to it.
    if (box->thread() != m_owner)
        box->moveToThread(m_owner);
    KeyValueBox *result = box.get();
    m_boxes.emplace(name, std::move(box));
    return result;
}

void BoxStore::openAll()
{
    open(QString::fromLatin1(kDefaultBoxName));
    for (const QString &name : namedBoxes())
        open(name);
}

QString BoxStore::pathFor(const QString &name) const
{
    return m_writer->pathFor(name);
}

void BoxStore::flushAll()
{
    m_writer->flushAll();
}

} // namespace tessarine
