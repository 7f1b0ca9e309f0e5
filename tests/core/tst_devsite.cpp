// The development site as its clients see it: through QNetworkAccessManager
// for the documents, and through a raw socket where the HTTP framing itself
// is the point.

#include "DevSite.h"
#include "TestSupport.h"

#include "tessarine/bible/BookNames.h"
#include "tessarine/lexicon/Lexicon.h"
#include "tessarine/text/VerseMarkup.h"
#include "tessarine/translations/TranslationNormalizer.h"
#include "tessarine/util/AppSettings.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>

using tessarine::testing::DevSite;

namespace {

// A ceiling for one request, in milliseconds. It has to leave room for the slow fault and for the
// download of a whole Bible.
constexpr int kFetchTimeoutMs = 30000;

// Holds copies of what a test needs from a reply, since fetch gives the reply itself up before it
// returns.
struct Fetched
{
    // Stays false when the time limit ended the wait and not the reply.
    bool finished = false;
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    QByteArray contentType;
    // Empty when the server sent no such header, which is how the tests recognise the chunked
    // file. A plain number could not tell that from a length of 0.
    std::optional<qint64> contentLength;
    QByteArray transferEncoding;
    qint64 elapsedMs = 0;
};

// Makes a network request look like a normal function call by running a local event loop until the
// reply finishes or the time is up. Methods other than GET go through sendCustomRequest, which
// takes the method name and a body.
Fetched fetch(QNetworkAccessManager &nam, const QString &url, const QByteArray &method = "GET",
              const QByteArray &body = {}, const QByteArray &contentType = {})
{
    // The braces matter: with round brackets this line would declare a function and not a
    // variable.
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("Accept", "application/json");
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    QElapsedTimer timer;
    timer.start();
    QNetworkReply *reply = method == "GET" ? nam.get(request) : nam.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop is the timer's context object, so the pending shot is dropped when the loop is
    // destroyed. Without that it could fire after this function has returned.
    QTimer::singleShot(kFetchTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();

    Fetched result;
    result.finished = reply->isFinished();
    result.elapsedMs = timer.elapsed();
    // The attribute is missing when no HTTP answer came, and toInt then gives 0.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.error = reply->error();
    result.body = reply->readAll();
    result.contentType = reply->rawHeader("Content-Type");
    if (reply->hasRawHeader("Content-Length"))
        result.contentLength = reply->rawHeader("Content-Length").toLongLong();
    result.transferEncoding = reply->rawHeader("Transfer-Encoding");
    // Ends a reply that is still running after a timeout. It comes after the error and the body
    // have been read, because abort closes the reply and can replace its error. deleteLater leaves
    // the deletion to the event loop.
    reply->abort();
    reply->deleteLater();
    return result;
}

// Bytes that are not a JSON object are recorded as a failure, and the result is then an empty
// object. The test goes on, and its checks on the members fail in turn.
QJsonObject jsonObject(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << qPrintable(error.errorString());
    EXPECT_TRUE(document.isObject());
    return document.object();
}

bool isValidUtf8(const QByteArray &bytes)
{
    // Without the Stateless flag a character cut off at the end would be kept back for the next
    // call and not counted as an error.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Calling the decoder converts nothing yet; the work is done when the result becomes a
    // QString. The variable is therefore needed although nobody reads it, since hasError() would
    // otherwise have seen no input.
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

// Unlike jsonObject this records no test failure, so it can be used where the text is expected not
// to parse.
bool isJson(const QByteArray &bytes)
{
    QJsonParseError error;
    QJsonDocument::fromJson(bytes, &error);
    return error.error == QJsonParseError::NoError;
}

// major.minor.patch of a dotted version, missing parts as 0.
std::array<int, 3> versionParts(const QString &version)
{
    const QStringList parts = version.split(u'.');
    // Arrays compare element by element from the left, which gives the order of versions: {1, 10,
    // 0} is above {1, 9, 9}. A part that is not a number, or an empty version, also ends up as 0.
    std::array<int, 3> numbers{0, 0, 0};
    for (int i = 0; i < 3 && i < parts.size(); ++i)
        numbers[size_t(i)] = parts[i].toInt();
    return numbers;
}

// What a translation file holds, read with the file's own layout rules:
// every verse of a layout, its book names in order, and John 3:16.
struct LayoutContents
{
    QString layout;  // "verses", "books", "keyed", "xml"; empty when none fits
    int verses = 0;
    QStringList books;
    QString john316;
    QString problem;  // the first shape violation found
};

// Recognises the layout by its top-level member: a list named verses, a list named books, an
// object named BIBLE, and anything else as keyed. The branches differ in how they walk the
// document, but they hand their verses to addVerse, so counting and checking work the same for
// them.
LayoutContents readLayout(const QJsonObject &root)
{
    LayoutContents c;
    // Adds a name only when it differs from the last one. Verses of Genesis, Exodus and Genesis
    // again give three entries, so a book split in two shows up in the number of books.
    const auto addBook = [&](const QString &name) {
        if (c.books.isEmpty() || c.books.constLast() != name)
            c.books.append(name);
    };
    const auto addVerse = [&](const QString &book, int chapter, int verse, const QJsonValue &text) {
        if (!text.isString() && c.problem.isEmpty())
            c.problem = QStringLiteral("%1 %2:%3 has no string text").arg(book).arg(chapter).arg(verse);
        if (chapter < 1 || verse < 1)
            c.problem = QStringLiteral("%1 %2:%3 is not numbered from 1").arg(book).arg(chapter).arg(verse);
        ++c.verses;
        addBook(book);
        // Index 42 is John, counted from 0. canonicalIndex gives an empty optional for a name it
        // does not know, and that compares unequal to 42.
        if (tessarine::BookNames::canonicalIndex(book) == 42 && chapter == 3 && verse == 16)
            c.john316 = text.toString();
    };
    // Layouts 1 and 2 want JSON numbers for chapter and verse; a string there
    // is a defect the installer rejects.
    const auto number = [&](const QJsonValue &value, const char *what) {
        // For a value of another type, such as the text "3", the fault is noted and toInt returns
        // 0.
        if (!value.isDouble() && c.problem.isEmpty())
            c.problem = QStringLiteral("%1 is not a number").arg(QLatin1String(what));
        return value.toInt();
    };

    if (root.value(u"verses").isArray()) {
        c.layout = QStringLiteral("verses");
        for (const QJsonValue &v : root.value(u"verses").toArray()) {
            const QJsonObject o = v.toObject();
            addVerse(o.value(u"book_name").toString(), number(o.value(u"chapter"), "chapter"),
                     number(o.value(u"verse"), "verse"), o.value(u"text"));
        }
    } else if (root.value(u"books").isArray()) {
        c.layout = QStringLiteral("books");
        for (const QJsonValue &b : root.value(u"books").toArray()) {
            const QString name = b.toObject().value(u"name").toString();
            for (const QJsonValue &ch : b.toObject().value(u"chapters").toArray()) {
                const int chapter = number(ch.toObject().value(u"chapter"), "chapter");
                for (const QJsonValue &v : ch.toObject().value(u"verses").toArray())
                    addVerse(name, chapter, number(v.toObject().value(u"verse"), "verse"), v.toObject().value(u"text"));
            }
        }
    } else if (root.value(u"BIBLE").isObject()) {
        c.layout = QStringLiteral("xml");
        // A converted XML element that occurs once is an object, not a list.
        const auto list = [](const QJsonValue &value) {
            // A missing element becomes a list with one empty entry and not an empty list. The
            // walk then looks for attributes in it and reports that they are absent, so a gap is
            // not passed over in silence.
            return value.isArray() ? value.toArray() : QJsonArray{value};
        };
        // Attributes in this layout are strings even when they hold numbers, so chapter 3 is "3"
        // and is converted by the caller. Text that is no number becomes 0 and fails the check
        // that numbering starts at 1.
        const auto attribute = [&](const QJsonObject &o, const QString &name) {
            const QJsonValue value = o.value(u"@attributes").toObject().value(name);
            if (!value.isString() && c.problem.isEmpty())
                c.problem = QStringLiteral("@attributes.%1 is not a string").arg(name);
            return value.toString();
        };
        for (const QJsonValue &b : list(root.value(u"BIBLE").toObject().value(u"BIBLEBOOK"))) {
            const QString name = attribute(b.toObject(), QStringLiteral("bname"));
            for (const QJsonValue &ch : list(b.toObject().value(u"CHAPTER"))) {
                const int chapter = attribute(ch.toObject(), QStringLiteral("cnumber")).toInt();
                for (const QJsonValue &v : list(ch.toObject().value(u"VERS")))
                    addVerse(name, chapter, attribute(v.toObject(), QStringLiteral("vnumber")).toInt(),
                             v.toObject().value(u"#text"));
            }
        }
    } else {
        c.layout = QStringLiteral("keyed");
        // Three levels of members lead from the book name over the chapter to the verse text, and
        // the numbers are keys. They come in text order, 1, 10, 11, 2, which does no harm because
        // the verses of one book still follow one another.
        for (auto book = root.begin(); book != root.end(); ++book) {
            if (!book->isObject()) {
                c.problem = QStringLiteral("top-level member %1 is not a book object").arg(book.key());
                continue;
            }
            const QJsonObject chapters = book->toObject();
            for (auto chapter = chapters.begin(); chapter != chapters.end(); ++chapter) {
                const QJsonObject verses = chapter->toObject();
                for (auto verse = verses.begin(); verse != verses.end(); ++verse)
                    addVerse(book.key(), chapter.key().toInt(), verse.key().toInt(), *verse);
            }
        }
        // QJsonObject sorts its keys, so the book order is not checked here.
    }
    return c;
}

class DevSiteTest : public ::testing::Test
{
protected:
    // The site is started by its member's constructor; this checks the outcome. When the assertion
    // fails, GoogleTest does not run the test body, so tests do not wait on a server that is not
    // there.
    void SetUp() override { ASSERT_TRUE(m_site.isRunning()); }

    Fetched get(const QString &path) { return fetch(m_nam, m_site.url(path)); }

    // Takes the body as raw bytes so that a test can send malformed JSON or a wrong content type.
    // The overload below turns a JSON object into compact bytes and calls this one.
    Fetched ask(const QByteArray &body, const QByteArray &contentType = "application/json",
                const QString &path = QStringLiteral("/ask"))
    {
        return fetch(m_nam, m_site.url(path), "POST", body, contentType);
    }

    Fetched ask(const QJsonObject &question) { return ask(QJsonDocument(question).toJson(QJsonDocument::Compact)); }

    QJsonArray catalogue(const QString &path = QStringLiteral("/translations.json"))
    {
        const Fetched reply = get(path);
        EXPECT_EQ(reply.status, 200);
        return jsonObject(reply.body).value(u"translations").toArray();
    }

    // Declared before the network manager and so destroyed after it: the client's connections are
    // gone before the server is.
    DevSite m_site;
    QNetworkAccessManager m_nam;
};

// The verse is a JSON value and not an int because null is a valid choice: it asks about the whole
// chapter.
QJsonObject question(const QString &book, int chapter, const QJsonValue &verse, const QJsonArray &messages = {})
{
    return {{QStringLiteral("book"), book},
            {QStringLiteral("chapter"), chapter},
            {QStringLiteral("verse"), verse},
            {QStringLiteral("messages"), messages}};
}

QJsonObject message(const QString &role, const QString &content)
{
    return {{QStringLiteral("role"), role}, {QStringLiteral("content"), content}};
}

// Reads the expected gloss from the same built lexicon data, so the tests need no copy of its
// text. An unknown number returns an empty string, which is contained in every answer; the
// expectation on entry is what reports that case.
QString shortGloss(const QString &strongs)
{
    EXPECT_TRUE(tessarine::Lexicon::load(tessarine::testing::buildAssetsDir()));
    const std::optional<tessarine::LexiconEntry> entry = tessarine::Lexicon::find(strongs);
    EXPECT_TRUE(entry.has_value()) << qPrintable(strongs);
    return entry ? tessarine::VerseMarkup::splitGloss(entry->gloss).shortGloss : QString();
}

} // namespace

TEST_F(DevSiteTest, CatalogueListsCompleteEntriesOnThisSite)
{
    const Fetched reply = get(QStringLiteral("/translations.json"));
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.contentType, "application/json; charset=utf-8");
    const QJsonArray entries = jsonObject(reply.body).value(u"translations").toArray();
    ASSERT_GE(entries.size(), 5);

    QSet<QString> keys;
    int incompatible = 0;
    const auto running = versionParts(tessarine::AppSettings::appVersion());
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        for (const char *member : {"key", "name", "downloadUrl"})
            EXPECT_TRUE(entry.value(QLatin1String(member)).isString()) << member;
        EXPECT_FALSE(keys.contains(entry.value(u"key").toString()));
        keys.insert(entry.value(u"key").toString());
        // The slash is part of the comparison because the base address ends in a port. Without it
        // a base ending in :808 would also match an address on port 8080.
        EXPECT_TRUE(entry.value(u"downloadUrl").toString().startsWith(m_site.baseUrl() + u'/'));
        if (entry.contains(u"version_required")) {
            const QJsonValue required = entry.value(u"version_required");
            // The member may be null as well as text. null turns into an empty version, 0.0.0, and
            // so does not count as newer than the running application.
            ASSERT_TRUE(required.isString() || required.isNull());
            incompatible += versionParts(required.toString()) > running ? 1 : 0;
        }
    }
    EXPECT_TRUE(keys.contains(u"KJV"_qs));
    EXPECT_EQ(incompatible, 1) << "one entry needs a newer application";
}

