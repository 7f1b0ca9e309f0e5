// The AI service's answers through AiController: the manifest that names
// the backend and the reply to a question. The same bytes go to both
// readers.
//
// Invariants:
// - a backend the manifest names is an http(s) address without a trailing
//   slash, and the question address built on it is one too (otherwise every
//   question would fail after a "successful" discovery);
// - an accepted answer written back as {"answer": text} reads back the same;
// - both readers agree on whether the body is a JSON object at all.

#include "FuzzSupport.h"

#include "tessarine/chat/AiController.h"
#include "tessarine/util/AppSettings.h"

#include <QJsonDocument>
#include <QJsonObject>

using tessarine::AiController;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    tessarine::fuzz::silenceLogs();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto backend = AiController::parseManifest(bytes);
    const auto answer = AiController::parseAnswer(bytes);

    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject()) {
        FUZZ_CHECK(!backend.isOk());
        FUZZ_CHECK(!answer.isOk());
        return 0;
    }

    if (backend && *backend) {
        const QString address = **backend;
        FUZZ_CHECK(!address.endsWith(QLatin1Char('/')));
        FUZZ_CHECK(tessarine::AppSettings::isFetchableUrl(address));
        FUZZ_CHECK(tessarine::AppSettings::isFetchableUrl(address + QLatin1String(AiController::kAskPath)));
    }
    if (backend && !*backend) {
        const QJsonValue named = document.object().value(QStringLiteral("backend"));
        FUZZ_CHECK(named.isUndefined() || named.isNull());
    }

    if (answer) {
        const QByteArray written = QJsonDocument(QJsonObject{{QStringLiteral("answer"), *answer}})
                                       .toJson(QJsonDocument::Compact);
        const auto reread = AiController::parseAnswer(written);
        FUZZ_CHECK(reread.isOk());
        FUZZ_CHECK(*reread == *answer);
    }
    return 0;
}
