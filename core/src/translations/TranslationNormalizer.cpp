/*
 * Turns the bytes of a translation's JSON file into one flat list of rows holding book, chapter,
 * verse and text. normalizeTranslationJson checks the encoding, parses once and picks one of four
 * readers by testing top-level members in a fixed order. The readers append rows in file order.
 * The first two stop at the first value that does not fit and name its path, the keyed reader
 * skips such values, and the converted XML reader does some of both. String views point into the
 * parser's memory, so names and texts are copied while the parser lives.
 */
#include "tessarine/translations/TranslationNormalizer.h"

#include "tessarine/util/Log.h"

#include <simdjson.h>

#include <charconv>
#include <limits>
#include <vector>

namespace tessarine {
namespace {

using simdjson::SUCCESS;
using simdjson::dom::array;
using simdjson::dom::element;
using simdjson::dom::object;
using Field = simdjson::simdjson_result<element>;

// Given when no layout matches, and also when a keyed or converted XML file matches but yields no
// row.
const QString kUnrecognized = QStringLiteral("Unrecognized JSON structure: no valid verses found");

bool readString(Field field, std::string_view &out)
{
    // A lookup of an absent member yields a Field that carries the error, and get_string passes it
    // on. Absent and wrongly typed members therefore both end as false, without a separate test.
    return field.get_string().get(out) == SUCCESS;
}

// Reads a JSON integer that fits an int. A number written as 3.0 or "3" is refused, as is
// 3000000000, which fits int64 but not int. On failure out keeps its old value.
bool readInt(Field field, int &out)
{
    int64_t value = 0;
    if (field.get_int64().get(value) != SUCCESS || value < std::numeric_limits<int>::min()
        || value > std::numeric_limits<int>::max())
        return false;
    out = int(value);
    return true;
}

// An optional string member: absent and null both read as fallback; any
// other type is a type error (false).
bool readOptionalString(object obj, std::string_view key, std::string_view fallback, std::string_view &out)
{
    element value;
    // A failed lookup short-circuits the test, so is_null is asked only of a value that was found.
    if (obj[key].get(value) != SUCCESS || value.is_null()) {
        out = fallback;
        return true;
    }
    return value.get_string().get(out) == SUCCESS;
}

// An array as it is, a lone object as a list of one; false for anything else
// (absent included).
bool readList(Field field, std::vector<element> &out)
{
    // Callers reuse one vector across iterations, so it is emptied even when the read then fails.
    out.clear();
    element value;
    if (field.get(value) != SUCCESS)
        return false;
    array items;
    if (value.get_array().get(items) == SUCCESS) {
        for (element item : items)
            out.push_back(item);
        return true;
    }
    // XML converted to JSON has no list around an element that occurs once: a book with a single
    // chapter holds {"CHAPTER": {...}} instead of [{...}]. Wrapping it lets the caller loop the
    // same way in both cases.
    if (value.is_object()) {
        out.push_back(value);
        return true;
    }
    return false;
}

// One wording for absent and wrongly typed members, since readString and readInt do not tell them
// apart. For example: "verses[3].text is missing or not a string".
Status typeError(const QString &path, const char *expected)
{
    return Status::error(QStringLiteral("%1 is missing or not %2").arg(path, QLatin1String(expected)));
}

// Layout 1: {"verses": [{"book_name", "chapter", "verse", "text"}]}.
Status readFlatList(array verses, std::vector<VerseInput> &rows)
{
    // One allocation for the usual case; the vector still grows by itself if more rows follow.
    rows.reserve(verses.size());
    qsizetype index = 0;
    for (element item : verses) {
        // Called only on a failing member, so a good file pays nothing for building path strings.
        // The index counts from 0: the first entry is verses[0].
        const auto path = [index](const char *member) {
            return QStringLiteral("verses[%1].%2").arg(index).arg(QLatin1String(member));
        };
        object verse;
        if (item.get_object().get(verse) != SUCCESS)
            return Status::error(QStringLiteral("verses[%1] is not an object").arg(index));
        VerseInput row;
        std::string_view book;
        std::string_view text;
        // A bad member fails the whole file rather than dropping one verse, so a translation in
        // this layout is read in full or not at all.
        if (!readString(verse["book_name"], book))
            return typeError(path("book_name"), "a string");
        if (!readInt(verse["chapter"], row.chapter))
            return typeError(path("chapter"), "an integer");
        if (!readInt(verse["verse"], row.verse))
            return typeError(path("verse"), "an integer");
        if (!readString(verse["text"], text))
            return typeError(path("text"), "a string");
        // The views belong to the parser, which dies when normalizeTranslationJson returns, while
        // the rows go back to the caller.
        row.book.assign(book);
        row.text.assign(text);
        rows.push_back(std::move(row));
        ++index;
    }
    return Status::ok();
}

// Layout 2: {"books": [{"name", "chapters": [{"chapter", "verses": [{"verse", "text"}]}]}]}.
Status readNestedBooks(array books, std::vector<VerseInput> &rows)
{
    // b, c and v exist only for the error paths; the rows themselves take their numbers from the
    // file. A bad text might be reported as books[0].chapters[2].verses[15].text.
    qsizetype b = 0;
    for (element bookItem : books) {
        const QString bookPath = QStringLiteral("books[%1]").arg(b);
        object book;
        if (bookItem.get_object().get(book) != SUCCESS)
            return Status::error(bookPath + QStringLiteral(" is not an object"));
        std::string_view nameView;
        array chapters;
        if (!readString(book["name"], nameView))
            return typeError(bookPath + QStringLiteral(".name"), "a string");
        // An empty chapters or verses array is accepted and adds no rows, whereas an absent one is
        // an error.
        if (book["chapters"].get_array().get(chapters) != SUCCESS)
            return typeError(bookPath + QStringLiteral(".chapters"), "an array");
        // Copied once per book and then again into each of its rows.
        const std::string name(nameView);
        qsizetype c = 0;
        for (element chapterItem : chapters) {
            const QString chapterPath = bookPath + QStringLiteral(".chapters[%1]").arg(c);
            object chapter;
            if (chapterItem.get_object().get(chapter) != SUCCESS)
                return Status::error(chapterPath + QStringLiteral(" is not an object"));
            int chapterNumber = 0;
            array verses;
            if (!readInt(chapter["chapter"], chapterNumber))
                return typeError(chapterPath + QStringLiteral(".chapter"), "an integer");
            if (chapter["verses"].get_array().get(verses) != SUCCESS)
                return typeError(chapterPath + QStringLiteral(".verses"), "an array");
            qsizetype v = 0;
            for (element verseItem : verses) {
                const auto path = [&](const char *member) {
                    // A null member stands for the verse entry itself, which gives the path
                    // without a trailing member name.
                    return chapterPath + QStringLiteral(".verses[%1]").arg(v)
                           + (member ? QStringLiteral(".") + QLatin1String(member) : QString());
                };
                object verse;
                if (verseItem.get_object().get(verse) != SUCCESS)
                    return Status::error(path(nullptr) + QStringLiteral(" is not an object"));
                VerseInput row;
                std::string_view text;
                if (!readInt(verse["verse"], row.verse))
                    return typeError(path("verse"), "an integer");
                if (!readString(verse["text"], text))
                    return typeError(path("text"), "a string");
                row.book = name;
                row.chapter = chapterNumber;
                row.text.assign(text);
                rows.push_back(std::move(row));
                ++v;
            }
            ++c;
        }
        ++b;
    }
    return Status::ok();
}

// Layout 3: {"<book>": {"<chapter>": {"<verse>": "<text>"}}}, in member
// order; whatever does not fit is skipped.
void readKeyedMaps(object top, std::vector<VerseInput> &rows)
{
    // With {"name": "X", "Genesis": {"1": {"1": "In the beginning"}}} the string under "name" is
    // no object and is passed over, and Genesis gives the row Genesis, 1, 1. Since nothing here
    // can fail, the caller judges by whether any rows came out.
    for (const auto &bookEntry : top) {
        object chapters;
        if (bookEntry.value.get_object().get(chapters) != SUCCESS)
            continue;
        for (const auto &chapterEntry : chapters) {
            object verses;
            if (chapterEntry.value.get_object().get(verses) != SUCCESS)
                continue;
            // Keys are text in JSON, so "1" has to be parsed. A chapter key such as "intro" gives
            // no number, and everything below it is skipped.
            const std::optional<int> chapter = TranslationNormalizer::parseInteger(chapterEntry.key);
            if (!chapter)
                continue;
            for (const auto &verseEntry : verses) {
                const std::optional<int> verse = TranslationNormalizer::parseInteger(verseEntry.key);
                std::string_view text;
                if (!verse || verseEntry.value.get_string().get(text) != SUCCESS)
                    continue;
                rows.push_back({std::string(bookEntry.key), *chapter, *verse, std::string(text)});
            }
        }
    }
}

// Layout 4: the JSON form of a Zefania-style XML Bible. Books, chapters and
// verses without their "@attributes" (or children) are skipped; attributes
// of the wrong type fail the file.
Status readConvertedXml(object bible, std::vector<VerseInput> &rows)
{
    std::vector<element> books;
    // False means BIBLEBOOK is absent, or neither an array nor an object. The value is logged and
    // the method still returns ok, with rows left empty; the caller then reports an unrecognized
    // structure.
    if (!readList(bible["BIBLEBOOK"], books)) {
        element value;
        const std::string shown = bible["BIBLEBOOK"].get(value) == SUCCESS ? simdjson::minify(value) : "null";
        logLine(QStringLiteral("❌ BIBLEBOOK is neither List nor Map: ") + QString::fromStdString(shown));
        return Status::ok();
    }
    // Declared outside the loops so that their storage is reused; readList clears them on each
    // call.
    std::vector<element> chapters;
    std::vector<element> verses;
    for (size_t b = 0; b < books.size(); ++b) {
        const QString bookPath = QStringLiteral("BIBLEBOOK[%1]").arg(b);
        object book;
        element bookAttributesValue;
        // A book that is no object or has no "@attributes" is passed over. Attributes that are
        // present but no object are an error below.
        if (books[b].get_object().get(book) != SUCCESS || book["@attributes"].get(bookAttributesValue) != SUCCESS)
            continue;
        object bookAttributes;
        if (bookAttributesValue.get_object().get(bookAttributes) != SUCCESS)
            return Status::error(bookPath + QStringLiteral(".@attributes is not an object"));
        std::string_view nameView;
        // A book without a name is kept under "Unknown Book", while a name of another type, such
        // as a number, fails the file.
        if (!readOptionalString(bookAttributes, "bname", "Unknown Book", nameView))
            return Status::error(bookPath + QStringLiteral(".@attributes.bname is not a string"));
        const std::string name(nameView);
        if (!readList(book["CHAPTER"], chapters))
            continue;
        for (size_t c = 0; c < chapters.size(); ++c) {
            const QString chapterPath = bookPath + QStringLiteral(".CHAPTER[%1]").arg(c);
            object chapter;
            element chapterAttributesValue;
            if (chapters[c].get_object().get(chapter) != SUCCESS
                || chapter["@attributes"].get(chapterAttributesValue) != SUCCESS)
                continue;
            object chapterAttributes;
            std::string_view cnumber;
            if (chapterAttributesValue.get_object().get(chapterAttributes) != SUCCESS)
                return Status::error(chapterPath + QStringLiteral(".@attributes is not an object"));
            // Numbers must arrive as strings here, as XML attributes do: "cnumber": "3" is read,
            // but "cnumber": 3 fails the file.
            if (!readString(chapterAttributes["cnumber"], cnumber))
                return typeError(chapterPath + QStringLiteral(".@attributes.cnumber"), "a string");
            // Text that is no integer becomes chapter 0, so its verses are kept. The keyed layout
            // drops such a chapter instead.
            const int chapterNumber = TranslationNormalizer::parseInteger(cnumber).value_or(0);
            if (!readList(chapter["VERS"], verses))
                continue;
            for (size_t v = 0; v < verses.size(); ++v) {
                const QString versePath = chapterPath + QStringLiteral(".VERS[%1]").arg(v);
                object verse;
                if (verses[v].get_object().get(verse) != SUCCESS)
                    continue;
                object verseAttributes;
                std::string_view vnumber;
                std::string_view text;
                // Stricter than for books and chapters: once an entry is an object, absent
                // attributes end the read with an error.
                if (verse["@attributes"].get_object().get(verseAttributes) != SUCCESS)
                    return typeError(versePath + QStringLiteral(".@attributes"), "an object");
                if (!readString(verseAttributes["vnumber"], vnumber))
                    return typeError(versePath + QStringLiteral(".@attributes.vnumber"), "a string");
                // A verse without "#text", or with null there, still gives a row, with empty text.
                if (!readOptionalString(verse, "#text", "", text))
                    return Status::error(versePath + QStringLiteral(".#text is not a string"));
                rows.push_back({name, chapterNumber, TranslationNormalizer::parseInteger(vnumber).value_or(0),
                                std::string(text)});
            }
        }
    }
    return Status::ok();
}

} // namespace

// Accepts a whole decimal int with blanks around it and an optional sign: " 12 " gives 12, "+7"
// gives 7 and "-3" gives -3. Text such as "12a", "1 2", "+-4", blanks alone or 99999999999 gives
// nullopt.
std::optional<int> TranslationNormalizer::parseInteger(std::string_view text)
{
    const auto isBlank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    // from_chars takes "-" but not "+"; a sign must still be followed by a digit.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    int value = 0;
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
    // ptr != end catches trailing characters, as in "12a", where from_chars succeeds but stops at
    // the "a". Overflow shows in ec.
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

Result<TranslationDocument> TranslationNormalizer::normalizeTranslationJson(QByteArray json)
{
    using R = Result<TranslationDocument>;
    // Done before parsing so that a wrongly encoded file gets a message of its own rather than a
    // general JSON error.
    if (!simdjson::validate_utf8(json.constData(), size_t(json.size())))
        return R::error(QStringLiteral("Invalid UTF-8 in the translation file"));

    // simdjson reads a little past the end of its input; give the buffer that
    // slack instead of copying a file of several megabytes.
    json.reserve(json.size() + simdjson::SIMDJSON_PADDING);
    // The third argument of parse tells simdjson to make its own padded copy. That copy is skipped
    // only when the spare capacity is really there.
    const bool padded = json.capacity() - json.size() >= qsizetype(simdjson::SIMDJSON_PADDING);
    // Owns the parsed document. Each element, object, array and string view below refers to it, so
    // it must outlive the readers' calls.
    simdjson::dom::parser parser;
    element root;
    const simdjson::error_code err = parser.parse(json.constData(), size_t(json.size()), !padded).get(root);
    if (err != SUCCESS)
        return R::error(QStringLiteral("Invalid JSON: ") + QString::fromUtf8(simdjson::error_message(err)));
    object top;
    if (root.get_object().get(top) != SUCCESS)
        return R::error(QStringLiteral("The translation file is not a JSON object"));

    TranslationDocument doc;
    array list;
    // The order decides which layout wins: a file with both a "verses" and a "books" array is read
    // as the flat list. A "verses" member that is no array does not fail, and the next layout is
    // tried. An empty array does match and returns a document without rows.
    if (top["verses"].get_array().get(list) == SUCCESS) {
        if (Status s = readFlatList(list, doc.verses); !s)
            return R::error(s.message());
        return doc;
    }
    if (top["books"].get_array().get(list) == SUCCESS) {
        if (Status s = readNestedBooks(list, doc.verses); !s)
            return R::error(s.message());
        return doc;
    }
    // Only the presence of BIBLE counts here, whatever its type. Without this test the keyed
    // reader would be let loose on the converted XML and take BIBLE for a book name.
    const bool hasBible = top["BIBLE"].error() == SUCCESS;
    if (!hasBible) {
        readKeyedMaps(top, doc.verses);
        if (!doc.verses.empty())
            return doc;
    }
    object bible;
    if (top["BIBLE"].get_object().get(bible) == SUCCESS) {
        if (Status s = readConvertedXml(bible, doc.verses); !s)
            return R::error(s.message());
        if (!doc.verses.empty())
            return doc;
    }
    return R::error(kUnrecognized);
}

} // namespace tessarine
