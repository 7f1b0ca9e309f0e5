/*
 * Runs verse searches in the background and keeps what the search screen shows: the query, the
 * book filter, the loading state and the result model. search starts a database read on a pool
 * thread, whose rows come back through the event loop to applyResults; that stores the full list
 * and lets applyFilter put the wanted part into the model. A generation counter ties each answer
 * to its request, so answers overtaken by a newer search or by closing are dropped. Changing the
 * filter works on the stored rows and needs no new read.
 */
#include "tessarine/app/SearchLogic.h"

#include "tessarine/bible/BibleDatabase.h"
#include "tessarine/bible/BookAbbreviationMatcher.h"
#include "tessarine/progress/ActionReporter.h"
#include "tessarine/util/Log.h"

#include <QHash>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>

namespace tessarine {

namespace {
// Sorts books missing from the translation's order behind the listed ones, whose positions start
// at 0.
constexpr int kUnknownBook = 9999;
const QString kFirstSearch = QStringLiteral("first_search");
} // namespace

SearchLogic::SearchLogic(BibleDatabase *database, TranslationGetter activeTranslation, ActionReporter *reporter,
                         QObject *parent)
    : QObject(parent)
    , m_database(database)
    , m_activeTranslation(std::move(activeTranslation))
    , m_reporter(reporter)
    , m_results(new SearchResultsModel(this))
{
    m_results->setHighlightColour(m_highlightColour);
    m_rerun.setSingleShot(true);
    m_rerun.setInterval(kRerunDelayMs);
    // Each translation change restarts this single-shot timer, so several quick changes lead to
    // one repeated search.
    connect(&m_rerun, &QTimer::timeout, this, [this] {
        if (!m_closed && !m_lastQuery.isEmpty())
            search(m_lastQuery);
    });
}

SearchLogic::~SearchLogic() = default;

SearchLogic::Body SearchLogic::body() const
{
    // Loading comes first, as the model is already emptied while a search runs. No results also
    // covers a filter that leaves none of the found rows.
    if (m_loading)
        return Body::Loading;
    if (m_results->count() > 0)
        return Body::Results;
    return m_lastQuery.isEmpty() ? Body::Prompt : Body::NoResults;
}

QString SearchLogic::header() const
{
    const int n = m_results->count();
    // The count is that of the filtered rows. The query goes in with the last arg call, so a "%1"
    // typed by the user is shown as it is.
    return QStringLiteral("%1 %2 found for \"%3\"")
        .arg(n)
        .arg(n == 1 ? QStringLiteral("result") : QStringLiteral("results"), m_lastQuery);
}

QString SearchLogic::filterLabel() const
{
    return m_filter.isEmpty() ? QStringLiteral("Filter") : m_filter;
}

void SearchLogic::setHighlightColour(const QString &colour)
{
    if (colour == m_highlightColour)
        return;
    m_highlightColour = colour;
    m_results->setHighlightColour(colour);
    emit highlightColourChanged();
}

void SearchLogic::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit loadingChanged();
    // body depends on the loading flag, so both signals go together.
    emit bodyChanged();
}

void SearchLogic::search(const QString &text)
{
    const QString term = text.trimmed();
    if (!term.isEmpty() && m_reporter && !m_reporter->hasCompletedAction(kFirstSearch)) {
        // The completion callback may run after this object is gone, hence the guarded pointer.
        m_reporter->markActionCompleted(kFirstSearch, [self = QPointer<SearchLogic>(this)](const QString &badge) {
            if (self)
                emit self->celebrationRequested(badge);
        });
    }
    // Raised for an empty term as well, so clearing the field also discards a search still under
    // way.
    const quint64 generation = ++m_generation;
    m_allRows.clear();
    if (term.isEmpty()) {
        m_lastQuery.clear();
        m_results->setRows({}, {});
        setLoading(false);
        emit resultsChanged();
        emit bodyChanged();
        emit searchFinished();
        return;
    }
    m_results->setRows({}, {});
    setLoading(true);
    emit bodyChanged();

    // The translation key is read here, on the calling thread, and travels with the task; a later
    // change of translation does not alter a search already started.
    QThreadPool::globalInstance()->start([self = QPointer<SearchLogic>(this), database = m_database,
                                          key = m_activeTranslation(), term, generation] {
        auto rows = database->searchVerses(term, key);
        QList<SearchHit> hits;
        QString error;
        if (rows) {
            hits = std::move(rows).value();
            const auto order = database->getOrderedBooks(key);
            // Sorting is done on the worker to spare the interface. If the book order cannot be
            // read, the rows are ordered by chapter and verse alone.
            sortByReference(hits, order ? *order : QStringList());
        } else {
            error = rows.message();
        }
        // The queued call moves the answer to this object's thread, where the model and the
        // members may be touched.
        QMetaObject::invokeMethod(
            self, [self, generation, term, error, hits = std::move(hits)]() mutable {
                if (!self)
                    return;
                if (!error.isEmpty()) {
                    logLine(QStringLiteral("Search Error: ") + error);
                    // An outdated failure is logged but must not end the loading state of the
                    // newer search.
                    if (generation == self->m_generation && !self->m_closed) {
                        self->setLoading(false);
                        emit self->searchFinished();
                    }
                    return;
                }
                self->applyResults(generation, std::move(hits), term);
            },
            Qt::QueuedConnection);
    });
}