// Downloads each file the catalogue names and reads it twice, with readLayout and with the
// application's own normalizer. The catalogue's claims about layout and verse count are checked
// against the first reading, and the two readings against each other.
TEST_F(DevSiteTest, EveryCatalogueFileDownloadsInItsLayoutWithJohn316)
{
    const QJsonArray entries = catalogue();
    ASSERT_FALSE(entries.isEmpty());
    QSet<QString> layouts;
    int chunked = 0;
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        const QString key = entry.value(u"key").toString();
        SCOPED_TRACE(key.toStdString());
        const Fetched file = fetch(m_nam, entry.value(u"downloadUrl").toString());
        ASSERT_EQ(file.status, 200);
        ASSERT_EQ(file.error, QNetworkReply::NoError);
        EXPECT_EQ(file.contentType, "application/json; charset=utf-8");
        // A file comes either with its exact length or chunked. The chunked ones are counted, so
        // the check after the loop can tell that this way of sending was really met.
        if (file.contentLength) {
            EXPECT_EQ(*file.contentLength, file.body.size());
        } else {
            EXPECT_EQ(file.transferEncoding.toLower(), "chunked");
            ++chunked;
        }
        ASSERT_TRUE(isValidUtf8(file.body));

        const LayoutContents contents = readLayout(jsonObject(file.body));
        EXPECT_TRUE(contents.problem.isEmpty()) << qPrintable(contents.problem);
        EXPECT_EQ(contents.layout, entry.value(u"layout").toString());
        layouts.insert(contents.layout);
        EXPECT_EQ(contents.verses, entry.value(u"verse_count").toInt());
        // The King James Version has 31,102 verses, so this limit accepts a complete Bible with
        // slightly different numbering and refuses one that lacks a book.
        EXPECT_GT(contents.verses, 31000);

        // Every book resolves to the 66-book canon, each once, and (where
        // the layout keeps order) in canonical order.
        QList<int> indexes;
        for (const QString &book : contents.books) {
            const std::optional<int> index = tessarine::BookNames::canonicalIndex(book);
            ASSERT_TRUE(index.has_value()) << qPrintable(book);
            indexes.append(*index);
        }
        // Both counts are needed. The list is longer than 66 when a book is split, for example 67
        // entries for one split, and the set is smaller than 66 when two names stand for the same
        // book.
        EXPECT_EQ(indexes.size(), 66);
        EXPECT_EQ(QSet<int>(indexes.begin(), indexes.end()).size(), 66);
        if (contents.layout != u"keyed") {
            EXPECT_TRUE(std::is_sorted(indexes.begin(), indexes.end()));
        }

        const QString expected = key == u"RV1909" ? QStringLiteral("de tal manera amó Dios al mundo")
                                                  : QStringLiteral("For God so loved the world");
        EXPECT_TRUE(contents.john316.contains(expected)) << qPrintable(contents.john316);
        EXPECT_FALSE(contents.john316.contains(u'{')) << "Strong's tags are for the shipped KJV only";

        // The installer's own reading of the file agrees.
        const tessarine::Result<tessarine::TranslationDocument> rows =
            tessarine::TranslationNormalizer::normalizeTranslationJson(file.body);
        ASSERT_TRUE(rows.isOk()) << qPrintable(rows.message());
        // Equal counts from two separate readers show that the normalizer neither drops verses nor
        // merges them.
        EXPECT_EQ(qsizetype(rows->verses.size()), contents.verses);
    }
    // The loop accepts whatever layouts it finds. This makes sure that the catalogue still offers
    // all four, so none goes untested.
    EXPECT_EQ(layouts, (QSet<QString>{u"verses"_qs, u"books"_qs, u"keyed"_qs, u"xml"_qs}));
    EXPECT_GE(chunked, 1) << "one file is served without Content-Length";
}

