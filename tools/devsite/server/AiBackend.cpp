/*
 * Answers a question about a Bible verse or chapter by composing fixed sentences around the text
 * and the Strong's tags embedded in it. A request passes through strict parsing, lazy loading of
 * the text and lexicon, and lookup of the reference, and then one of three writers builds the
 * answer: verse, chapter or follow-up. All three draw on the same chain, which splits tagged text
 * into words, drops stop words and looks the rest up in the lexicon. Loading must succeed before
 * any lookup, because the later steps dereference the stored text without checking it.
 */
#include "AiBackend.h"

#include "tessarine/bible/BookNames.h"
#include "tessarine/lexicon/Lexicon.h"
#include "tessarine/text/VerseMarkup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace tessarine::devsite {
namespace {

// Caps the key words of verses and chapters alike. Words without a usable lexicon entry do not
// count towards it.
constexpr int kKeyWords = 4;

// A word of the KJV text and the Strong's tag written after it.
struct TaggedWord
{
    QString word;
    QString tag;
};

// A word of the text joined with its lexicon entry. lexiconWord() builds it only when a gloss was
// found, so the gloss is never empty.
struct KeyWord
{
    QString word;
    // The entry's own Strong's number if it has one, otherwise the tag as written in the text.
    // Counting and duplicate checks therefore use TaggedWord::tag, not this field.
    QString tag;
    QString original;  // the Hebrew or Greek lemma
    QString gloss;
    // lexiconWord() sets 1 and chapterKeyWords() replaces it with the chapter total. Only values
    // above 1 are printed.
    int count = 0;
};

// Compares in lower case, so entries added to the list must be lower case to match. "The" and
// "the" are both stop words.
bool isStopWord(const QString &word)
{
    static const QSet<QString> kWords = {
        u"a"_qs, u"about"_qs, u"after"_qs, u"again"_qs, u"against"_qs, u"all"_qs, u"also"_qs, u"am"_qs,
        u"an"_qs, u"and"_qs, u"are"_qs, u"as"_qs, u"at"_qs, u"be"_qs, u"been"_qs, u"before"_qs, u"but"_qs,
        u"by"_qs, u"came"_qs, u"did"_qs, u"do"_qs, u"for"_qs, u"from"_qs, u"had"_qs, u"hath"_qs, u"have"_qs,
        u"he"_qs, u"her"_qs, u"him"_qs, u"his"_qs, u"i"_qs, u"if"_qs, u"in"_qs, u"into"_qs, u"is"_qs,
        u"it"_qs, u"me"_qs, u"my"_qs, u"neither"_qs, u"no"_qs, u"not"_qs, u"now"_qs, u"of"_qs, u"on"_qs,
        u"or"_qs, u"our"_qs, u"out"_qs, u"said"_qs, u"saith"_qs, u"shall"_qs, u"she"_qs, u"should"_qs,
        u"so"_qs, u"that"_qs, u"the"_qs, u"thee"_qs, u"their"_qs, u"them"_qs, u"then"_qs, u"there"_qs,
        u"these"_qs, u"they"_qs, u"this"_qs, u"those"_qs, u"thou"_qs, u"thy"_qs, u"to"_qs, u"unto"_qs,
        u"up"_qs, u"upon"_qs, u"us"_qs, u"was"_qs, u"we"_qs, u"were"_qs, u"what"_qs, u"when"_qs,
        u"which"_qs, u"who"_qs, u"whom"_qs, u"whosoever"_qs, u"will"_qs, u"with"_qs, u"ye"_qs, u"you"_qs,
    };
    return kWords.contains(word.toLower());
}

// "loved," -> "loved"; keeps letters, apostrophes and hyphens inside.
QString bareWord(QStringView token)
{
    // Both ends move inwards to the nearest letter. A token with no letter, such as "--", lets
    // begin reach end and gives an empty string, which taggedWords() skips.
    qsizetype begin = 0;
    qsizetype end = token.size();
    while (begin < end && !token[begin].isLetter())
        ++begin;
    while (end > begin && !token[end - 1].isLetter())
        --end;
    return token.sliced(begin, end - begin).toString();
}

// The words the text's tags belong to, in order: the tag follows the last
// word of the phrase it translates ("the world{G2889}"); a second tag in a
// row belongs to the same word and is passed over.
QList<TaggedWord> taggedWords(const QString &text)
{
    // Traced on "For God{G2316} so loved{G25}": the segment "For God" gives God with G2316 and "
    // so loved" gives loved with G25, while "For" and "so" get no entry. Text after the last tag
    // yields nothing.
    QList<TaggedWord> words;
    qsizetype segmentStart = 0;
    qsizetype pos = text.indexOf(u'{');
    while (pos >= 0) {
        const qsizetype close = text.indexOf(u'}', pos + 1);
        // A brace that is never closed ends the scan; the words found so far are kept.
        if (close < 0)
            break;
        QString segment = text.mid(segmentStart, pos - segmentStart);
        // These markers must go before the split, since bareWord() strips only the ends of a
        // token: "was<Fi>" would otherwise come out as "was<Fi".
        segment.remove(QLatin1String("<FI>")).remove(QLatin1String("<Fi>"));
        const QStringList tokens = segment.split(u' ', Qt::SkipEmptyParts);
        // Between two adjacent tags the segment is empty, so there are no tokens. This is how the
        // second tag in a row is passed over.
        if (!tokens.isEmpty()) {
            const QString word = bareWord(tokens.constLast());
            if (!word.isEmpty())
                words.append({word, text.mid(pos + 1, close - pos - 1)});
        }
        segmentStart = close + 1;
        pos = text.indexOf(u'{', segmentStart);
    }
    return words;
}

// Gives nothing when the tag has no entry or the entry has no gloss, so callers can treat both
// cases as a word not worth showing.
std::optional<KeyWord> lexiconWord(const TaggedWord &tagged)
{
    const std::optional<LexiconEntry> entry = Lexicon::find(tagged.tag);
    if (!entry)
        return std::nullopt;
    QString gloss = VerseMarkup::splitGloss(entry->gloss).shortGloss;
    // Without a short gloss, the first line of the full gloss serves, which keeps a key word on
    // one line of the answer.
    if (gloss.isEmpty())
        gloss = entry->gloss.section(u'\n', 0, 0).trimmed();
    if (gloss.isEmpty())
        return std::nullopt;
    return KeyWord{tagged.word, entry->strongs.isEmpty() ? tagged.tag : entry->strongs, entry->word, gloss, 1};
}

// The first kKeyWords content words of a verse with a lexicon entry, one per tag.
QList<KeyWord> verseKeyWords(const QString &text)
{
    QList<KeyWord> keys;
    QSet<QString> seen;
    for (const TaggedWord &tagged : taggedWords(text)) {
        if (keys.size() == kKeyWords)
            break;
        // A stop word is skipped before its tag is recorded, so a later content word with the same
        // tag can still be chosen.
        if (isStopWord(tagged.word) || seen.contains(tagged.tag))
            continue;
        // Recorded before the lookup, so a tag without an entry is looked up only once per verse.
        seen.insert(tagged.tag);
        if (std::optional<KeyWord> key = lexiconWord(tagged))
            keys.append(*key);
    }
    return keys;
}

// The kKeyWords content words whose tags recur most in a chapter, most
// frequent first, ties in order of first appearance.
QList<KeyWord> chapterKeyWords(const QMap<int, QString> &verses)
{
    // Holds the first content word seen for each tag, in text order, because QMap iterates by
    // ascending verse number. That word's spelling represents the tag in the answer.
    QList<TaggedWord> firsts;
    QHash<QString, int> counts;
    for (const QString &text : verses) {
        for (const TaggedWord &tagged : taggedWords(text)) {
            if (isStopWord(tagged.word))
                continue;
            // operator[] creates a missing count as 0, so the comparison is true only at the first
            // appearance. The increment still counts it.
            if (counts[tagged.tag]++ == 0)
                firsts.append(tagged);
        }
    }
    // The sort must be stable to keep ties in text order: tags A, B and C counted 2, 5 and 2 times
    // become B, A, C. Every tag in the list already has a count, so the comparator inserts nothing
    // into the hash.
    std::stable_sort(firsts.begin(), firsts.end(),
                     [&](const TaggedWord &a, const TaggedWord &b) { return counts[a.tag] > counts[b.tag]; });
    QList<KeyWord> keys;
    for (const TaggedWord &tagged : std::as_const(firsts)) {
        if (keys.size() == kKeyWords)
            break;
        // The limit is applied after sorting and counts only successful lookups, so a frequent tag
        // without an entry gives its place to the next one.
        if (std::optional<KeyWord> key = lexiconWord(tagged)) {
            key->count = counts[tagged.tag];
            keys.append(*key);
        }
    }
    return keys;
}

// Drops a leading pilcrow (U+00B6) along with the space after it, so that the quotation opens with
// the verse's first word.
QString readable(const QString &text)
{
    QString shown = VerseMarkup::visibleText(text);
    if (shown.startsWith(QChar(0x00B6)))
        shown = shown.mid(1).trimmed();
    return shown;
}

QString quoted(const QString &text)
{
    return QChar(0x201C) + text + QChar(0x201D);
}

QString keyWordLine(const KeyWord &key)
{
    // The four-argument arg() fills all places in one pass, so a percent sign inside a gloss is
    // not taken for a placeholder.
    QString line = QStringLiteral("- __%1__ — **%2** %3: %4").arg(key.word, key.tag, key.original, key.gloss);
    if (key.count > 1)
        line += QStringLiteral(" (%1 times)").arg(key.count);
    return line;
}

// Three words give "__a__, __b__ and __c__", two give "__a__ and __b__", one stands alone and an
// empty list gives an empty string.
QString joinedWords(const QList<KeyWord> &keys)
{
    QStringList words;
    for (const KeyWord &key : keys)
        words << QStringLiteral("__%1__").arg(key.word);
    if (words.size() <= 1)
        return words.join(QString());
    const QString last = words.takeLast();
    return words.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// The text must be the verse's own text from the chapter map. The map itself serves only to state
// the verse's place among its neighbours.
QString explainVerse(const QString &reference, const QString &chapterReference, const QString &text,
                     const QMap<int, QString> &chapter, int verse)
{
    const QList<KeyWord> keys = verseKeyWords(text);
    QString answer = QStringLiteral("**%1** (King James Version):\n%2\n\n").arg(reference, quoted(readable(text)));
    if (!keys.isEmpty()) {
        answer += QStringLiteral("Key words and their Strong's entries:\n");
        for (const KeyWord &key : keys)
            answer += keyWordLine(key) + u'\n';
        answer += u'\n';
    }
    // This sentence is left open on purpose: the key words may extend it with a semicolon, and the
    // full stop comes with the last line.
    answer += chapter.size() == 1
                  ? QStringLiteral("It is the only verse of **%1**").arg(chapterReference)
                  : QStringLiteral("It is verse %1 of the %2 verses of **%3**").arg(verse).arg(chapter.size()).arg(chapterReference);
    if (!keys.isEmpty())
        answer += QStringLiteral("; it turns on %1").arg(joinedWords(keys));
    answer += QStringLiteral(". Read it with the verses around it for its setting.");
    return answer;
}

// The chapter must not be empty, since first() and firstKey() need an element. answer() has
// already turned an empty chapter into a 422.
QString explainChapter(const QString &chapterReference, const QMap<int, QString> &chapter)
{
    const QList<KeyWord> keys = chapterKeyWords(chapter);
    QString answer = QStringLiteral("**%1** (King James Version) has %2 verses.\nIt opens: %3 (verse %4)")
                         .arg(chapterReference)
                         .arg(chapter.size())
                         .arg(quoted(readable(chapter.first())))
                         .arg(chapter.firstKey());
    // In a chapter of one verse the opening is also the close, so it is quoted only once.
    if (chapter.size() > 1)
        answer += QStringLiteral("\nand closes: %1 (verse %2)").arg(quoted(readable(chapter.last()))).arg(chapter.lastKey());
    answer += QStringLiteral(".\n");
    if (!keys.isEmpty()) {
        answer += QStringLiteral("\nWords that recur in this chapter:\n");
        for (const KeyWord &key : keys)
            answer += keyWordLine(key) + u'\n';
    }
    return answer.trimmed();
}

// Looks for words of the question among the tagged words in scope and explains up to three of
// them; without a match it names the key words that can be asked about. scopeText is used only
// when wholeChapter is false.
QString answerFollowUp(const QString &question, int questionNumber, const QString &reference, const QString &scopeText,
                       const QMap<int, QString> &chapter, bool wholeChapter)
{
    QString answer = QStringLiteral("You asked: %1\n\n").arg(quoted(question));
    QList<KeyWord> candidates;
    if (wholeChapter) {
        QSet<QString> seen;
        for (const QString &text : chapter) {
            for (const TaggedWord &tagged : taggedWords(text)) {
                // Keyed by word rather than by tag, because the question is matched by word. The
                // first tagged occurrence in the chapter decides which entry stands for the word.
                if (!isStopWord(tagged.word) && !seen.contains(tagged.word.toLower())) {
                    seen.insert(tagged.word.toLower());
                    if (std::optional<KeyWord> key = lexiconWord(tagged))
                        candidates.append(*key);
                }
            }
        }
    } else {
        for (const TaggedWord &tagged : taggedWords(scopeText)) {
            if (!isStopWord(tagged.word))
                if (std::optional<KeyWord> key = lexiconWord(tagged))
                    candidates.append(*key);
        }
    }

    // "What does World mean?" becomes what, does, world and mean. Matching is on the whole word,
    // so "worlds" does not find "world".
    QSet<QString> asked;
    for (const QString &token : question.split(u' ', Qt::SkipEmptyParts))
        asked.insert(bareWord(token).toLower());
    QList<KeyWord> matched;
    QSet<QString> matchedWords;
    for (const KeyWord &key : std::as_const(candidates)) {
        const QString lower = key.word.toLower();
        // Matches come out in the order of the text, not of the question. The matchedWords check
        // drops repeats, which the single-verse branch above lets through.
        if (asked.contains(lower) && !matchedWords.contains(lower) && matched.size() < 3) {
            matched.append(key);
            matchedWords.insert(lower);
        }
    }
    if (!matched.isEmpty()) {
        for (const KeyWord &key : std::as_const(matched)) {
            answer += QStringLiteral("In **%1**, __%2__ translates **%3** %4, %5.\n")
                          .arg(reference, key.word, key.tag, key.original, quoted(key.gloss));
        }
    } else {
        const QList<KeyWord> keys = wholeChapter ? chapterKeyWords(chapter) : verseKeyWords(scopeText);
        answer += QStringLiteral("This development backend knows only the text of **%1** and the Strong's entries "
                                 "of its words.")
                      .arg(reference);
        if (!keys.isEmpty())
            answer += QStringLiteral(" Its key words are %1; ask about one of them.").arg(joinedWords(keys));
        answer += u'\n';
    }
    answer += QStringLiteral("\n(Question %1 of this conversation.)").arg(questionNumber);
    return answer;
}

// JSON has one number type, so 3 and 3.0 both pass while 3.5 and the string "3" do not. The upper
// bound keeps the conversion to int in range.
std::optional<int> positiveInteger(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number < 1 || number > 1e6 || std::floor(number) != number)
        return std::nullopt;
    return int(number);
}

} // namespace

