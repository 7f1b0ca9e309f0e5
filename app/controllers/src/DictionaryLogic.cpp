#include "tessarine/app/DictionaryLogic.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>

namespace tessarine {

namespace {

std::optional<QList<LexiconEntry>> shippedLexicon()
{
    if (!Lexicon::load())
        return std::nullopt;
    return Lexicon::allEntries();
}

void onThreadPool(std::function<void()> job)
{
    QThreadPool::globalInstance()->start(std::move(job));
}

bool inHebrewTab(const LexiconEntry &entry)
{
    return entry.language == u"Hebrew" || entry.language == u"Aramaic";
}

bool inGreekTab(const LexiconEntry &entry)
{
    return entry.language == u"Greek";
}

} // namespace

// One tab's entries with their keys, built once per load on a worker and
// shared read-only with every filter pass after it.
struct DictionaryLogic::Index
{
    struct Tab
    {
        QList<LexiconEntry> entries;
        QList<SearchKeys> keys;  // one per entry

        void add(const LexiconEntry &entry)
        {
            entries.append(entry);
            keys.append(keysFor(entry));
        }

        // Positions of the entries that pass; absent when the pass was
        // overtaken before it finished.
        // Positions among candidates (every entry when absent) that pass.
        std::optional<QList<int>> matching(const QString &query, const QString &foldedQuery,
                                           const std::atomic<quint64> &latest, quint64 generation,
                                           const std::optional<QList<int>> &candidates) const
        {
            QList<int> rows;
            const qsizetype n = candidates ? candidates->size() : keys.size();
            for (qsizetype k = 0; k < n; ++k) {
                // Checked now and then rather than per entry: the atomic
                // read costs more than a short gloss comparison.
                if (k % 512 == 0 && latest.load(std::memory_order_relaxed) != generation)
                    return std::nullopt;
                const int i = candidates ? candidates->at(k) : int(k);
                if (matches(keys[i], query, foldedQuery))
                    rows.append(i);
            }
            return rows;
        }
    };

    Tab hebrew;
    Tab greek;
};

DictionaryLogic::DictionaryLogic(QObject *parent)
    : DictionaryLogic(shippedLexicon, onThreadPool, parent)
{
}

DictionaryLogic::DictionaryLogic(EntrySource source, Runner runner, QObject *parent)
    : QObject(parent)
    , m_source(std::move(source))
    , m_run(std::move(runner))
    , m_generation(std::make_shared<std::atomic<quint64>>(0))
{
}

DictionaryLogic::~DictionaryLogic()
{
    // Lets a running pass stop early; its answer is dropped anyway.
    m_generation->fetch_add(1);
}

void DictionaryLogic::setQuery(const QString &text)
{
    const QString query = text.toLower();
    if (query == m_query)
        return;
    m_query = query;
    emit queryChanged();
    if (m_index)
        startFilter();
}

void DictionaryLogic::load()
{
    if (m_loading || m_index)
        return;
    setLoading(true);
    m_run([self = QPointer<DictionaryLogic>(this), source = m_source] {
        std::shared_ptr<Index> index;
        if (std::optional<QList<LexiconEntry>> entries = source()) {
            index = std::make_shared<Index>();
            for (const LexiconEntry &entry : std::as_const(*entries)) {
                if (inHebrewTab(entry))
                    index->hebrew.add(entry);
                else if (inGreekTab(entry))
                    index->greek.add(entry);
            }
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, index = std::shared_ptr<const Index>(std::move(index))] {
                if (self)
                    self->indexLoaded(index);
            },
            Qt::QueuedConnection);
    });
}

void DictionaryLogic::indexLoaded(std::shared_ptr<const Index> index)
{
    m_index = std::move(index);
    m_recent.clear();
    m_hebrew.setEntries(m_index ? m_index->hebrew.entries : QList<LexiconEntry>());
    m_greek.setEntries(m_index ? m_index->greek.entries : QList<LexiconEntry>());
    // A query typed while the lexicon was loading still has to be applied;
    // the spinner stays until it is, so the unfiltered lists never flash.
    if (m_index && !m_query.isEmpty()) {
        startFilter();
        return;
    }
    setLoading(false);
    emit filterApplied();
}