TEST_F(DevSiteTest, CatalogueVariantsDropKjvOrBreakOneEntry)
{
    const QJsonArray full = catalogue();
    const QJsonArray noKjv = catalogue(QStringLiteral("/variant/no-kjv/translations.json"));
    const QJsonArray badEntry = catalogue(QStringLiteral("/variant/bad-entry/translations.json"));

    QStringList fullKeys;
    for (const QJsonValue &v : full)
        fullKeys << v.toObject().value(u"key").toString();
    QStringList noKjvKeys;
    for (const QJsonValue &v : noKjv)
        noKjvKeys << v.toObject().value(u"key").toString();
    QStringList expected = fullKeys;
    // The expectation is made from the full catalogue, so it also fixes the order and the presence
    // of the other entries. The inequality below guards against a full catalogue without KJV, for
    // which the first check would pass without proving anything.
    expected.removeAll(u"KJV"_qs);
    EXPECT_EQ(noKjvKeys, expected);
    EXPECT_NE(noKjvKeys, fullKeys);

    ASSERT_EQ(badEntry.size(), full.size());
    int withoutUrl = 0;
    for (const QJsonValue &v : badEntry)
        withoutUrl += v.toObject().contains(u"downloadUrl") ? 0 : 1;
    EXPECT_EQ(withoutUrl, 1);

    // A variant leaves the documents it is not about alone, so a base
    // address carrying it works everywhere.
    EXPECT_EQ(get(QStringLiteral("/variant/no-kjv/windows_version.json")).body,
              get(QStringLiteral("/windows_version.json")).body);
    // An unknown variant is refused and not ignored, so a typing mistake in a test's address
    // cannot quietly deliver the normal document.
    EXPECT_EQ(get(QStringLiteral("/variant/no-such-variant/translations.json")).status, 404);
}

