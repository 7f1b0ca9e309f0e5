#pragma once

#include <QAbstractListModel>
#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace tessarine {

class AchievementService;
class ProgressService;

// The badges in badge table order, each with whether the reader has it;
// follows the service's unlocks.
class BadgeListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int unlocked READ unlockedCount NOTIFY unlockedCountChanged)
    Q_PROPERTY(int count READ count CONSTANT)

public:
    enum Roles { IdRole = Qt::UserRole + 1, TitleRole, DescriptionRole, ReferenceRole, UnlockedRole };
    Q_ENUM(Roles)

    // achievements must outlive the model.
    explicit BadgeListModel(AchievementService *achievements, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int unlockedCount() const;
    int count() const { return int(m_rows.size()); }

signals:
    void unlockedCountChanged();

private:
    void reload();

    QPointer<AchievementService> m_achievements;
    struct Row
    {
        QString id;
        QString title;
        QString description;
        QString reference;
        bool unlocked = false;
    };
    QList<Row> m_rows;
};

// One ring per book of the progress list, in its order.
class BookProgressModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Roles { NameRole = Qt::UserRole + 1, ShortNameRole, CompletedRole, TotalRole, PercentRole, DoneRole };
    Q_ENUM(Roles)

    struct Book
    {
        QString name;
        int completed = 0;
        int total = 0;
        bool operator==(const Book &) const = default;
    };

    explicit BookProgressModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<Book> &books() const { return m_books; }
    void setBooks(QList<Book> books);

    // A name longer than 14 characters: its first 13 and "…".
    static QString shortName(const QString &name);
    // completed / total × 100; 0 when total is 0.
    static double percent(int completed, int total);

signals:
    void countChanged();

private:
    QList<Book> m_books;
};

// The last twelve weeks of reading, one cell a day, oldest first.
class ReadingDaysModel : public QAbstractListModel
{
    Q_OBJECT

public:
    static constexpr int kDays = 84;
    enum Roles { DateRole = Qt::UserRole + 1, CountRole, LevelRole, LabelRole };
    Q_ENUM(Roles)

    struct Day
    {
        QDate date;
        int chapters = 0;
        bool operator==(const Day &) const = default;
    };

    explicit ReadingDaysModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<Day> &days() const { return m_days; }
    void setDays(QList<Day> days);

    // The kDays days ending with today, each with the chapters completed
    // that day; days outside the window are not counted.
    static QList<Day> window(const QMap<QDate, int> &perDay, const QDate &today);
    // The cell's shade: 0 for none, 1 for one chapter, 2 for two or three,
    // 3 for four to six, 4 for seven and more.
    static int level(int chapters);

private:
    QList<Day> m_days;
};

// The journey screen: total completion, its quotation, a ring per book and
// the reading calendar, all read afresh whenever progress changes; and the
// reset of all chapter progress.
class JourneyLogic : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int percent READ percent NOTIFY changed)
    Q_PROPERTY(double fraction READ fraction NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(QString quotation READ quotation NOTIFY changed)
    Q_PROPERTY(tessarine::BookProgressModel *books READ books CONSTANT)
    Q_PROPERTY(tessarine::ReadingDaysModel *days READ days CONSTANT)

public:
    // progress must outlive this object.
    explicit JourneyLogic(ProgressService *progress, QObject *parent = nullptr);

    // floor(100 × completed chapters / 1189).
    int percent() const { return m_percent; }
    // Completed chapters / 1189, for the bar.
    double fraction() const { return m_fraction; }
    // "You’ve completed 3 chapters\n& 0 books".
    QString summary() const { return m_summary; }
    // The quotation of percent(), "\"words\" — reference".
    QString quotation() const { return quotationFor(m_percent); }
    BookProgressModel *books() const { return m_books; }
    ReadingDaysModel *days() const { return m_days; }

    static QString quotationFor(int percent);

    // Both dialogs answered yes: every chapter's progress is erased (the
    // streak and the badges stay).
    Q_INVOKABLE void resetProgress();
    Q_INVOKABLE void reload();

signals:
    void changed();

private:
    QPointer<ProgressService> m_progress;
    BookProgressModel *m_books;
    // The canonical index of each row of m_books.
    QList<int> m_bookIndexes;
    ReadingDaysModel *m_days;
    int m_percent = 0;
    double m_fraction = 0;
    QString m_summary;
};

} // namespace tessarine
