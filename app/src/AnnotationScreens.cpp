/*
 * Connects QML's annotations screen and embedded readers to the services of AppContext::current(),
 * which must exist first.
 */
#include "AnnotationScreens.h"

#include "AppContext.h"

#include "tessarine/app/BibleScreenLogic.h"
#include "tessarine/app/TranslationController.h"
#include "tessarine/util/AppSettings.h"

#include <QPointer>

namespace tessarine {

QmlAnnotationsLogic::QmlAnnotationsLogic(QObject *parent)
    : AnnotationsLogic(AppContext::current()->verseActions(), AppContext::current()->database(),
                       AppSettings::siteBaseUrl(), Kind::Bookmark, parent)
{
}

EmbeddedReaders::EmbeddedReaders(QObject *parent)
    : QObject(parent)
{
}

QObject *EmbeddedReaders::open(const QString &book, int chapter, int verse) const
{
    AppContext *context = AppContext::current();
    // The reader may outlive the controller, so the callback checks a weak pointer and falls back
    // to KJV.
    QPointer<TranslationController> translations = context->translationController();
    auto *reader = new BibleScreenLogic(
        context->database(), nullptr,
        [translations] { return translations ? translations->activeTranslation() : QStringLiteral("KJV"); },
        nullptr, book, chapter, verse);
    // The three nulls stand where AppContext passes achievements, progress and the default box, so
    // this reader gets only the annotation records.
    reader->setServices(ReaderServices{context->verseActions(), nullptr, nullptr, nullptr, AppSettings::siteBaseUrl()});
    reader->init();
    QQmlEngine::setObjectOwnership(reader, QQmlEngine::JavaScriptOwnership);
    return reader;
}

} // namespace tessarine