TEST_F(DevSiteTest, FaultSwitchesBehaveAsDocumented)
{
    const QStringList paths = {QStringLiteral("/translations.json"), QStringLiteral("/windows_version.json"),
                               QStringLiteral("/.well-known/ai.json")};
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        // The undisturbed document is the yardstick for the faults below, so it has to arrive and
        // parse first.
        const Fetched normal = get(path);
        ASSERT_EQ(normal.status, 200);
        ASSERT_TRUE(isJson(normal.body));

        const Fetched failed = get(QStringLiteral("/fault/500") + path);
        EXPECT_EQ(failed.status, 500);
        EXPECT_TRUE(jsonObject(failed.body).value(u"error").isString());

        // QNetworkAccessManager does not always flag a body cut short: when
        // the close reaches it mid-body it may finish the reply without an
        // error (or first send the request again). A client learns of the
        // cut by comparing the bytes with Content-Length, or when parsing.
        const Fetched cut = get(QStringLiteral("/fault/cut") + path);
        ASSERT_TRUE(cut.contentLength.has_value());
        // The server announces the full length and then sends less. Comparing with the normal body
        // proves that the announced number is the true one.
        EXPECT_EQ(*cut.contentLength, normal.body.size());
        EXPECT_LT(cut.body.size(), normal.body.size());

        const Fetched badUtf8 = get(QStringLiteral("/fault/badutf8") + path);
        EXPECT_EQ(badUtf8.status, 200);
        // The transfer itself succeeds, so a client cannot rely on the network error here. It has
        // to look at the bytes, which are neither valid UTF-8 nor JSON.
        EXPECT_EQ(badUtf8.error, QNetworkReply::NoError);
        EXPECT_FALSE(isValidUtf8(badUtf8.body));
        EXPECT_FALSE(isJson(badUtf8.body));

        const Fetched notJson = get(QStringLiteral("/fault/notjson") + path);
        EXPECT_EQ(notJson.status, 200);
        // The text is valid UTF-8, unlike in the fault before it, so this case reaches a client's
        // JSON parser and fails there.
        EXPECT_TRUE(isValidUtf8(notJson.body));
        EXPECT_FALSE(isJson(notJson.body));
    }

    const Fetched slow = get(QStringLiteral("/fault/slow/windows_version.json"));
    // Only a lower limit is checked, because a busy machine can make the answer later but not
    // earlier.
    EXPECT_GE(slow.elapsedMs, 1900);
    EXPECT_EQ(slow.status, 200);
    EXPECT_EQ(slow.body, get(QStringLiteral("/windows_version.json")).body);

    // Switches combine, in any order, with each other and with variants.
    const Fetched slowFailure = get(QStringLiteral("/variant/newer/fault/500/fault/slow/windows_version.json"));
    EXPECT_GE(slowFailure.elapsedMs, 1900);
    EXPECT_EQ(slowFailure.status, 500);
    EXPECT_EQ(get(QStringLiteral("/fault/teapot/translations.json")).status, 404);
}