AiBackend::AiBackend(QString assetsDir) : m_assetsDir(std::move(assetsDir)) {}

Result<AiBackend::Question> AiBackend::parseQuestion(const QByteArray &body)
{
    using R = Result<Question>;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return R::error(QStringLiteral("request body is not JSON: %1 at offset %2").arg(error.errorString()).arg(error.offset));
    if (!document.isObject())
        return R::error(QStringLiteral("request body must be a JSON object"));
    const QJsonObject o = document.object();
    // The two loops below use this one list to refuse extra fields and require each listed one, so
    // a new field must be added here as well as read below.
    static const QStringList kFields = {u"book"_qs, u"chapter"_qs, u"verse"_qs, u"messages"_qs};
    for (const QString &key : o.keys()) {
        if (!kFields.contains(key))
            return R::error(QStringLiteral("unexpected field \"%1\"").arg(key));
    }
    for (const QString &key : kFields) {
        if (!o.contains(key))
            return R::error(QStringLiteral("missing field \"%1\"").arg(key));
    }

    Question question;
    const QJsonValue book = o.value(u"book"_qs);
    if (!book.isString() || book.toString().trimmed().isEmpty())
        return R::error(QStringLiteral("\"book\" must be a non-empty string"));
    question.book = book.toString().trimmed();
    const std::optional<int> chapter = positiveInteger(o.value(u"chapter"_qs));
    if (!chapter)
        return R::error(QStringLiteral("\"chapter\" must be an integer of at least 1"));
    question.chapter = *chapter;
    const QJsonValue verse = o.value(u"verse"_qs);
    // A missing verse was refused above, so null here was sent explicitly. It leaves
    // question.verse empty, which answer() takes as a question about the whole chapter.
    if (!verse.isNull()) {
        question.verse = positiveInteger(verse);
        if (!question.verse)
            return R::error(QStringLiteral("\"verse\" must be an integer of at least 1 or null"));
    }
    const QJsonValue messages = o.value(u"messages"_qs);
    if (!messages.isArray())
        return R::error(QStringLiteral("\"messages\" must be an array"));
    const QJsonArray list = messages.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonObject message = list[i].toObject();
        const QJsonValue role = message.value(u"role"_qs);
        const QJsonValue content = message.value(u"content"_qs);
        // toObject() gives an empty object for other types, so reading the members first does no
        // harm. Two members in total, with both of these being strings, rules out any extra one.
        if (!list[i].isObject() || message.size() != 2 || !role.isString() || !content.isString())
            return R::error(QStringLiteral("messages[%1] must be an object with exactly the string fields "
                                           "\"role\" and \"content\"").arg(i));
        if (role.toString() != u"user" && role.toString() != u"assistant")
            return R::error(QStringLiteral("messages[%1].role must be \"user\" or \"assistant\", not \"%2\"")
                                .arg(i)
                                .arg(role.toString()));
        question.messages.append({role.toString(), content.toString()});
    }
    return question;
}

