#pragma once

#include "tessarine/app/AiChatLogic.h"

#include <QObject>
#include <QQmlEngine>

namespace tessarine {

// The AI screen's controller as a QML type the screen creates for itself,
// over the application's conversations.
class QmlAiChatLogic : public AiChatLogic
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AiChatLogic)

public:
    explicit QmlAiChatLogic(QObject *parent = nullptr);
};

// Every stored conversation, for the chat list the screen creates.
class QmlChatSessionListModel : public ChatSessionListModel
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ChatSessionListModel)

public:
    explicit QmlChatSessionListModel(QObject *parent = nullptr);
};

struct ChatMessageListModelForeign
{
    Q_GADGET
    QML_FOREIGN(tessarine::ChatMessageListModel)
    QML_NAMED_ELEMENT(ChatMessageListModel)
    QML_UNCREATABLE("owned by the AI screen")
};

} // namespace tessarine
