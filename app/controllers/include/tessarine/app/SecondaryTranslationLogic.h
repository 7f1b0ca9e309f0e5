#pragma once

#include "tessarine/app/TranslationListModel.h"

#include <QObject>
#include <QString>

namespace tessarine {

class BibleDatabase;
class SplittedViewSettings;

// The sheet that picks the split view's second translation from the
// installed ones. Reads the list off the GUI thread each time it opens.
class SecondaryTranslationLogic : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TranslationListModel *installed READ installed CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // "Error: <reason>" when the list could not be read.
    Q_PROPERTY(QString errorText READ errorText NOTIFY loadingChanged)
    Q_PROPERTY(bool searchMode READ searchMode WRITE setSearchMode NOTIFY searchChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY searchChanged)

public:
    // Neither is owned; split may be null.
    SecondaryTranslationLogic(BibleDatabase *database, SplittedViewSettings *split, QObject *parent = nullptr);

    TranslationListModel *installed() { return &m_installed; }
    bool loading() const { return m_loading; }
    QString errorText() const { return m_error; }
    bool searchMode() const { return m_searchMode; }
    void setSearchMode(bool on);
    QString query() const { return m_query; }
    void setQuery(const QString &text);

    Q_INVOKABLE void load();
    // Makes key the second pane's translation, reports it and asks to close.
    Q_INVOKABLE void choose(const QString &key);

signals:
    void loadingChanged();
    void searchChanged();
    void chosen(const QString &key);
    void closeRequested();

private:
    BibleDatabase *const m_database;
    SplittedViewSettings *const m_split;
    TranslationListModel m_installed;
    bool m_loading = false;
    QString m_error;
    bool m_searchMode = false;
    QString m_query;
};

} // namespace tessarine
