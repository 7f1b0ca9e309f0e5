#pragma once

#include "tessarine/app/TranslationListModel.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

namespace tessarine {

class AchievementService;
class BibleDatabase;
class SplittedViewSettings;
class TranslationController;
class TranslationDownloadDialog;
class TranslationsManager;

// What the translation screens work with. Everything but the database and
// the controllers may be absent.
struct TranslationServices
{
    BibleDatabase *database = nullptr;
    TranslationsManager *manager = nullptr;
    TranslationDownloadDialog *downloads = nullptr;
    TranslationController *translations = nullptr;
    SplittedViewSettings *split = nullptr;
    AchievementService *achievements = nullptr;
    // Reloads the reader's chapter in the active translation; absent when
    // no reader exists.
    std::function<void()> reloadReader;
    // Opens an address in the system's browser.
    std::function<bool(const QUrl &)> openUrl;
    QString siteBaseUrl;
};

// The translation management screen: the installed translations (choose
// the primary one, delete) and the catalogue (download), each a filtered
// list model. Database work runs off the GUI thread; answers that arrive
// after the screen is gone are dropped.
class TranslationManagementLogic : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isSheet READ isSheet WRITE setIsSheet NOTIFY openingChanged)
    Q_PROPERTY(bool isFromSearch READ isFromSearch WRITE setIsFromSearch NOTIFY openingChanged)
    // "Primary Translation" for the reader's sheet, "Translations" otherwise.
    Q_PROPERTY(QString title READ title NOTIFY openingChanged)
    Q_PROPERTY(TranslationListModel *installed READ installed CONSTANT)
    Q_PROPERTY(TranslationListModel *available READ available CONSTANT)
    Q_PROPERTY(bool installedLoading READ installedLoading NOTIFY loadingChanged)
    Q_PROPERTY(bool availableLoading READ availableLoading NOTIFY loadingChanged)
    Q_PROPERTY(QString activeKey READ activeKey NOTIFY activeKeyChanged)
    Q_PROPERTY(bool searchMode READ searchMode WRITE setSearchMode NOTIFY searchChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY searchChanged)

public:
    explicit TranslationManagementLogic(TranslationServices services, QObject *parent = nullptr);

    bool isSheet() const { return m_isSheet; }
    void setIsSheet(bool sheet);
    bool isFromSearch() const { return m_isFromSearch; }
    void setIsFromSearch(bool fromSearch);
    QString title() const;
    TranslationListModel *installed() { return &m_installed; }
    TranslationListModel *available() { return &m_available; }
    bool installedLoading() const { return m_installedLoading; }
    bool availableLoading() const { return m_availableLoading; }
    QString activeKey() const { return m_activeKey; }
    bool searchMode() const { return m_searchMode; }
    // Leaving search mode clears the query.
    void setSearchMode(bool on);
    QString query() const { return m_query; }
    // Lower-cased and trimmed; filters both tabs.
    void setQuery(const QString &text);

    // Reads the active key and loads both lists without waiting.
    Q_INVOKABLE void start();
    Q_INVOKABLE void reloadInstalled();
    Q_INVOKABLE void reloadAvailable();

    // A tap on an installed row: makes it the primary translation unless it
    // is already.
    Q_INVOKABLE void makePrimary(const QString &key);
    // A tap on a catalogue row (or its download button): the update
    // question for an entry this version cannot use, the download for one
    // not installed, nothing for one installed.
    Q_INVOKABLE void chooseAvailable(const QString &key);
    // Deletes an installed translation the user confirmed. The primary, the
    // secondary and the shipped translation are never deleted.
    Q_INVOKABLE void deleteTranslation(const QString &key);
    // "Download Latest": the website's download page in the browser.
    Q_INVOKABLE void openDownloadPage();

    // The explanation of a row's check mark ("primary", "secondary", "both").
    Q_INVOKABLE static QString markerExplanation(const QString &marker);
    // The "Delete Translation" question for the entry named name.
    Q_INVOKABLE static QString deleteQuestion(const QString &name);
    // The "Update Required" text for an entry needing version.
    Q_INVOKABLE static QString updateQuestion(const QString &version);

signals:
    void openingChanged();
    void loadingChanged();
    void activeKeyChanged();
    void searchChanged();
    // A notice at the top of the window.
    void notice(const QString &title, const QString &message);
    // The sheet holding the screen should close.
    void closeRequested();
    void celebrationRequested(const QString &badgeId);
    // Ask whether to fetch a newer Tessarine for this entry.
    void updateRequired(const QString &name, const QString &versionRequired);

private:
    void setActiveKey(const QString &key);
    void setLoading(bool *flag, bool loading);
    // Runs work on a worker and then on this object's thread, unless this
    // object is gone by then.
    template <typename T>
    void inBackground(std::function<T()> work, std::function<void(T)> then);
    void loadInstalled(std::function<void()> done);
    void loadAvailable(std::function<void()> done);
    QString secondaryKey() const;

    TranslationServices m_services;
    bool m_isSheet = false;
    bool m_isFromSearch = false;
    TranslationListModel m_installed;
    TranslationListModel m_available;
    bool m_installedLoading = false;
    bool m_availableLoading = false;
    QString m_activeKey;
    bool m_searchMode = false;
    QString m_query;
};

} // namespace tessarine
