#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

class QNetworkReply;

// The most one HTTP answer may carry, and the guard that holds a reply to
// it. Sizes come from the server, so none is trusted: an announced
// Content-Length or the bytes received so far passing the limit ends the
// transfer before anything is parsed, and nothing is ever reserved from a
// header. The limits sit far above any real document and far below what
// would hurt the machine.
namespace tessarine::ReplyLimit {

// A translation file: the shipped KJV with Strong's tags is about 8 MiB.
inline constexpr qint64 kTranslationFileBytes = 64LL * 1024 * 1024;
// The translation catalogue, an AI answer, the update manifest and the AI
// manifest: JSON documents of a few KiB.
inline constexpr qint64 kDocumentBytes = 1024 * 1024;

// Aborts reply as soon as its Content-Length or the bytes waiting in it pass
// limit. A reader that takes the bytes out as they arrive counts them itself
// and calls refuse() once the total passes.
void apply(QNetworkReply *reply, qint64 limit);

// Marks reply as refused for passing its limit and aborts it (finished() may
// be emitted before this returns).
void refuse(QNetworkReply *reply);

// The error to report for a reply refused for its size; absent otherwise.
std::optional<QString> refusal(const QNetworkReply *reply);

} // namespace tessarine::ReplyLimit
