/*
 * Registers C++ classes with QML from the outside, so that the classes themselves need no QML
 * macros. For a singleton, the engine calls the struct's static create() when QML first needs the
 * object, and create() fetches it through the AppContext accessor given as a template argument.
 * The two list models at the end are registered as types only. An engine adopts what create()
 * returns unless the object is marked as owned by C++, which matters here because AppContext is
 * the owner.
 */
#pragma once

#include "ContextSingleton.h"

#include "tessarine/annotations/VerseActionProvider.h"
#include "tessarine/app/AppRouter.h"
#include "tessarine/app/BackupController.h"
#include "tessarine/app/BibleScreenLogic.h"
#include "tessarine/app/FontProvider.h"
#include "tessarine/app/FontSizeProvider.h"
#include "tessarine/app/AppPalette.h"
#include "tessarine/app/SecondaryPaneLogic.h"
#include "tessarine/app/SplittedViewSettings.h"
#include "tessarine/app/VerseListModel.h"
#include "tessarine/app/ThemeController.h"
#include "tessarine/app/TranslationController.h"
#include "tessarine/app/TranslationDownloadDialog.h"
#include "tessarine/app/TranslationListModel.h"
#include "tessarine/progress/AchievementService.h"
#include "tessarine/progress/ProgressService.h"
#include "tessarine/update/UpdateService.h"

#include <QQmlEngine>

// The process's controllers and services as QML singletons of the same
// names. AppContext owns every one of them.