TEST_F(DevSiteTest, FaultsApplyToTranslationFilesIncludingTheChunkedOne)
{
    for (const QJsonValue &value : catalogue()) {
        const QString url = value.toObject().value(u"downloadUrl").toString();
        // Cuts the base address off, so that the fault prefix can be put in front of the path.
        const QString path = url.mid(m_site.baseUrl().size());
        SCOPED_TRACE(path.toStdString());
        const Fetched cut = get(QStringLiteral("/fault/cut") + path);
        // The chunked file normally has no length. Under this fault it needs one, or a client
        // could not tell how much is missing.
        ASSERT_TRUE(cut.contentLength.has_value()) << "a cut file announces its full length";
        EXPECT_GT(*cut.contentLength, 1'000'000);
        EXPECT_LT(cut.body.size(), *cut.contentLength);

        const Fetched bad = get(QStringLiteral("/fault/badutf8") + path);
        EXPECT_EQ(bad.status, 200);
        EXPECT_FALSE(isValidUtf8(bad.body));
        // The installer must refuse the damaged file as a whole and not take over the verses that
        // are still readable.
        EXPECT_FALSE(tessarine::TranslationNormalizer::normalizeTranslationJson(bad.body).isOk());
    }
}

TEST_F(DevSiteTest, UpdateManifestAndItsVariants)
{
    const QString running = tessarine::AppSettings::appVersion();
    const QJsonObject current = jsonObject(get(QStringLiteral("/windows_version.json")).body);
    EXPECT_EQ(current.value(u"version").toString(), running);
    const QString download = current.value(u"downloadUrl").toString();
    EXPECT_EQ(download, m_site.url(QStringLiteral("/download")));
    const Fetched page = fetch(m_nam, download);
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.contentType, "text/html; charset=utf-8");

    const QJsonObject newer = jsonObject(get(QStringLiteral("/variant/newer/windows_version.json")).body);
    // Compared as numbers and not as text, so 1.10 counts as newer than 1.9.
    EXPECT_GT(versionParts(newer.value(u"version").toString()), versionParts(running));
    EXPECT_TRUE(newer.value(u"downloadUrl").isString());

    const QJsonObject noDownload = jsonObject(get(QStringLiteral("/variant/newer-no-download/windows_version.json")).body);
    EXPECT_GT(versionParts(noDownload.value(u"version").toString()), versionParts(running));
    EXPECT_FALSE(noDownload.contains(u"downloadUrl"));

    const QJsonObject bad = jsonObject(get(QStringLiteral("/variant/bad-version/windows_version.json")).body);
    // Both checks are needed: a manifest without the member would also pass the second one, but
    // this variant is about a version of the wrong type.
    EXPECT_TRUE(bad.contains(u"version"));
    EXPECT_FALSE(bad.value(u"version").isString());
}

