#pragma once

#include "tessarine/app/DictionaryListModel.h"
#include "tessarine/lexicon/Lexicon.h"

#include <QObject>
#include <QString>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace tessarine {

// The dictionary screen: the whole Strong's lexicon in a Hebrew / Aramaic
// tab and a Greek tab, each in the lexicon's order, filtered as the reader
// types. The lexicon is read and every filter pass runs off the GUI thread;
// a pass that a newer query has overtaken is dropped, so the tabs always
// end on the last query typed.
class DictionaryLogic : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // Lower case, white space kept: a trailing space is how a reader asks
    // for a whole word at the end of what they typed.
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(DictionaryListModel *hebrew READ hebrew CONSTANT)
    Q_PROPERTY(DictionaryListModel *greek READ greek CONSTANT)

public:
    // Every entry of the lexicon, or nothing when it cannot be read. Called
    // on a worker.
    using EntrySource = std::function<std::optional<QList<LexiconEntry>>()>;
    // Starts job on a thread other than the GUI thread.
    using Runner = std::function<void(std::function<void()> job)>;

    // An entry's Strong's code, word and gloss in lower case, and the same
    // with diacritics removed (fold()). A folded key is "" where folding
    // changes nothing, so the lexicon's many plain glosses are neither kept
    // nor searched twice.
    struct SearchKeys
    {
        std::array<QString, 3> lower;
        std::array<QString, 3> folded;
    };

    // Over the shipped lexicon (Lexicon::load) on the global thread pool.
    explicit DictionaryLogic(QObject *parent = nullptr);
    DictionaryLogic(EntrySource source, Runner runner, QObject *parent = nullptr);
    ~DictionaryLogic() override;

    bool loading() const { return m_loading; }
    QString query() const { return m_query; }
    // Takes text in lower case and filters both tabs off the GUI thread;
    // before the lexicon is in, the query waits for it.
    void setQuery(const QString &text);
    DictionaryListModel *hebrew() { return &m_hebrew; }
    DictionaryListModel *greek() { return &m_greek; }

    // Reads the lexicon off the GUI thread and fills both tabs; loading
    // holds until they show the current query. When the lexicon cannot be
    // read both tabs stay empty and a later call tries again. Does nothing
    // while a load runs or once one has succeeded.
    Q_INVOKABLE void load();

    static SearchKeys keysFor(const LexiconEntry &entry);
    // What a reader who cannot type accents would write: canonical
    // decomposition, non-spacing marks dropped, lower case.
    static QString fold(const QString &text);
    // Whether an entry passes: "" passes everything; otherwise one of its
    // lower-case keys contains query (lower case already), or one of its
    // folded keys contains foldedQuery (fold(query)), unless foldedQuery is
    // "" (a query of nothing but marks would otherwise match everything).
    static bool matches(const SearchKeys &keys, const QString &query, const QString &foldedQuery);

signals:
    void loadingChanged();
    void queryChanged();
    // Both tabs now show the result for query(): after a load and after
    // every filter pass that was not overtaken.
    void filterApplied();

private:
    struct Index;

    void indexLoaded(std::shared_ptr<const Index> index);
    void startFilter();
    void applyFilter(quint64 generation, const QString &query, QList<int> hebrewRows, QList<int> greekRows);
    void setLoading(bool on);

    EntrySource m_source;
    Runner m_run;
    DictionaryListModel m_hebrew;
    DictionaryListModel m_greek;
    std::shared_ptr<const Index> m_index;
    bool m_loading = false;
    QString m_query;
    // The generation of the newest filter pass; workers read it to give up
    // early on a pass already overtaken.
    std::shared_ptr<std::atomic<quint64>> m_generation;

    // The last few results. Typing on only narrows a result already found
    // (an entry holding "aga" holds "ag"), and taking letters back finds
    // the earlier result whole, so most keystrokes look at few entries.
    struct Result
    {
        QString query;
        QList<int> hebrew;
        QList<int> greek;
    };
    QList<Result> m_recent;
};

} // namespace tessarine