namespace tessarine {

// The singleton structs below repeat this shape. QML_FOREIGN, the first template argument and the
// return type of create() have to name the same class; the element name alone may differ.
struct BibleScreenLogicForeign
{
    // The QML macros store class information that moc reads only in a type with a meta-object,
    // hence Q_GADGET on a struct without data.
    Q_GADGET
    QML_FOREIGN(tessarine::BibleScreenLogic)
    QML_NAMED_ELEMENT(BibleScreenLogic)
    QML_SINGLETON

public:
    // Q_GADGET leaves the access private, so the public: above is needed for the engine to reach
    // create(). Neither argument is used, but this is the signature QML looks for.
    static BibleScreenLogic *create(QQmlEngine *, QJSEngine *)
    {
        return contextSingleton<BibleScreenLogic, &AppContext::bibleLogic>();
    }
};

struct ThemeControllerForeign
{
    Q_GADGET
    QML_FOREIGN(tessarine::ThemeController)
    QML_NAMED_ELEMENT(ThemeController)
    QML_SINGLETON

public:
    // A QML singleton exists once per engine, so a second engine in the process would call
    // create() again.
    static ThemeController *create(QQmlEngine *, QJSEngine *)
    {
        // The accessor is a template argument, so renaming it in AppContext breaks the build here
        // instead of failing at run time.
        return contextSingleton<ThemeController, &AppContext::theme>();
    }
};

struct AppPaletteForeign
{
    Q_GADGET
    QML_FOREIGN(tessarine::AppPalette)
    QML_NAMED_ELEMENT(AppPalette)
    QML_SINGLETON

public:
    static AppPalette *create(QQmlEngine *, QJSEngine *)
    {
        return contextSingleton<AppPalette, &AppContext::appPalette>();
    }
};

struct FontProviderForeign
{
    Q_GADGET
    QML_FOREIGN(tessarine::FontProvider)
    QML_NAMED_ELEMENT(FontProvider)
    QML_SINGLETON

public:
    static FontProvider *create(QQmlEngine *, QJSEngine *)
    {
        return contextSingleton<FontProvider, &AppContext::fontProvider>();
    }
};

struct FontSizeProviderForeign
{
    Q_GADGET
    QML_FOREIGN(tessarine::FontSizeProvider)
    QML_NAMED_ELEMENT(FontSizeProvider)
    QML_SINGLETON

public:
    static FontSizeProvider *create(QQmlEngine *, QJSEngine *)
    {
        return contextSingleton<FontSizeProvider, &AppContext::fontSizeProvider>();
    }
};

struct VerseActionProviderForeign
{
    Q_GADGET
    QML_FOREIGN(tessarine::VerseActionProvider)
    QML_NAMED_ELEMENT(VerseActionProvider)
    QML_SINGLETON

public:
    static VerseActionProvider *create(QQmlEngine *, QJSEngine *)
    {
        return contextSingleton<VerseActionProvider, &AppContext::verseActions>();
    }
};

struct ProgressServiceForeign
{
    Q_GADGET
    QML_FOREIGN(tessarine::ProgressService)
    QML_NAMED_ELEMENT(ProgressService)
    QML_SINGLETON

public:
    static ProgressService *create(QQmlEngine *, QJSEngine *)
    {
        return contextSingleton<ProgressService, &AppContext::progress>();
    }
};

// QmlSearchLogic passes the object from this same accessor to its base class, so searches and QML
// code work with one service.
struct AchievementServiceForeign
{
    Q_GADGET
    QML_FOREIGN(tessarine::AchievementService)
    QML_NAMED_ELEMENT(AchievementService)
    QML_SINGLETON

public:
    static AchievementService *create(QQmlEngine *, QJSEngine *)
    {
        return contextSingleton<AchievementService, &AppContext::achievements>();
    }
};

struct AppRouterForeign
{
    Q_GADGET
    QML_FOREIGN(tessarine::AppRouter)
    QML_NAMED_ELEMENT(AppRouter)
    QML_SINGLETON

public:
    static AppRouter *create(QQmlEngine *, QJSEngine *)
    {
        return contextSingleton<AppRouter, &AppContext::router>();
    }
};

struct UpdateServiceForeign
{
    Q_GADGET
    QML_FOREIGN(tessarine::UpdateService)
    QML_NAMED_ELEMENT(UpdateService)
    QML_SINGLETON

public:
    static UpdateService *create(QQmlEngine *, QJSEngine *)
    {
        return contextSingleton<UpdateService, &AppContext::updates>();
    }
};

struct BackupControllerForeign
{
    Q_GADGET
    QML_FOREIGN(tessarine::BackupController)
    QML_NAMED_ELEMENT(BackupController)
    QML_SINGLETON

public:
    static BackupController *create(QQmlEngine *, QJSEngine *)
    {
        return contextSingleton<BackupController, &AppContext::backups>();
    }
};

// activeTranslation() in SearchScreens.cpp reads through the same accessor, so a translation
// chosen on this object is the one the next search asks for.
struct TranslationControllerForeign
{
    Q_GADGET
    QML_FOREIGN(tessarine::TranslationController)
    QML_NAMED_ELEMENT(TranslationController)
    QML_SINGLETON

public:
    static TranslationController *create(QQmlEngine *, QJSEngine *)
    {
        return contextSingleton<TranslationController, &AppContext::translationController>();
    }
};

// The one singleton here whose QML name differs from its class: QML code has to write
// TranslationDownloads.
struct TranslationDownloadDialogForeign
{
    Q_GADGET
    QML_FOREIGN(tessarine::TranslationDownloadDialog)
    QML_NAMED_ELEMENT(TranslationDownloads)
    QML_SINGLETON

public:
    static TranslationDownloadDialog *create(QQmlEngine *, QJSEngine *)
    {
        return contextSingleton<TranslationDownloadDialog, &AppContext::translationDownloads>();
    }
};

struct SplittedViewSettingsForeign
{
    Q_GADGET
    QML_FOREIGN(tessarine::SplittedViewSettings)
    QML_NAMED_ELEMENT(SplittedViewSettings)
    QML_SINGLETON

public:
    static SplittedViewSettings *create(QQmlEngine *, QJSEngine *)
    {
        // Accessor names do not always follow the class names, as here with splitSettings(), so
        // look them up in AppContext when adding a struct.
        return contextSingleton<SplittedViewSettings, &AppContext::splitSettings>();
    }
};

struct SecondaryPaneLogicForeign
{
    Q_GADGET
    QML_FOREIGN(tessarine::SecondaryPaneLogic)
    QML_NAMED_ELEMENT(SecondaryPaneLogic)
    QML_SINGLETON

public:
    static SecondaryPaneLogic *create(QQmlEngine *, QJSEngine *)
    {
        return contextSingleton<SecondaryPaneLogic, &AppContext::secondaryPane>();
    }
};

// A pane's rows, reached through its controller.
struct VerseListModelForeign
{
    // With neither QML_SINGLETON nor create(), this only makes the type known, so QML can name it
    // and use objects it is handed. Declaring a VerseListModel in QML fails with the quoted text
    // as the reason.
    Q_GADGET
    QML_FOREIGN(tessarine::VerseListModel)
    QML_NAMED_ELEMENT(VerseListModel)
    QML_UNCREATABLE("owned by a reading pane")
};

// Reached through the translation screens' properties, never created in QML.
struct TranslationListModelForeign
{
    // Registering the type lets QML resolve it when a property returns such a model; the quoted
    // text is again the error for declaring one.
    Q_GADGET
    QML_FOREIGN(tessarine::TranslationListModel)
    QML_NAMED_ELEMENT(TranslationListModel)
    QML_UNCREATABLE("owned by a translation screen")
};

} // namespace tessarine
