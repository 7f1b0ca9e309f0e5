/*
 * Hands the running AppContext's services to the base controllers, so QML can create both types
 * without arguments once current() returns an instance.
 */
#include "AiScreens.h"

#include "AppContext.h"

#include "tessarine/chat/ChatService.h"
#include "tessarine/util/AppSettings.h"

namespace tessarine {

QmlAiChatLogic::QmlAiChatLogic(QObject *parent)
    : AiChatLogic(AppContext::current()->chats(), AppContext::current()->achievements(), AppSettings::siteBaseUrl(),
                  {}, parent)
{
}

QmlChatSessionListModel::QmlChatSessionListModel(QObject *parent)
    : ChatSessionListModel(AppContext::current()->chats(), parent)
{
}

} // namespace tessarine
