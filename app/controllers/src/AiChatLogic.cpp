/*
 * Runs one AI conversation at a time about a chapter or verse, and lists its messages and the
 * saved sessions in two models. Opening a place drops the previous controller, builds another
 * through the factory and starts its session; once that is ready the messages are copied in, and
 * an empty conversation asks for an explanation. Later changes arrive through
 * ChatService::changed, on which both models are read again. Asynchronous callbacks carry the
 * value of m_openGeneration from when they were started, and opening or closing raises it, so a
 * late callback from an earlier conversation does nothing.
 */
#include "tessarine/app/AiChatLogic.h"

#include "tessarine/chat/ChatService.h"
#include "tessarine/chat/ChatSession.h"
#include "tessarine/progress/AchievementService.h"

namespace tessarine {

namespace {

const QString kBold = QStringLiteral("**");
const QString kItalic = QStringLiteral("__");
const QString kFirstAi = QStringLiteral("first_ai");

} // namespace

// --- ChatMessageListModel ---

ChatMessageListModel::ChatMessageListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int ChatMessageListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: rows hang from the invisible root, so a valid parent has no children.
    return parent.isValid() ? 0 : int(m_messages.size());
}

QVariant ChatMessageListModel::data(const QModelIndex &index, int role) const
{
    // Turns away stale or foreign indexes, so at() below stays within the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ChatMessage &m = m_messages.at(index.row());
    switch (role) {
    case RoleRole: return m.role();
    case ContentRole: return m.content();
    case FromReaderRole: return m.role() == QLatin1String(ChatMessage::kUserRole);
    default: return {};
    }
}

QHash<int, QByteArray> ChatMessageListModel::roleNames() const
{
    return {{RoleRole, "role"}, {ContentRole, "content"}, {FromReaderRole, "fromReader"}};
}

// Picks the gentlest change that describes the new list: an insertion when messages were added at
// the end, nothing when the lists are equal, a reset otherwise. With 3 messages held and 5 given
// that begin with the same 3, rows 3 to 4 are inserted and the delegates of the first 3 stay.
void ChatMessageListModel::setMessages(const QList<ChatMessage> &messages)
{
    const qsizetype before = m_messages.size();
    // The size test has to come first: std::equal reads as many items from messages as m_messages
    // holds and would run past the end of a shorter list.
    const bool appended = messages.size() > before && std::equal(m_messages.cbegin(), m_messages.cend(), messages.cbegin());
    if (appended) {
        beginInsertRows({}, int(before), int(messages.size()) - 1);
        m_messages = messages;
        endInsertRows();
        emit countChanged();
        return;
    }
    // Reached for lists that are not an extension of the old one. An equal list sends no signal,
    // so a refresh without news leaves the view and its scroll position alone.
    if (messages == m_messages)
        return;
    beginResetModel();
    m_messages = messages;
    endResetModel();
    // A reset can keep the length, for instance when the text of one message changed; the count is
    // then not announced.
    if (m_messages.size() != before)
        emit countChanged();
}

// --- ChatSessionListModel ---

ChatSessionListModel::ChatSessionListModel(ChatService *chats, QObject *parent)
    : QAbstractListModel(parent)
    , m_chats(chats)
{
    // Without a service the model simply stays empty.
    if (m_chats)
        connect(m_chats, &ChatService::changed, this, &ChatSessionListModel::reload);
    reload();
}

int ChatSessionListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ChatSessionListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &r = m_rows.at(index.row());
    switch (role) {
    case IdRole: return r.id;
    case TitleRole: return r.title;
    case PreviewRole: return r.preview;
    case BookRole: return r.book;
    case ChapterRole: return r.chapter;
    case VerseRole: return r.verse;
    default: return {};
    }
}

QHash<int, QByteArray> ChatSessionListModel::roleNames() const
{
    return {{IdRole, "sessionId"}, {TitleRole, "title"}, {PreviewRole, "preview"},
            {BookRole, "book"},    {ChapterRole, "chapter"}, {VerseRole, "verse"}};
}

// Gives the place in the form open() takes, with verse 0 for a conversation about a whole chapter.
// A row outside the list gives an empty map.
QVariantMap ChatSessionListModel::conversationAt(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    const Row &r = m_rows.at(row);
    return {{QStringLiteral("id"), r.id},
            {QStringLiteral("book"), r.book},
            {QStringLiteral("chapter"), r.chapter},
            {QStringLiteral("verse"), r.verse}};
}

// Leaves the rows alone: they change in reload(), which runs when the service announces a change.
void ChatSessionListModel::deleteSession(const QString &id)
{
    if (m_chats)
        m_chats->deleteSession(id);
}

