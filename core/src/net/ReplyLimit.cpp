/*
 * Holds a network reply to a byte limit, storing the limit and a refused flag as dynamic
 * properties on the reply itself, so there is no separate object to keep alive. The checks set up
 * by apply() raise the flag and abort the transfer, and refusal() later turns the flag into a
 * message.
 */
#include "net/ReplyLimit.h"

#include <QLocale>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace tessarine::ReplyLimit {
namespace {

constexpr char kLimitProperty[] = "tessarineReplyLimit";
constexpr char kRefusedProperty[] = "tessarineReplyRefused";

// True only beyond the limit: a size exactly equal to it is still accepted.
bool passes(QNetworkReply *reply, qint64 size)
{
    return size > reply->property(kLimitProperty).toLongLong();
}

} // namespace

void apply(QNetworkReply *reply, qint64 limit)
{
    reply->setProperty(kLimitProperty, limit);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && passes(reply, length.toLongLong())) {
            // Aborting from inside the reply's header handling makes Qt report
            // the cancellation twice; the next turn of the event loop is soon
            // enough, as nothing is read or reserved meanwhile.
            reply->setProperty(kRefusedProperty, true);
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply] {
        if (passes(reply, reply->bytesAvailable()))
            refuse(reply);
    });
}

void refuse(QNetworkReply *reply)
{
    if (reply->property(kRefusedProperty).toBool())
        return;
    // The flag must be set before abort(), which can emit finished() at once; handlers that call
    // refusal() would otherwise miss the reason.
    reply->setProperty(kRefusedProperty, true);
    reply->abort();
}

std::optional<QString> refusal(const QNetworkReply *reply)
{
    if (!reply->property(kRefusedProperty).toBool())
        return std::nullopt;
    const qint64 limit = reply->property(kLimitProperty).toLongLong();
    return QStringLiteral("The answer from %1 is larger than %2, the most accepted for it")
        .arg(reply->url().toDisplayString(), QLocale::c().formattedDataSize(limit, 0, QLocale::DataSizeIecFormat));
}

} // namespace tessarine::ReplyLimit
