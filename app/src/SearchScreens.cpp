/*
 * Builds the search controller from the services of the current AppContext, which must exist
 * before QML creates the type.
 */
#include "SearchScreens.h"

#include "AppContext.h"

#include "tessarine/app/TranslationController.h"
#include "tessarine/progress/AchievementService.h"

#include <QPointer>

namespace tessarine {

namespace {

SearchLogic::TranslationGetter activeTranslation(AppContext *context)
{
    // The translation is asked for at each call, so a switch is followed; without a controller KJV
    // is used.
    QPointer<TranslationController> translations = context ? context->translationController() : nullptr;
    return [translations] { return translations ? translations->activeTranslation() : QStringLiteral("KJV"); };
}

} // namespace

QmlSearchLogic::QmlSearchLogic(QObject *parent)
    : SearchLogic(AppContext::current()->database(), activeTranslation(AppContext::current()),
                  AppContext::current()->achievements(), parent)
{
}

} // namespace tessarine
