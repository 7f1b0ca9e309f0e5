#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QQuickWindow;

namespace tessarine {

class AnnotationsLogic;
class AppContext;
class PaintTimer;

// Developer measurement (TESSARINE_MEASURE=annotations). Once the chapter
// shows, stores 5,000 annotation records, opens the annotations screen
// from the settings twenty times (highlights and notes in turn), then
// times twenty edits of its search field and twenty sort changes, each
// from the change to the first frame that shows its list; prints the
// medians and the longest of each, then quits. Run it over a copy of a
// data folder: the records replace the reader's own.
class AnnotationsMeasurement : public QObject
{
    Q_OBJECT

public:
    static constexpr int kRecords = 5000;

    // Neither pointer is owned.
    AnnotationsMeasurement(QQuickWindow *window, AppContext *context, QObject *parent = nullptr);

    // Replaces the reader's records by count records over the whole Bible,
    // each highlighted; every second one bookmarked, every third with a
    // note and every fifth tagged.
    static void seedRecords(AppContext *context, int count);

private:
    enum class Stage { Opening, Typing, Sorting };

    void onFrame();
    void openPage();
    void nextOpen();
    void nextEdit();
    void nextSort();
    void recordFrame(double ms);
    void finish();
    void fail(const char *what);

    QPointer<QQuickWindow> m_window;
    AppContext *m_context;
    PaintTimer *m_paint;
    bool m_started = false;
    Stage m_stage = Stage::Opening;
    QPointer<QObject> m_page;
    QPointer<QObject> m_field;
    QPointer<AnnotationsLogic> m_logic;
    int m_opens = 0;
    int m_sorts = 0;
    QStringList m_edits;
    QList<double> m_openMs;
    QList<double> m_editMs;
    QList<double> m_sortMs;
};

} // namespace tessarine