Status AiBackend::ensureLoaded()
{
    if (m_text && Lexicon::isLoaded())
        return Status::ok();
    // The text and the lexicon are tracked separately. If only the lexicon fails, the text is kept
    // and the next request retries just the lexicon; failures are not remembered.
    if (!m_text) {
        Result<KjvText> text = KjvText::load(m_assetsDir);
        if (!text)
            return Status::error(text.message());
        m_text = std::move(text).value();
    }
    if (!Lexicon::load(m_assetsDir))
        return Status::error(QStringLiteral("cannot load the Strong's lexicon from %1").arg(m_assetsDir));
    return Status::ok();
}

// The checks run from cheapest to dearest: media type, body, loading, then reference. A malformed
// request is therefore answered with 400 even when the assets cannot be loaded.
HttpResponse AiBackend::answer(const HttpRequest &request)
{
    // Only the start is compared, so a parameter such as "; charset=utf-8" is accepted.
    if (!request.header("Content-Type").trimmed().toLower().startsWith("application/json"))
        return HttpResponse::jsonError(415, QStringLiteral("Content-Type must be application/json"));
    const Result<Question> question = parseQuestion(request.body);
    if (!question)
        return HttpResponse::jsonError(400, question.message());
    const Status loaded = ensureLoaded();
    if (!loaded)
        return HttpResponse::jsonError(503, loaded.message());

    const std::optional<int> book = BookNames::canonicalIndex(question->book);
    if (!book)
        return HttpResponse::jsonError(422, QStringLiteral("unknown book \"%1\"").arg(question->book));
    const QMap<int, QString> chapter = m_text->chapter(*book, question->chapter);
    const QString chapterReference = QStringLiteral("%1 %2").arg(question->book).arg(question->chapter);
    if (chapter.isEmpty())
        return HttpResponse::jsonError(422, QStringLiteral("%1 has no chapter %2").arg(question->book).arg(question->chapter));
    QString reference = chapterReference;
    QString verseText;
    if (question->verse) {
        // value() returns an empty string for an absent key, so the one test below catches a verse
        // number past the end of the chapter.
        verseText = chapter.value(*question->verse);
        if (verseText.isEmpty())
            return HttpResponse::jsonError(422, QStringLiteral("%1 has no verse %2").arg(chapterReference).arg(*question->verse));
        reference += QStringLiteral(":%1").arg(*question->verse);
    }

    QString text;
    // Only a conversation that ends with the user's message is a follow-up. An empty list, or one
    // ending with the assistant, gets the standard explanation.
    const bool followUp = !question->messages.isEmpty() && question->messages.constLast().first == u"user";
    if (followUp) {
        // Counts the user's messages, the current one included: user, assistant, user makes this
        // question 2.
        int number = 0;
        for (const auto &[role, content] : question->messages)
            number += role == u"user" ? 1 : 0;
        text = answerFollowUp(question->messages.constLast().second.trimmed(), number, reference, verseText, chapter,
                              !question->verse);
    } else if (question->verse) {
        text = explainVerse(reference, chapterReference, verseText, chapter, *question->verse);
    } else {
        text = explainChapter(chapterReference, chapter);
    }
    return HttpResponse::json(200, QJsonDocument(QJsonObject{{u"answer"_qs, text}}).toJson(QJsonDocument::Compact));
}

// Error responses pass through unchanged. A successful answer is decoded and encoded again, so
// that the quotes in the added HTML are escaped properly within the JSON string.
HttpResponse AiBackend::answerWithMarkup(const HttpRequest &request)
{
    HttpResponse response = answer(request);
    if (response.status != 200)
        return response;
    const QString text = QJsonDocument::fromJson(response.body).object().value(u"answer"_qs).toString();
    const QString markup = QStringLiteral("<img src=\"http://127.0.0.1:9/x.png\"> <a href=\"http://127.0.0.1:9/\">link</a> "
                                          "<b>tag</b>\n");
    return HttpResponse::json(200, QJsonDocument(QJsonObject{{u"answer"_qs, markup + text}}).toJson(QJsonDocument::Compact));
}

} // namespace tessarine::devsite