// Rebuilds the whole list and resets the model each time, even when the rows come out the same.
// Rows hold copied values, so nothing here points into the service's sessions afterwards.
void ChatSessionListModel::reload()
{
    QList<Row> rows;
    if (m_chats) {
        for (const ChatSession &session : m_chats->getSortedSessions()) {
            const QList<ChatMessage> &messages = session.messages();
            // Bold markers are stripped because these texts are shown as plain lines. A missing
            // verse becomes 0, which open() turns back into no verse.
            rows.append({session.id(), AiChatLogic::withoutBold(session.title()),
                         messages.isEmpty() ? QStringLiteral("New conversation")
                                            : AiChatLogic::withoutBold(messages.last().content()),
                         session.book(), session.chapter(), session.verse().value_or(0)});
        }
    }
    const qsizetype before = m_rows.size();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    if (m_rows.size() != before)
        emit countChanged();
}

// --- AiChatLogic ---

AiChatLogic::AiChatLogic(ChatService *chats, AchievementService *achievements, QString websiteUrl,
                         ControllerFactory factory, QObject *parent)
    : QObject(parent)
    , m_chats(chats)
    , m_achievements(achievements)
    , m_websiteUrl(std::move(websiteUrl))
    , m_factory(factory ? std::move(factory)
                        : ControllerFactory([](ChatService *c) { return new AiController(c); }))
    , m_messages(new ChatMessageListModel(this))
{
    if (m_chats)
        connect(m_chats, &ChatService::changed, this, &AiChatLogic::refreshMessages);
}

AiChatLogic::~AiChatLogic() = default;

QString AiChatLogic::reference() const
{
    // An empty book means nothing has been opened yet. Otherwise the result is "John 3" for a
    // chapter and "John 3:16" for a verse.
    if (m_book.isEmpty())
        return {};
    QString text = QStringLiteral("%1 %2").arg(m_book).arg(m_chapter);
    if (m_verse)
        text += QStringLiteral(":%1").arg(*m_verse);
    return text;
}

bool AiChatLogic::isLoading() const
{
    // Either flag is enough: m_asking covers the time before the controller reports loading
    // itself. Without a controller nothing is loading.
    return m_controller && (m_asking || m_controller->isLoading());
}

// Needs a controller; the callers check for one first. An empty question is how the opening
// explanation is requested.
void AiChatLogic::ask(const QString &question)
{
    // The controller starts loading only once it has found its session, a
    // turn later: until the answer is in, this question is the pending one.
    m_asking = true;
    emit isLoadingChanged();
    // Kept by value so that an answer to an earlier conversation cannot clear m_asking while a
    // later one is still waiting.
    const quint64 generation = m_openGeneration;
    m_controller->askAi(m_book, m_chapter, m_verse, question, [this, generation] {
        if (generation != m_openGeneration)
            return;
        m_asking = false;
        emit isLoadingChanged();
    });
}

void AiChatLogic::open(const QString &book, int chapter, int verse)
{
    // Zero and negative verses both mean the whole chapter.
    const std::optional<int> wanted = verse > 0 ? std::optional(verse) : std::nullopt;
    // Opening the place already shown keeps its conversation and any pending answer. After close()
    // there is no controller, so the same place opens afresh.
    if (m_controller && book == m_book && chapter == m_chapter && wanted == m_verse)
        return;
    // Has to run before the new place is stored: it lets go of the old controller and empties the
    // message list.
    close();
    m_book = book;
    m_chapter = chapter;
    m_verse = wanted;
    emit referenceChanged();
    m_controller = m_factory(m_chats);
    m_controller->setParent(this);
    connect(m_controller, &AiController::isLoadingChanged, this, &AiChatLogic::isLoadingChanged);
    // Set before initializeSession() is called, as is m_controller, so the callback passes its
    // test whether it runs at once or later.
    const quint64 generation = ++m_openGeneration;
    m_controller->initializeSession(book, chapter, wanted, [this, generation] {
        if (generation != m_openGeneration || !m_controller)
            return;
        setInitialised(true);
        refreshMessages();
        // Nothing said yet: the conversation opens with an explanation.
        if (m_controller->getCurrentMessages().isEmpty())
            ask({});
    });
}

void AiChatLogic::close()
{
    // Raised before anything else, so callbacks of the outgoing controller are outdated from here
    // on.
    ++m_openGeneration;
    if (m_controller) {
        // An answer in flight still reaches the conversation: the
        // controller outlives itself until then.
        m_controller->setParent(nullptr);
        m_controller->deleteLater();
        m_controller = nullptr;
        m_asking = false;
        // Sent after the pointer and the flag are cleared, so a listener that reads isLoading()
        // now gets false.
        emit isLoadingChanged();
    }
    m_soundCount = 0;
    setInitialised(false);
    m_messages->setMessages({});
}

