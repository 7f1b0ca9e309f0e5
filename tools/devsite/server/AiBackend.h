#pragma once

#include "HttpRequest.h"
#include "HttpResponse.h"
#include "KjvText.h"
#include "tessarine/util/Result.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace tessarine::devsite {

// A development stand-in for the AI backend: answers POST /ask
// deterministically from the shipped KJV text and Strong's lexicon, so tests
// can predict every answer. The request must be exactly what the
// application's AI client sends; anything else is a 400 naming the fault.
class AiBackend
{
public:
    struct Question
    {
        QString book;
        int chapter = 0;
        std::optional<int> verse;
        QList<std::pair<QString, QString>> messages;  // role, content
    };

    // assetsDir holds bible/kjv_strongs.json and bible/lexicons/; read on the
    // first question.
    explicit AiBackend(QString assetsDir);

    // The response to one /ask request: 200 {"answer": …}; 415 for a body
    // that is not declared JSON; 400 {"error": …} for a malformed request;
    // 422 for a reference the KJV does not have; 503 when the text or the
    // lexicon cannot be loaded.
    HttpResponse answer(const HttpRequest &request);
    // The same answer opened by a line of HTML, for checking that clients
    // show an answer as text: an image, a link and a bold tag.
    HttpResponse answerWithMarkup(const HttpRequest &request);

    // The question in a request body, or the reason it is malformed: a JSON
    // object with exactly "book" (non-empty string), "chapter" (integer ≥ 1),
    // "verse" (integer ≥ 1 or null) and "messages" (array of objects with
    // exactly the string members "role", "user" or "assistant", and
    // "content").
    static Result<Question> parseQuestion(const QByteArray &body);

private:
    Status ensureLoaded();

    QString m_assetsDir;
    std::optional<KjvText> m_text;
};

} // namespace tessarine::devsite