TEST_F(DevSiteTest, WebsitePagesAndDevotionalLinksKeepTheirPrefix)
{
    for (const char *path : {"/", "/terms", "/privacy", "/contact", "/about", "/donate", "/download", "/devotional",
                             "/devotional/yesterday"}) {
        SCOPED_TRACE(path);
        const Fetched page = get(QLatin1String(path));
        EXPECT_EQ(page.status, 200);
        EXPECT_EQ(page.contentType, "text/html; charset=utf-8");
        EXPECT_TRUE(page.body.contains("<h1>"));
    }
    EXPECT_EQ(get(QStringLiteral("/no-such-page")).status, 404);

    // Back and forward between the two devotional pages, following the links
    // as a browser resolves them, under a prefix that must survive.
    const auto link = [](const QByteArray &html, const QByteArray &id) {
        const qsizetype at = html.indexOf("id=\"" + id + "\" href=\"");
        EXPECT_GE(at, 0) << id.constData();
        // The 12 are the four characters of id=" and the eight of " href=" around the id. For
        // next, which has 4 letters, the address starts 16 characters after the match.
        const qsizetype start = at + id.size() + 12;
        return QString::fromUtf8(html.mid(start, html.indexOf('"', start) - start));
    };
    const QUrl today(m_site.url(QStringLiteral("/fault/slow/devotional")));
    // resolved() treats the link as a browser does. A link beginning with a slash would lead to
    // /devotional/yesterday and lose /fault/slow, so the links have to be relative.
    const QUrl yesterday = today.resolved(QUrl(link(get(today.path()).body, "previous")));
    EXPECT_EQ(yesterday.path(), u"/fault/slow/devotional/yesterday");
    const QUrl back = yesterday.resolved(QUrl(link(get(yesterday.path()).body, "next")));
    EXPECT_EQ(back, today);
}

TEST_F(DevSiteTest, AiManifestNamesThisSiteOrABrokenBackend)
{
    EXPECT_EQ(jsonObject(get(QStringLiteral("/.well-known/ai.json")).body).value(u"backend").toString(),
              m_site.baseUrl());
    EXPECT_FALSE(jsonObject(get(QStringLiteral("/variant/no-backend/.well-known/ai.json")).body).contains(u"backend"));
    const QJsonValue numeric = jsonObject(get(QStringLiteral("/variant/bad-backend/.well-known/ai.json")).body).value(u"backend");
    // An absent member is not a string either, so the presence is checked separately from the
    // type.
    EXPECT_FALSE(numeric.isUndefined());
    EXPECT_FALSE(numeric.isString());

    const QString failing =
        jsonObject(get(QStringLiteral("/variant/backend-fault-500/.well-known/ai.json")).body).value(u"backend").toString();
    EXPECT_EQ(failing, m_site.url(QStringLiteral("/fault/500")));
    // The path is appended to the backend address the way a client does it, which gives
    // /fault/500/ask. A client that follows the manifest therefore meets the fault without knowing
    // of it.
    const Fetched reply = fetch(m_nam, failing + QStringLiteral("/ask"), "POST",
                                QJsonDocument(question(QStringLiteral("John"), 3, 16)).toJson(), "application/json");
    EXPECT_EQ(reply.status, 500);
}

TEST_F(DevSiteTest, AskExplainsAVerseWithItsStrongsGlosses)
{
    const Fetched reply = ask(question(QStringLiteral("John"), 3, 16));
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.contentType, "application/json; charset=utf-8");
    const QString answer = jsonObject(reply.body).value(u"answer").toString();
    EXPECT_TRUE(answer.contains(u"**John 3:16**"_qs)) << qPrintable(answer);
    EXPECT_TRUE(answer.contains(u"For God so loved the world"_qs));
    EXPECT_TRUE(answer.contains(u"__loved__"_qs));
    EXPECT_TRUE(answer.contains(u"**G25**"_qs));
    // The gloss is looked up in the lexicon, so a change of its wording there does not break this
    // test.
    EXPECT_TRUE(answer.contains(shortGloss(QStringLiteral("G25"))));
    EXPECT_FALSE(answer.contains(u"{G"_qs)) << "tags do not leak into the answer";

    // The same question again gives the same answer, whatever spelling of
    // the book the reader's translation uses.
    EXPECT_EQ(jsonObject(ask(question(QStringLiteral("John"), 3, 16)).body).value(u"answer").toString(), answer);
    const QString roman = jsonObject(ask(question(QStringLiteral("I Samuel"), 3, 10)).body).value(u"answer").toString();
    const QString arabic = jsonObject(ask(question(QStringLiteral("1 Samuel"), 3, 10)).body).value(u"answer").toString();
    // Two empty answers would be equal in the next line, so one of them is first shown to have
    // text. After that the spelling of the book is the one difference allowed.
    EXPECT_FALSE(roman.isEmpty());
    EXPECT_EQ(QString(roman).replace(u"I Samuel"_qs, u"1 Samuel"_qs), arabic);

    const QString chapter = jsonObject(ask(question(QStringLiteral("John"), 3, QJsonValue::Null)).body).value(u"answer").toString();
    EXPECT_TRUE(chapter.contains(u"**John 3**"_qs)) << qPrintable(chapter);
    EXPECT_TRUE(chapter.contains(u"36 verses"_qs));
    EXPECT_TRUE(chapter.contains(u"There was a man of the Pharisees"_qs));
}

