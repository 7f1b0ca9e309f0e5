#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>


class QQuickWindow;

namespace tessarine {

class BibleScreenLogic;
class DictionaryLogic;
class PaintTimer;
class SearchLogic;

// Developer measurement (TESSARINE_MEASURE=search). Once the chapter shows,
// opens the search page and times, twenty times each, from submitting
// "love" and "the" to the first frame that shows the results; then opens
// the dictionary from the settings and times from a change of its search
// field to the first frame that shows the filtered list, over twenty
// edits; prints the medians and the longest of each, then quits.
class SearchMeasurement : public QObject
{
    Q_OBJECT

public:
    // Neither pointer is owned.
    SearchMeasurement(QQuickWindow *window, BibleScreenLogic *logic, QObject *parent = nullptr);

private:
    void onFrame();
    void recordFrame(double ms);
    void nextSearch();
    void openDictionary();
    void nextEdit();
    void finish();
    void fail(const char *what);

    QPointer<QQuickWindow> m_window;
    BibleScreenLogic *m_logic;
    bool m_started = false;
    QPointer<SearchLogic> m_search;
    QPointer<DictionaryLogic> m_dictionary;
    QPointer<QObject> m_field;
    QStringList m_queries;
    QStringList m_edits;
    QString m_current;
    PaintTimer *m_paint;
    QList<double> m_loveMs;
    QList<double> m_theMs;
    QList<double> m_editMs;
};

} // namespace tessarine
