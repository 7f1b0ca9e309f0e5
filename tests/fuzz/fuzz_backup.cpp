// Backup files: the envelope (DataExportService::readEnvelope), the
// decryption (BackupCrypto) and the payload reader that runs after it
// (DataExportModel::fromJson and the per-record readers an import checks
// with). The same bytes go to the envelope reader and, as if they had
// already been decrypted, to the payload reader.
//
// Invariants:
// - AES-256-CBC round-trips: encrypting the bytes and decrypting them gives
//   the bytes back; an envelope that decrypts under the default key holds
//   whole blocks and re-encrypts to the very same data;
// - a payload that is read writes back (toJson) into a payload that reads
//   to the same model;
// - every verse action and conversation the import would accept writes back
//   into the same record.

#include "FuzzSupport.h"

#include "tessarine/annotations/VerseAction.h"
#include "tessarine/backup/BackupCrypto.h"
#include "tessarine/backup/DataExportModel.h"
#include "tessarine/backup/DataExportService.h"
#include "tessarine/chat/ChatSession.h"
#include "tessarine/progress/ProgressService.h"

#include <QJsonDocument>

namespace crypto = tessarine::BackupCrypto;
using tessarine::ChatSession;
using tessarine::DataExportModel;
using tessarine::DataExportService;
using tessarine::ProgressService;
using tessarine::VerseAction;

namespace {

const QByteArray &defaultKey()
{
    static const QByteArray key = DataExportService::getKey(std::nullopt);
    return key;
}

void checkEnvelope(const QByteArray &bytes)
{
    const auto envelope = DataExportService::readEnvelope(bytes);
    if (!envelope) {
        FUZZ_CHECK(!envelope.message().isEmpty());
        return;
    }
    const auto plain = crypto::decrypt(envelope->data, defaultKey(), envelope->iv);
    if (!plain)
        return;
    FUZZ_CHECK(envelope->iv.size() == crypto::kIvSize);
    FUZZ_CHECK(envelope->data.size() % 16 == 0);
    FUZZ_CHECK(plain->size() < envelope->data.size() && plain->size() >= envelope->data.size() - 16);
    const auto sealed = crypto::encrypt(*plain, defaultKey(), envelope->iv);
    FUZZ_CHECK(sealed.isOk() && *sealed == envelope->data);
}

void checkCipherRoundTrip(const QByteArray &bytes)
{
    static const QByteArray iv(crypto::kIvSize, '\x5a');
    const auto sealed = crypto::encrypt(bytes, defaultKey(), iv);
    FUZZ_CHECK(sealed.isOk());
    FUZZ_CHECK(sealed->size() % 16 == 0 && sealed->size() > bytes.size());
    const auto opened = crypto::decrypt(*sealed, defaultKey(), iv);
    FUZZ_CHECK(opened.isOk() && *opened == bytes);
}

bool sameModel(const DataExportModel &a, const DataExportModel &b)
{
    return a.exportDate.toMSecsSinceEpoch() == b.exportDate.toMSecsSinceEpoch() && a.appVersion == b.appVersion
           && a.verseActions == b.verseActions && a.chatSessions == b.chatSessions
           && a.readingProgress == b.readingProgress && a.unlockedBadges == b.unlockedBadges && a.streak == b.streak
           && a.lastOpenedDate == b.lastOpenedDate;
}

void checkPayload(const QByteArray &bytes)
{
    // As the import hands it over: malformed UTF-8 already replaced.
    const auto model = DataExportModel::fromJson(QString::fromUtf8(bytes).toUtf8());
    if (!model) {
        FUZZ_CHECK(!model.message().isEmpty());
        return;
    }
    const auto reread = DataExportModel::fromJson(model->toJson());
    FUZZ_CHECK(reread.isOk());
    FUZZ_CHECK(sameModel(*model, *reread));

    for (const auto &[key, json] : model->verseActions) {
        const auto action = VerseAction::fromJson(json);
        if (!action)
            continue;
        const auto again = VerseAction::fromJson(action->toJson());
        FUZZ_CHECK(again.isOk() && *again == *action);
    }
    const auto sessions = ChatSession::fromList(QJsonDocument::fromJson(model->chatSessions).array());
    if (sessions) {
        const auto again = ChatSession::decodeList(ChatSession::encodeList(*sessions));
        FUZZ_CHECK(again.isOk() && *again == *sessions);
    }
    (void)ProgressService::validateProgressMap(model->readingProgress);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    tessarine::fuzz::silenceLogs();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    checkEnvelope(bytes);
    checkCipherRoundTrip(bytes);
    checkPayload(bytes);
    return 0;
}