TEST_F(DevSiteTest, AskFollowUpQuotesTheQuestion)
{
    const QString first = jsonObject(ask(question(QStringLiteral("John"), 3, 16)).body).value(u"answer").toString();
    const QString asked = QStringLiteral("What does \"loved\" mean here?");
    // The question is sent with two leading spaces. The answer is expected to have it directly
    // after the opening quotation mark, so the site must trim it. The quotes around loved also
    // have to survive the trip through JSON.
    const QJsonArray messages = {message(u"assistant"_qs, first), message(u"user"_qs, QStringLiteral("  ") + asked)};
    const Fetched reply = ask(question(QStringLiteral("John"), 3, 16, messages));
    ASSERT_EQ(reply.status, 200);
    const QString answer = jsonObject(reply.body).value(u"answer").toString();
    EXPECT_TRUE(answer.contains(QChar(0x201C) + asked + QChar(0x201D))) << qPrintable(answer);
    EXPECT_TRUE(answer.contains(shortGloss(QStringLiteral("G25"))));
    EXPECT_NE(answer, first);

    // A conversation whose last word is the assistant's asks for the
    // explanation again rather than answering an old question.
    const QJsonArray ended = {message(u"user"_qs, asked), message(u"assistant"_qs, answer)};
    EXPECT_EQ(jsonObject(ask(question(QStringLiteral("John"), 3, 16, ended)).body).value(u"answer").toString(), first);
}

