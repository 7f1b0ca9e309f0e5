/*
 * Drives the search page and then the dictionary through a chain of steps in which one step's
 * painted frame starts the next. A step starts the PaintTimer and submits a query or edits the
 * field; the controller's signal calls applied(), and painted() leads to recordFrame(), which
 * files the time and schedules the next step. An emptied queue moves the run on: queries to
 * openDictionary(), edits to finish(). The pages are found by object names and properties set in
 * QML, so renaming one there ends the run through fail().
 */
#include "SearchMeasurement.h"

#include "PaintTimer.h"

#include "tessarine/app/BibleScreenLogic.h"
#include "tessarine/app/DictionaryLogic.h"
#include "tessarine/app/SearchLogic.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

namespace tessarine {

SearchMeasurement::SearchMeasurement(QQuickWindow *window, BibleScreenLogic *logic, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_logic(logic)
    , m_paint(new PaintTimer(window, this))
{
    // The queue is taken from the front, so the "love" rounds all run before the first "the".
    for (int i = 0; i < PaintTimer::kRounds; ++i)
        m_queries << QStringLiteral("love");
    for (int i = 0; i < PaintTimer::kRounds; ++i)
        m_queries << QStringLiteral("the");
    // Typing "agape" and taking it back again, twice: each edit
    // filters all the entries again.
    m_edits = PaintTimer::typedAndTakenBack(QStringLiteral("agape"), 2);
    connect(window, &QQuickWindow::frameSwapped, this, &SearchMeasurement::onFrame, Qt::QueuedConnection);
    connect(m_paint, &PaintTimer::painted, this, &SearchMeasurement::recordFrame);
}

void SearchMeasurement::recordFrame(double ms)
{
    // m_field is null until openDictionary() finds the field, so it tells edits from searches,
    // both for the list to fill and for the step to run next.
    if (m_field)
        m_editMs << ms;
    else
        (m_current == QLatin1String("love") ? m_loveMs : m_theMs) << ms;
    QTimer::singleShot(PaintTimer::kPauseMs, this, m_field ? &SearchMeasurement::nextEdit : &SearchMeasurement::nextSearch);
}

void SearchMeasurement::onFrame()
{
    // Frames keep arriving during the whole run; the first one that finds verses in the model
    // starts it, and m_started turns the later ones away.
    if (m_started || m_logic->verseModel()->count() == 0)
        return;
    m_started = true;
    // Opened as the reader's search button does; the page is built then.
    QObject *sheets = PaintTimer::find(m_window, "readerSheets");
    if (!sheets)
        return fail("no reader sheets");
    // A QML function with untyped parameters takes QVariants, so the bool is passed wrapped in
    // one.
    QMetaObject::invokeMethod(sheets, "openSearch", Q_ARG(QVariant, QVariant(false)));
    QObject *page = PaintTimer::find(m_window, "searchPage");
    if (!page)
        return fail("no search page");
    // The cast gives null when the property is missing or holds another type, which the next check
    // reports.
    m_search = qobject_cast<SearchLogic *>(page->property("logic").value<QObject *>());
    if (!m_search)
        return fail("no search controller");
    // Connected once for all the queries: a finished search counts as applied, and the next frame
    // to synchronise ends its round.
    connect(m_search, &SearchLogic::searchFinished, m_paint, &PaintTimer::applied);
    QTimer::singleShot(1000, this, &SearchMeasurement::nextSearch);
}

void SearchMeasurement::nextSearch()
{
    if (m_queries.isEmpty()) {
        openDictionary();
        return;
    }
    // Kept in a member because recordFrame() later chooses the list by it.
    m_current = m_queries.takeFirst();
    m_paint->start();
    m_search->search(m_current);
}

void SearchMeasurement::openDictionary()
{
    if (QObject *page = PaintTimer::find(m_window, "searchPage"))
        QMetaObject::invokeMethod(page, "close");
    QObject *main = PaintTimer::find(m_window, "mainScreen");
    if (!main)
        return fail("no main screen");
    QMetaObject::invokeMethod(main, "onTabSelected", Q_ARG(QVariant, QVariant(2)));
    // The settings screen is built by now; the dictionary on first use.
    QTimer::singleShot(500, this, [this] {
        QObject *loader = PaintTimer::find(m_window, "dictionaryLoader");
        if (!loader)
            return fail("no dictionary loader");
        // The item is read straight after this, so the loader has to build it within the call;
        // otherwise the page is null and the run fails.
        loader->setProperty("active", true);
        QObject *holder = loader->property("item").value<QObject *>();
        QObject *page = holder ? holder->property("page").value<QObject *>() : nullptr;
        if (!page)
            return fail("no dictionary page");
        QMetaObject::invokeMethod(page, "open");
        m_dictionary = qobject_cast<DictionaryLogic *>(page->property("logic").value<QObject *>());
        auto *content = page->property("contentItem").value<QQuickItem *>();
        // Setting m_field also switches recordFrame() over to edits, so it must stay null until
        // the searches are done.
        m_field = content ? content->findChild<QObject *>(QStringLiteral("dictionarySearch")) : nullptr;
        if (!m_dictionary || !m_field)
            return fail("no dictionary controller or field");
        connect(m_dictionary, &DictionaryLogic::filterApplied, m_paint, &PaintTimer::applied);
        // Wait for the lexicon, then start typing.
        auto *poll = new QTimer(this);
        poll->setInterval(50);
        connect(poll, &QTimer::timeout, this, [this, poll] {
            if (!m_dictionary || m_dictionary->loading())
                return;
            poll->deleteLater();
            // A filter applied during loading may still be waiting for its frame. Left armed, it
            // would be recorded as an edit and start nextEdit() a second time.
            m_paint->cancel();
            QTimer::singleShot(PaintTimer::kPauseMs, this, &SearchMeasurement::nextEdit);
        });
        poll->start();
    });
}

void SearchMeasurement::nextEdit()
{
    if (m_edits.isEmpty()) {
        finish();
        return;
    }
    m_paint->start();
    // The new text reaches applied() through filterApplied; the following edit is sent only after
    // its frame and the pause.
    m_field->setProperty("text", m_edits.takeFirst());
}

void SearchMeasurement::finish()
{
    std::printf("search \"love\" submitted to results painted, median of %lld: %.1f ms (longest %.1f ms)\n",
                static_cast<long long>(m_loveMs.size()), PaintTimer::median(m_loveMs), PaintTimer::longest(m_loveMs));
    std::printf("search \"the\" submitted to results painted, median of %lld: %.1f ms (longest %.1f ms)\n",
                static_cast<long long>(m_theMs.size()), PaintTimer::median(m_theMs), PaintTimer::longest(m_theMs));
    std::printf("dictionary edit to filtered list painted, median of %lld: %.1f ms (longest %.1f ms)\n",
                static_cast<long long>(m_editMs.size()), PaintTimer::median(m_editMs), PaintTimer::longest(m_editMs));
    std::fflush(stdout);
    QCoreApplication::quit();
}

// Leaves the event loop with exit code 1, where finish() leaves with 0. Callers return at once, so
// they schedule no further step.
void SearchMeasurement::fail(const char *what)
{
    std::printf("search measurement: %s\n", what);
    std::fflush(stdout);
    QCoreApplication::exit(1);
}

} // namespace tessarine