void SearchLogic::applyResults(quint64 generation, QList<SearchHit> rows, const QString &query)
{
    // A later search, or the screen closing, has made these rows stale.
    if (generation != m_generation || m_closed)
        return;
    m_allRows = std::move(rows);
    m_lastQuery = query;
    applyFilter();
    // Lowered after the model is filled, so the screen goes from loading straight to the results
    // without showing an empty list.
    setLoading(false);
    emit resultsChanged();
    emit bodyChanged();
    emit searchFinished();
}

void SearchLogic::applyFilter()
{
    // No filter and the entry for all books mean the same; otherwise the book name must match
    // exactly.
    if (m_filter.isEmpty() || m_filter == QLatin1String(kAllBooks)) {
        m_results->setRows(m_allRows, m_lastQuery);
    } else {
        QList<SearchHit> shown;
        std::copy_if(m_allRows.cbegin(), m_allRows.cend(), std::back_inserter(shown),
                     [this](const SearchHit &hit) { return hit.book == m_filter; });
        m_results->setRows(std::move(shown), m_lastQuery);
    }
    emit scrollToTopRequested();
}

void SearchLogic::chooseFilter(const QString &name)
{
    m_filter = name;
    emit filterChanged();
    applyFilter();
    emit resultsChanged();
    emit bodyChanged();
}

QStringList SearchLogic::filterOptions(const QString &query) const
{
    return query.isEmpty() ? m_books : BookAbbreviationMatcher::filterBookNamesByQuery(query, m_books);
}

void SearchLogic::loadBooks()
{
    // The entry for all books leads the list, and is the only one left when the books cannot be
    // read.
    QStringList books{QString::fromLatin1(kAllBooks)};
    const auto ordered = m_database->getOrderedBooks(m_activeTranslation());
    if (ordered)
        books += *ordered;
    else
        logLine(QStringLiteral("Failed to load books for filter: ") + ordered.message());
    if (books == m_books)
        return;
    m_books = books;
    emit booksChanged();
}

void SearchLogic::translationChanged()
{
    loadBooks();
    if (!m_lastQuery.isEmpty())
        m_rerun.start();
}

void SearchLogic::close()
{
    m_closed = true;
    // Makes the answer to a search still running outdated, even if the screen is reopened before
    // it arrives.
    ++m_generation;
    m_rerun.stop();
    setLoading(false);
}

void SearchLogic::reopen()
{
    m_closed = false;
}

void SearchLogic::sortByReference(QList<SearchHit> &rows, const QStringList &orderedBooks)
{
    QHash<QString, int> position;
    position.reserve(orderedBooks.size());
    for (int i = 0; i < orderedBooks.size(); ++i)
        position.insert(orderedBooks.at(i), i);
    const auto key = [&position](const SearchHit &hit) {
        // Tuples compare from left to right: book position 0, chapter 50 comes before position 1,
        // chapter 1. The stable sort keeps the database's order for equal references.
        return std::tuple(position.value(hit.book, kUnknownBook), hit.chapter, hit.verse);
    };
    std::stable_sort(rows.begin(), rows.end(),
                     [&key](const SearchHit &a, const SearchHit &b) { return key(a) < key(b); });
}

} // namespace tessarine