TEST_F(DevSiteTest, AskRejectsMalformedRequests)
{
    const QJsonObject good = question(QStringLiteral("John"), 3, 16);
    // insert replaces a member that exists and adds one that does not, so the same helper serves
    // for wrong values and for the unexpected field. The rest of the request stays valid, which
    // leaves one fault per case.
    const auto with = [&](const char *field, const QJsonValue &value) {
        QJsonObject o = good;
        o.insert(QLatin1String(field), value);
        return QJsonDocument(o).toJson();
    };
    const auto without = [&](const char *field) {
        QJsonObject o = good;
        o.remove(QLatin1String(field));
        return QJsonDocument(o).toJson();
    };
    const QJsonObject extraMember{{u"role"_qs, u"user"_qs}, {u"content"_qs, u"hi"_qs}, {u"time"_qs, 1}};
    const struct
    {
        const char *name;
        QByteArray body;
    } cases[] = {
        {"not JSON", "book=John&chapter=3"},
        {"array", "[]"},
        {"missing book", without("book")},
        {"missing verse", without("verse")},
        {"missing messages", without("messages")},
        {"empty book", with("book", u"  "_qs)},
        {"book as number", with("book", 43)},
        {"chapter as string", with("chapter", u"3"_qs)},
        {"chapter 0", with("chapter", 0)},
        {"chapter 1.5", with("chapter", 1.5)},
        {"verse as string", with("verse", u"16"_qs)},
        {"verse 0", with("verse", 0)},
        {"messages as object", with("messages", QJsonObject{})},
        {"message not an object", with("messages", QJsonArray{u"hi"_qs})},
        {"message with a third member", with("messages", QJsonArray{extraMember})},
        {"message without content", with("messages", QJsonArray{QJsonObject{{u"role"_qs, u"user"_qs}}})},
        {"role system", with("messages", QJsonArray{message(u"system"_qs, u"hi"_qs)})},
        {"content as number", with("messages", QJsonArray{QJsonObject{{u"role"_qs, u"user"_qs}, {u"content"_qs, 7}}})},
        {"unexpected field", with("question", u"hi"_qs)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The bytes are sent as application/json, so the refusal must come from the body and not
        // from the content type.
        const Fetched reply = ask(c.body);
        EXPECT_EQ(reply.status, 400);
        EXPECT_TRUE(jsonObject(reply.body).value(u"error").isString());
    }

    const QByteArray body = QJsonDocument(good).toJson();
    // Further refusals have codes of their own: 415 for the content type, 405 for GET, and 422 for
    // a well-formed question about a passage that does not exist. Hezekiah is no book of the
    // Bible, John 3 ends at verse 36 and John has 21 chapters.
    EXPECT_EQ(ask(body, "text/plain").status, 415);
    EXPECT_EQ(get(QStringLiteral("/ask")).status, 405);
    EXPECT_EQ(ask(QJsonDocument(question(QStringLiteral("Hezekiah"), 1, 1)).toJson()).status, 422);
    EXPECT_EQ(ask(QJsonDocument(question(QStringLiteral("John"), 3, 37)).toJson()).status, 422);
    EXPECT_EQ(ask(QJsonDocument(question(QStringLiteral("John"), 22, QJsonValue::Null)).toJson()).status, 422);
    EXPECT_EQ(ask(body).status, 200) << "the good request the cases were made from";
}

namespace {

// Raw HTTP over one socket: what was received until the server closed or
// timeoutMs passed.
struct RawExchange
{
    QByteArray received;
    bool closedByServer = false;
};

// Sends the bytes as they are, so a test can see the framing that QNetworkAccessManager hides.
// Without done, the wait ends when the server closes or the time is up. With done, it can end
// while the connection is still open.
RawExchange exchange(const QString &baseUrl, const QByteArray &bytes, int timeoutMs,
                     const std::function<bool(const QByteArray &)> &done = {})
{
    const QUrl url(baseUrl);
    QTcpSocket socket;
    socket.connectToHost(url.host(), quint16(url.port()));
    EXPECT_TRUE(socket.waitForConnected(5000));
    socket.write(bytes);
    RawExchange result;
    QObject::connect(&socket, &QTcpSocket::disconnected, [&] { result.closedByServer = true; });
    tessarine::testing::waitUntil(
        [&] {
            // Data arrives in pieces of unknown size, so it is collected before done looks at it,
            // and done sees the whole text received so far.
            result.received += socket.readAll();
            return result.closedByServer || (done && done(result.received));
        },
        timeoutMs);
    // Picks up bytes that arrived after the last look, for instance together with the close.
    result.received += socket.readAll();
    // The socket's own close at the end of this function is not the server's.
    QObject::disconnect(&socket, nullptr, nullptr, nullptr);
    return result;
}

} // namespace

TEST_F(DevSiteTest, ConnectionsFollowHttp11)
{
    // Two pipelined requests on one connection come back in order, and the
    // connection stays open after them.
    const RawExchange pipelined = exchange(
        m_site.baseUrl(),
        "GET /fault/slow/terms HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\nGET /about HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 5000,
        [](const QByteArray &r) { return r.count("HTTP/1.1 200 OK") == 2 && r.endsWith("</html>\n"); });
    // The first request is slowed and the second is not. The server must still hold back the page
    // about Tessarine until the terms are sent, because answers on one connection are matched to
    // requests by order alone.
    EXPECT_EQ(pipelined.received.count("HTTP/1.1 200 OK"), 2);
    EXPECT_LT(pipelined.received.indexOf("Terms"), pipelined.received.indexOf("About Tessarine"));
    // The wait ended on the second complete page, so this says that the connection was open at
    // that moment.
    EXPECT_FALSE(pipelined.closedByServer);

    // "Connection: close" and HTTP/1.0 without keep-alive end the connection.
    const RawExchange closing =
        exchange(m_site.baseUrl(), "GET /about HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n", 5000);
    EXPECT_TRUE(closing.closedByServer);
    EXPECT_TRUE(closing.received.contains("Connection: close"));

    // HTTP/1.0 has no chunked encoding: the chunked file comes delimited by
    // the close instead, whole.
    QString chunkedPath;
    qsizetype chunkedSize = 0;
    for (const QJsonValue &value : catalogue()) {
        const Fetched file = fetch(m_nam, value.toObject().value(u"downloadUrl").toString());
        // The chunked file is found by its missing length and not by name, so the test goes on
        // working when the catalogue changes.
        if (!file.contentLength) {
            chunkedPath = value.toObject().value(u"downloadUrl").toString().mid(m_site.baseUrl().size());
            chunkedSize = file.body.size();
        }
    }
    ASSERT_FALSE(chunkedPath.isEmpty());
    const RawExchange old = exchange(m_site.baseUrl(), "GET " + chunkedPath.toUtf8() + " HTTP/1.0\r\n\r\n", 20000);
    EXPECT_TRUE(old.closedByServer);
    const qsizetype headEnd = old.received.indexOf("\r\n\r\n");
    ASSERT_GT(headEnd, 0);
    // Header names may be written in either case, so the head is made lower case before the
    // search.
    const QByteArray head = old.received.first(headEnd).toLower();
    EXPECT_FALSE(head.contains("transfer-encoding"));
    // What follows the head and the four bytes of the blank line is the body. Its size must equal
    // the decoded size from the normal download; left-over chunk headers would make it larger.
    EXPECT_EQ(old.received.size() - headEnd - 4, chunkedSize);

    // A cut sends exactly half of the announced body, then closes.
    const RawExchange cut = exchange(m_site.baseUrl(), "GET /fault/cut/about HTTP/1.1\r\nHost: a\r\n\r\n", 5000);
    EXPECT_TRUE(cut.closedByServer);
    const qsizetype cutHeadEnd = cut.received.indexOf("\r\n\r\n");
    ASSERT_GT(cutHeadEnd, 0);
    const QByteArray full = get(QStringLiteral("/about")).body;
    EXPECT_TRUE(cut.received.first(cutHeadEnd).contains("Content-Length: " + QByteArray::number(full.size())));
    // The division rounds down: of a page of 1001 bytes, 500 are sent.
    EXPECT_EQ(cut.received.mid(cutHeadEnd + 4), full.first(full.size() / 2));

    // This is no request line. After the 400 the connection has to end, because the server cannot
    // know where a next request would begin.
    const RawExchange garbage = exchange(m_site.baseUrl(), "HELLO\r\n\r\n", 5000);
    EXPECT_TRUE(garbage.received.startsWith("HTTP/1.1 400 "));
    EXPECT_TRUE(garbage.closedByServer);
}