void DictionaryLogic::startFilter()
{
    const quint64 generation = m_generation->fetch_add(1) + 1;
    const QString query = m_query;
    const QString foldedQuery = fold(query);

    // Found before: shown again without a pass.
    for (const Result &seen : std::as_const(m_recent)) {
        if (seen.query == query) {
            QMetaObject::invokeMethod(
                this, [this, generation, seen] { applyFilter(generation, seen.query, seen.hebrew, seen.greek); },
                Qt::QueuedConnection);
            return;
        }
    }
    // The smallest earlier result the new query can only narrow. A query
    // that folds to nothing matched without folding, so it cannot stand
    // for the folded matches of a longer one.
    std::optional<QList<int>> hebrewCandidates;
    std::optional<QList<int>> greekCandidates;
    qsizetype best = -1;
    for (const Result &seen : std::as_const(m_recent)) {
        if (seen.query.isEmpty() || !query.contains(seen.query) || fold(seen.query).isEmpty())
            continue;
        const qsizetype size = seen.hebrew.size() + seen.greek.size();
        if (best < 0 || size < best) {
            best = size;
            hebrewCandidates = seen.hebrew;
            greekCandidates = seen.greek;
        }
    }

    m_run([self = QPointer<DictionaryLogic>(this), index = m_index, latest = m_generation, generation, query,
           foldedQuery, hebrewCandidates, greekCandidates] {
        std::optional<QList<int>> hebrewRows =
            index->hebrew.matching(query, foldedQuery, *latest, generation, hebrewCandidates);
        if (!hebrewRows)
            return;
        std::optional<QList<int>> greekRows =
            index->greek.matching(query, foldedQuery, *latest, generation, greekCandidates);
        if (!greekRows)
            return;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, query, hebrewRows = std::move(*hebrewRows), greekRows = std::move(*greekRows)]() mutable {
                if (self)
                    self->applyFilter(generation, query, std::move(hebrewRows), std::move(greekRows));
            },
            Qt::QueuedConnection);
    });
}

void DictionaryLogic::applyFilter(quint64 generation, const QString &query, QList<int> hebrewRows,
                                  QList<int> greekRows)
{
    // A pass can finish after a newer one on another worker; only the
    // newest may reach the tabs.
    if (generation != m_generation->load())
        return;
    constexpr qsizetype kRecent = 24;
    m_recent.erase(std::remove_if(m_recent.begin(), m_recent.end(), [&](const Result &r) { return r.query == query; }),
                   m_recent.end());
    m_recent.prepend({query, hebrewRows, greekRows});
    if (m_recent.size() > kRecent)
        m_recent.removeLast();
    m_hebrew.setFiltered(std::move(hebrewRows));
    m_greek.setFiltered(std::move(greekRows));
    setLoading(false);
    emit filterApplied();
}

void DictionaryLogic::setLoading(bool on)
{
    if (m_loading == on)
        return;
    m_loading = on;
    emit loadingChanged();
}

DictionaryLogic::SearchKeys DictionaryLogic::keysFor(const LexiconEntry &entry)
{
    SearchKeys keys;
    const QString *fields[] = {&entry.strongs, &entry.word, &entry.gloss};
    for (size_t i = 0; i < keys.lower.size(); ++i) {
        keys.lower[i] = fields[i]->toLower();
        QString folded = fold(*fields[i]);
        if (folded != keys.lower[i])
            keys.folded[i] = std::move(folded);
    }
    return keys;
}

QString DictionaryLogic::fold(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString kept;
    kept.reserve(decomposed.size());
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        const QChar c = decomposed[i];
        // Marks outside the Basic Multilingual Plane come as surrogate
        // pairs; the pair is judged as the one character it encodes.
        if (c.isHighSurrogate() && i + 1 < decomposed.size() && decomposed[i + 1].isLowSurrogate()) {
            const QChar low = decomposed[++i];
            if (QChar::category(QChar::surrogateToUcs4(c, low)) != QChar::Mark_NonSpacing)
                kept.append(c).append(low);
            continue;
        }
        if (c.category() != QChar::Mark_NonSpacing)
            kept.append(c);
    }
    return kept.toLower();
}

bool DictionaryLogic::matches(const SearchKeys &keys, const QString &query, const QString &foldedQuery)
{
    if (query.isEmpty())
        return true;
    for (const QString &key : keys.lower) {
        if (key.contains(query))
            return true;
    }
    if (foldedQuery.isEmpty())
        return false;
    for (size_t i = 0; i < keys.folded.size(); ++i) {
        if (!keys.folded[i].isEmpty()) {
            if (keys.folded[i].contains(foldedQuery))
                return true;
        } else if (foldedQuery != query && keys.lower[i].contains(foldedQuery)) {
            // The key folds to itself; only a query that folding changed
            // can find something new in it.
            return true;
        }
    }
    return false;
}

} // namespace tessarine