// Returns whether the question was taken. Blank text is refused, and so is a question while
// another is pending.
bool AiChatLogic::send(const QString &text)
{
    const QString question = text.trimmed();
    if (question.isEmpty() || !m_controller || isLoading())
        return false;
    ask(question);
    return true;
}

// Empties the session and asks for the explanation again, as a first opening does.
void AiChatLogic::restart()
{
    if (!m_controller)
        return;
    m_controller->resetCurrentSession();
    ask({});
}

// True the first time and false once the action is recorded as completed, so a caller can
// celebrate on true without keeping a flag of its own.
bool AiChatLogic::reportFirstQuestion()
{
    if (!m_achievements || m_achievements->hasCompletedAction(kFirstAi))
        return false;
    m_achievements->markActionCompleted(kFirstAi);
    return true;
}

// The reader's own message is copied as it stands; an answer loses its bold markers and gains a
// source line and the website address.
QString AiChatLogic::copyText(int row) const
{
    const QList<ChatMessage> &messages = m_messages->messages();
    if (row < 0 || row >= messages.size())
        return {};
    const ChatMessage &m = messages.at(row);
    if (m.role() == QLatin1String(ChatMessage::kUserRole))
        return m.content();
    return withoutBold(m.content()) + QStringLiteral("\n\nFrom Tessarine AI\n") + m_websiteUrl;
}

QString AiChatLogic::copyPreview(int row) const
{
    const QList<ChatMessage> &messages = m_messages->messages();
    if (row < 0 || row >= messages.size() || messages.at(row).content().isEmpty())
        return {};
    const QString text = withoutBold(messages.at(row).content());
    // Cut after the markers are removed, so they do not use up the 100 characters. A text of 250
    // characters gives 103, dots included; one of exactly 100 is left whole.
    return text.size() > 100 ? text.left(100) + QStringLiteral("...") : text;
}

// Removes every "**", paired or not; "__" stays.
QString AiChatLogic::withoutBold(const QString &text)
{
    return QString(text).remove(kBold);
}

// Walks the text once, copying plain stretches and wrapping marked ones. Each piece is escaped
// before the tags go round it, so markup within an answer shows as text: "a **b** <c>" becomes "a
// <b>b</b> &lt;c&gt;".
QString AiChatLogic::formatAnswer(const QString &text, const QString &italicColour)
{
    QString html;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype bold = text.indexOf(kBold, at);
        const qsizetype italic = text.indexOf(kItalic, at);
        if (bold < 0 && italic < 0)
            break;
        // The marker that comes first wins, and the other kind inside it stays literal: "**a __b__
        // c**" is bold throughout with its underscores showing.
        const bool isBold = italic < 0 || (bold >= 0 && bold < italic);
        const qsizetype open = isBold ? bold : italic;
        const QString &marker = isBold ? kBold : kItalic;
        const qsizetype close = text.indexOf(marker, open + marker.size());
        // An opening marker without a partner ends the formatting, and the rest is added below as
        // plain text.
        if (close < 0)
            break;
        html += text.sliced(at, open - at).toHtmlEscaped();
        const QString inner = text.sliced(open + marker.size(), close - open - marker.size()).toHtmlEscaped();
        html += isBold ? QStringLiteral("<b>%1</b>").arg(inner)
                       : QStringLiteral("<i><font color=\"%1\">%2</font></i>").arg(italicColour.toHtmlEscaped(), inner);
        // Continues behind the closing marker, which would otherwise be taken for the start of the
        // next pair.
        at = close + marker.size();
    }
    html += text.sliced(at).toHtmlEscaped();
    // Rich text folds line breaks; the answer's own lines stay lines.
    return html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

void AiChatLogic::refreshMessages()
{
    // The service's signal stays connected after close(), so a change can arrive with no
    // conversation open.
    if (!m_controller) {
        m_messages->setMessages({});
        return;
    }
    const QList<ChatMessage> messages = m_controller->getCurrentMessages();
    m_messages->setMessages(messages);
    // m_soundCount is the length of the list at the last announced answer, so reading the same
    // list again announces nothing. After an answer at length 2, the reader's message makes 3 and
    // stays silent; the next answer makes 4 and is announced.
    if (messages.size() > m_soundCount && messages.last().role() == QLatin1String(ChatMessage::kAssistantRole)) {
        m_soundCount = messages.size();
        emit answerArrived();
    }
}

void AiChatLogic::setInitialised(bool initialised)
{
    if (initialised == m_initialised)
        return;
    m_initialised = initialised;
    emit initialisedChanged();
}

} // namespace tessarine
