/*
 * Connects the controllers QML creates for the translation screens to the services of the running
 * application. Both constructors look up AppContext::current() once QML asks for the object, so
 * the context must exist by then. Without it they hand empty services or null pointers to their
 * base classes.
 */
#include "TranslationScreens.h"

#include "AppContext.h"

#include "tessarine/app/BibleScreenLogic.h"
#include "tessarine/util/AppSettings.h"

#include <QDesktopServices>
#include <QPointer>

namespace tessarine {

namespace {

TranslationServices applicationServices()
{
    AppContext *context = AppContext::current();
    if (!context)
        return {};
    // The callback below can outlive the reader; QPointer turns null when that object is
    // destroyed, and the reload is then skipped.
    QPointer<BibleScreenLogic> reader = context->bibleLogic();
    return {
        context->database(),
        context->translationsManager(),
        context->translationDownloads(),
        context->translationController(),
        context->splitSettings(),
        context->achievements(),
        [reader] {
            if (reader)
                reader->reloadCurrentChapter();
        },
        [](const QUrl &url) { return QDesktopServices::openUrl(url); },
        AppSettings::siteBaseUrl(),
    };
}

} // namespace

QmlTranslationManagementLogic::QmlTranslationManagementLogic(QObject *parent)
    : TranslationManagementLogic(applicationServices(), parent)
{
}

QmlSecondaryTranslationLogic::QmlSecondaryTranslationLogic(QObject *parent)
    : SecondaryTranslationLogic(AppContext::current() ? AppContext::current()->database() : nullptr,
                                AppContext::current() ? AppContext::current()->splitSettings() : nullptr, parent)
{
}

} // namespace tessarine
