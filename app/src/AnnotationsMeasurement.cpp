/*
 * Drives the annotations screen through a fixed script and times how long each change takes to
 * reach the screen. The first frame with verses starts it; after seeding records and one untimed
 * open, each timed step calls PaintTimer::start(), makes one change and returns to the event loop.
 * The controller's rowsChanged goes to PaintTimer::applied, and the painted signal brings the time
 * to recordFrame, which files it by m_stage and schedules the next step. The stages run from
 * Opening through Typing to Sorting; finish() then prints the results and quits, while a failed
 * lookup ends the run with exit code 1.
 */
#include "AnnotationsMeasurement.h"

#include "AppContext.h"
#include "PaintTimer.h"

#include "tessarine/annotations/VerseActionProvider.h"
#include "tessarine/app/AnnotationsLogic.h"
#include "tessarine/app/BibleScreenLogic.h"
#include "tessarine/bible/BibleDatabase.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

namespace tessarine {

AnnotationsMeasurement::AnnotationsMeasurement(QQuickWindow *window, AppContext *context, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_context(context)
    , m_paint(new PaintTimer(window, this))
{
    // Typing "grace" and taking it back, twice: every edit filters all the records.
    m_edits = PaintTimer::typedAndTakenBack(QStringLiteral("grace"), 2);
    // With Qt's threaded render loop, frameSwapped is emitted on the render thread; the queued
    // connection brings onFrame to the GUI thread, where the models and items live.
    connect(window, &QQuickWindow::frameSwapped, this, &AnnotationsMeasurement::onFrame, Qt::QueuedConnection);
    connect(m_paint, &PaintTimer::painted, this, &AnnotationsMeasurement::recordFrame);
}

void AnnotationsMeasurement::onFrame()
{
    // This runs after each frame, so m_started keeps the records from being seeded again, and
    // frames before the chapter has rows are passed over.
    if (m_started || m_context->bibleLogic()->verseModel()->count() == 0)
        return;
    m_started = true;
    seedRecords(m_context, kRecords);
    QObject *main = PaintTimer::find(m_window, "mainScreen");
    if (!main)
        return fail("no main screen");
    QMetaObject::invokeMethod(main, "onTabSelected", Q_ARG(QVariant, QVariant(2)));
    QTimer::singleShot(500, this, &AnnotationsMeasurement::openPage);
}

void AnnotationsMeasurement::seedRecords(AppContext *context, int count)
{
    const auto ordered = context->database()->getOrderedBooks(QStringLiteral("KJV"));
    const QStringList books = ordered ? ordered.value() : QStringList();
    const QStringList colours{QStringLiteral("#e4b301"), QStringLiteral("#03c93e"), QStringLiteral("#059fe1"),
                              QStringLiteral("#fd35d5")};
    QList<VerseActionProvider::Entry> entries;
    // With 66 books, record 200 goes to book index 200 % 66 = 2, chapter 1 + 3 % 3 = 1 and verse 1
    // + 200 / 198 = 2. Book, chapter and verse together differ for each record, so no two share a
    // key. An empty book list gives no entries.
    for (int i = 0; i < count && !books.isEmpty(); ++i) {
        const QString book = books.at(i % books.size());
        const int chapter = 1 + (i / books.size()) % 3;
        const int verse = 1 + i / (books.size() * 3);
        VerseAction::Fields fields;
        fields.highlightColor = colours.at(i % colours.size());
        if (i % 2 == 0)
            fields.isBookmarked = true;
        if (i % 3 == 0)
            fields.note = QStringLiteral("Note %1 on grace and peace").arg(i);
        // Since 5 and 7 have no common factor, the tagged records run through all seven names, Tag
        // 0 to Tag 6.
        if (i % 5 == 0)
            fields.tags = QStringList{QStringLiteral("Tag %1").arg(i % 7)};
        fields.savedVerseText = QStringLiteral("Saved text of record %1").arg(i);
        fields.translationKey = QStringLiteral("KJV");
        VerseAction action(book, chapter, {verse}, std::move(fields));
        entries.append({QStringLiteral("%1|%2|%3").arg(book).arg(chapter).arg(verse), action});
    }
    context->verseActions()->importActions(entries);
}

void AnnotationsMeasurement::openPage()
{
    QObject *loader = PaintTimer::find(m_window, "annotationsLoader");
    if (!loader)
        return fail("no annotations loader");
    // The loader must be activated first: its item, and the page that item holds, are read
    // straight afterwards.
    loader->setProperty("active", true);
    QObject *holder = loader->property("item").value<QObject *>();
    m_page = holder ? holder->property("page").value<QObject *>() : nullptr;
    if (!m_page)
        return fail("no annotations page");
    m_logic = qobject_cast<AnnotationsLogic *>(m_page->property("logic").value<QObject *>());
    auto *content = m_page->property("contentItem").value<QQuickItem *>();
    m_field = content ? content->findChild<QObject *>(QStringLiteral("annotationsSearch")) : nullptr;
    if (!m_logic || !m_field)
        return fail("no annotations controller or field");
    connect(m_logic, &AnnotationsLogic::rowsChanged, m_paint, &PaintTimer::applied);
    // The first open builds the screen; it is not what a reader waits for
    // on every later open.
    QMetaObject::invokeMethod(m_page, "show", Q_ARG(QVariant, QStringLiteral("bookmark")), Q_ARG(QVariant, false));
    QTimer::singleShot(1500, this, [this] {
        QMetaObject::invokeMethod(m_page, "close");
        QTimer::singleShot(500, this, &AnnotationsMeasurement::nextOpen);
    });
}

void AnnotationsMeasurement::nextOpen()
{
    // With twenty rounds the last timed open shows notes, so opening the highlights here changes
    // the list once more. m_stage stays Opening for the second before typing starts, which keeps
    // this open out of the typing times.
    if (m_opens == PaintTimer::kRounds) {
        // The search field and the order are timed with the highlights open.
        QMetaObject::invokeMethod(m_page, "show", Q_ARG(QVariant, QStringLiteral("highlight")), Q_ARG(QVariant, false));
        QTimer::singleShot(1000, this, [this] {
            m_stage = Stage::Typing;
            nextEdit();
        });
        return;
    }
    // Highlights and notes in turn, so every open derives its list afresh.
    const QString kind = m_opens % 2 == 0 ? QStringLiteral("highlight") : QStringLiteral("note");
    ++m_opens;
    m_paint->start();
    QMetaObject::invokeMethod(m_page, "show", Q_ARG(QVariant, kind), Q_ARG(QVariant, false));
}

void AnnotationsMeasurement::nextEdit()
{
    if (m_edits.isEmpty()) {
        m_stage = Stage::Sorting;
        QTimer::singleShot(PaintTimer::kPauseMs, this, &AnnotationsMeasurement::nextSort);
        return;
    }
    // The timer starts before the text is set, so the filtering caused by the edit is counted. The
    // next edit is scheduled by recordFrame, after this one has been painted.
    m_paint->start();
    m_field->setProperty("text", m_edits.takeFirst());
}

void AnnotationsMeasurement::nextSort()
{
    if (m_sorts == PaintTimer::kRounds) {
        finish();
        return;
    }
    ++m_sorts;
    m_paint->start();
    // Flips between the two orders, so each round is a real change of order.
    m_logic->setSort(m_logic->sort() == QLatin1String(AnnotationsLogic::kDefaultSort)
                         ? QString::fromLatin1(AnnotationsLogic::kReferenceSort)
                         : QString::fromLatin1(AnnotationsLogic::kDefaultSort));
}

void AnnotationsMeasurement::recordFrame(double ms)
{
    switch (m_stage) {
    case Stage::Opening:
        // The first open, which builds the screen, is not one of the rounds;
        // nor is the last, which leaves the highlights open for typing.
        if (m_opens == 0 || m_openMs.size() == PaintTimer::kRounds)
            return;
        m_openMs << ms;
        // Back to the settings, as a reader would be before the next open,
        // once the page has faded out and uncovered them.
        QTimer::singleShot(PaintTimer::kPauseMs, this, [this] {
            QMetaObject::invokeMethod(m_page, "close");
            QTimer::singleShot(500, this, &AnnotationsMeasurement::nextOpen);
        });
        break;
    case Stage::Typing:
        m_editMs << ms;
        QTimer::singleShot(PaintTimer::kPauseMs, this, &AnnotationsMeasurement::nextEdit);
        break;
    case Stage::Sorting:
        m_sortMs << ms;
        QTimer::singleShot(PaintTimer::kPauseMs, this, &AnnotationsMeasurement::nextSort);
        break;
    }
}

void AnnotationsMeasurement::finish()
{
    const auto line = [](const char *what, const QList<double> &values) {
        std::printf("annotations %s, %d records, median of %lld: %.1f ms (longest %.1f ms)\n", what, kRecords,
                    static_cast<long long>(values.size()), PaintTimer::median(values), PaintTimer::longest(values));
    };
    line("open to list painted", m_openMs);
    line("search edit to list painted", m_editMs);
    line("sort change to list painted", m_sortMs);
    std::fflush(stdout);
    QCoreApplication::quit();
}

void AnnotationsMeasurement::fail(const char *what)
{
    std::printf("annotations measurement: %s\n", what);
    std::fflush(stdout);
    // exit() only asks the event loop to stop and then returns, which is why callers leave at once
    // with return fail(...).
    QCoreApplication::exit(1);
}

} // namespace tessarine
