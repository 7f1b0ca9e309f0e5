#pragma once

#include "tessarine/app/SearchResultsModel.h"
#include "tessarine/bible/BibleTypes.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace tessarine {

class ActionReporter;
class BibleDatabase;

// The verse search screen's state: the query, the results in Bible order,
// the book filter and what the body shows. Searches run on a worker; each
// new search supersedes the one before, so a slow search for "the" that
// finishes late never replaces a later search's results, and nothing
// arrives once the screen has closed.
class SearchLogic : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString lastQuery READ lastQuery NOTIFY resultsChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(Body body READ body NOTIFY bodyChanged)
    Q_PROPERTY(QString header READ header NOTIFY resultsChanged)
    Q_PROPERTY(tessarine::SearchResultsModel *results READ results CONSTANT)
    Q_PROPERTY(QString filter READ filter NOTIFY filterChanged)
    Q_PROPERTY(bool filterChosen READ filterChosen NOTIFY filterChanged)
    Q_PROPERTY(QString filterLabel READ filterLabel NOTIFY filterChanged)
    Q_PROPERTY(QStringList books READ books NOTIFY booksChanged)
    Q_PROPERTY(QString highlightColour READ highlightColour WRITE setHighlightColour NOTIFY highlightColourChanged)

public:
    // What the screen's body shows, in order of precedence.
    enum class Body { Loading, Results, NoResults, Prompt };
    Q_ENUM(Body)

    static constexpr const char *kAllBooks = "All Books";
    static constexpr int kRerunDelayMs = 100;

    using TranslationGetter = std::function<QString()>;

    // database must outlive this object; reporter may be null. Not owned.
    SearchLogic(BibleDatabase *database, TranslationGetter activeTranslation, ActionReporter *reporter,
                QObject *parent = nullptr);
    ~SearchLogic() override;

    QString lastQuery() const { return m_lastQuery; }
    bool loading() const { return m_loading; }
    Body body() const;
    // "547 results found for "love"".
    QString header() const;
    SearchResultsModel *results() const { return m_results; }
    QString filter() const { return m_filter; }
    bool filterChosen() const { return !m_filter.isEmpty(); }
    // "Filter" before any choice, then "All Books" or the book.
    QString filterLabel() const;
    // "All Books" and the primary translation's books in its order.
    QStringList books() const { return m_books; }
    QString highlightColour() const { return m_highlightColour; }
    void setHighlightColour(const QString &colour);

    // Every row of the last search, in Bible order, before the book filter.
    QList<SearchHit> allRows() const { return m_allRows; }

    // Searches the primary translation for the trimmed text; blank text
    // clears the results without a query.
    Q_INVOKABLE void search(const QString &text);
    // "All Books" or a book name.
    Q_INVOKABLE void chooseFilter(const QString &name);
    // The filter sheet's list for what is typed in its field.
    Q_INVOKABLE QStringList filterOptions(const QString &query) const;
    // Reads the filter's book list for the primary translation.
    Q_INVOKABLE void loadBooks();
    // The primary translation changed: new books, and the last search again
    // shortly after.
    Q_INVOKABLE void translationChanged();
    // The screen has closed: whatever is still running is dropped.
    Q_INVOKABLE void close();
    // The screen opens again.
    Q_INVOKABLE void reopen();

    // Sorts rows by the position of their book in orderedBooks (a book not
    // listed goes last), then chapter and verse.
    static void sortByReference(QList<SearchHit> &rows, const QStringList &orderedBooks);

signals:
    void resultsChanged();
    void loadingChanged();
    void bodyChanged();
    void filterChanged();
    void booksChanged();
    void highlightColourChanged();
    // The shown rows were replaced by a filter: the list goes back to its top.
    void scrollToTopRequested();
    // A search unlocked a badge.
    void celebrationRequested(const QString &badgeId);
    // A search has been applied (results or none); for tests and measurement.
    void searchFinished();

private:
    void setLoading(bool loading);
    void applyFilter();
    void applyResults(quint64 generation, QList<SearchHit> rows, const QString &query);

    BibleDatabase *m_database;
    TranslationGetter m_activeTranslation;
    ActionReporter *m_reporter;
    SearchResultsModel *m_results;
    QString m_lastQuery;
    bool m_loading = false;
    QString m_filter;
    QStringList m_books{QString::fromLatin1(kAllBooks)};
    QList<SearchHit> m_allRows;
    QString m_highlightColour = QStringLiteral("#ffe082");
    // Bumped by every search and by closing: a result carrying an older
    // number is stale.
    quint64 m_generation = 0;
    bool m_closed = false;
    QTimer m_rerun;
};

} // namespace tessarine
