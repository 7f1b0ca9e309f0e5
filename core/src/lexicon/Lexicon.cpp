/*
 * Reads a Hebrew and a Greek JSON lexicon into one process-wide table and answers lookups by code
 * from it. A load decodes both assets into a private table and swaps it in under a lock, so a
 * failed load leaves the published state as it was. Entries sit in a list, while a hash from
 * lower-case code to list position serves lookups. Lookups do not start a load themselves: before
 * a successful one they find nothing.
 */
#include "tessarine/lexicon/Lexicon.h"

#include "tessarine/util/AppPaths.h"
#include "tessarine/util/Log.h"
#include "tessarine/util/Result.h"

#include <QFile>
#include <QHash>
#include <QLocale>

#include <simdjson.h>

#include <cmath>
#include <mutex>
#include <optional>

namespace tessarine {
namespace {

// Positions in indexOf stay valid because entries are appended or overwritten in place. Removing
// or reordering entries would require rebuilding the index.
struct LexiconTable
{
    QList<LexiconEntry> entries;       // first-insertion order
    QHash<QString, qsizetype> indexOf; // key -> position in entries
};

// Where both mutexes are needed, loadMutex is taken first and tableMutex second; the reverse order
// could deadlock. isLoaded() locks tableMutex, which is not recursive, so it must not be called
// with that mutex held.
struct LexiconState
{
    // Held for a whole load so that overlapping loads read the files once.
    std::mutex loadMutex;
    // Guards the published table and flag; held only for short reads and
    // the swap, so lookups never wait for a load's file work.
    std::mutex tableMutex;
    LexiconTable table;
    bool loaded = false;
};

LexiconState &state()
{
    // Built on the first call; the language makes that initialisation thread-safe.
    static LexiconState s;
    return s;
}

// A string_view need not end in a null byte, so the length is passed along. The text is copied and
// no longer depends on the parser.
QString fromView(std::string_view v)
{
    return QString::fromUtf8(v.data(), qsizetype(v.size()));
}

QString doubleText(double d)
{
    // Without this exit, "inf" and "nan" would get ".0" appended, as they hold neither a point nor
    // an "e".
    if (!std::isfinite(d))
        return QString::number(d);
    QString text = QString::number(d, 'g', QLocale::FloatingPointShortest);
    // A number written with a fraction keeps one, as "2.0" rather than "2".
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'E'))
        text += QStringLiteral(".0");
    return text;
}

// The text form of a JSON value; absent for null. Strings are taken as
// they are, other values as they would be written.
std::optional<QString> valueText(simdjson::dom::element value)
{
    // The unchecked getters rely on the case label having already matched the type; a getter moved
    // under another label would read the wrong kind of data.
    switch (value.type()) {
    case simdjson::dom::element_type::STRING:
        return fromView(value.get_string().value_unsafe());
    case simdjson::dom::element_type::INT64:
        return QString::number(value.get_int64().value_unsafe());
    case simdjson::dom::element_type::UINT64:
        return QString::number(value.get_uint64().value_unsafe());
    case simdjson::dom::element_type::DOUBLE:
        return doubleText(value.get_double().value_unsafe());
    case simdjson::dom::element_type::BOOL:
        return value.get_bool().value_unsafe() ? QStringLiteral("true") : QStringLiteral("false");
    case simdjson::dom::element_type::NULL_VALUE:
        return std::nullopt;
    case simdjson::dom::element_type::ARRAY:
    case simdjson::dom::element_type::OBJECT:
        // Nested values are kept as compact JSON text, so [1, 2] becomes "[1,2]".
        return QString::fromStdString(simdjson::minify(value));
    }
    return std::nullopt;
}

// The fields an entry is built from. A key written twice in one object
// takes its last value, as common JSON readers do.
struct AssetFields
{
    // Each element is a handle into the parser's document, not a copy, so these fields are usable
    // only while that document lives. An empty optional means the key was missing; a JSON null is
    // a present element that valueText() turns into nothing.
    std::optional<simdjson::dom::element> letter;
    std::optional<simdjson::dom::element> number;
    std::optional<simdjson::dom::element> word;
    std::optional<simdjson::dom::element> gloss;
    std::optional<simdjson::dom::element> occurrences;
    std::optional<simdjson::dom::element> firstOcc;
    std::optional<simdjson::dom::element> root;
    std::optional<simdjson::dom::element> picRoot;
    std::optional<simdjson::dom::element> partOfSpeech;
    std::optional<simdjson::dom::element> greekEquivalent;
    std::optional<simdjson::dom::element> hebrewEquivalent;
};

// Matches keys exactly, including case, and returns a pointer into fields, or null for a key that
// no entry uses.
std::optional<simdjson::dom::element> *slotFor(AssetFields &fields, std::string_view key)
{
    using namespace std::string_view_literals;
    if (key == "Lgg"sv) return &fields.letter;
    if (key == "#"sv) return &fields.number;
    if (key == "Word"sv) return &fields.word;
    if (key == "Gloss"sv) return &fields.gloss;
    if (key == "Occ"sv) return &fields.occurrences;
    if (key == "1st Occ"sv) return &fields.firstOcc;
    if (key == "Root"sv) return &fields.root;
    if (key == "Pic Root"sv) return &fields.picRoot;
    if (key == "Part of Speech"sv) return &fields.partOfSpeech;
    if (key == "cl.Gk.eqt."sv) return &fields.greekEquivalent;
    if (key == "cl.Heb.eqt."sv) return &fields.hebrewEquivalent;
    return nullptr;
}

// One pass over the object rather than a key search per field: the
// lexicons hold tens of thousands of objects.
AssetFields readFields(simdjson::dom::object object)
{
    AssetFields fields;
    for (const simdjson::dom::key_value_pair field : object) {
        std::optional<simdjson::dom::element> *slot = slotFor(fields, field.key);
        if (slot)
            *slot = field.value;
    }
    return fields;
}

// A missing key and a JSON null both come out as absent, while an empty string stays present.
std::optional<QString> fieldText(const std::optional<simdjson::dom::element> &value)
{
    return value ? valueText(*value) : std::nullopt;
}

// For fields where absent and empty mean the same; code that must tell them apart calls
// fieldText().
QString fieldOrEmpty(const std::optional<simdjson::dom::element> &value)
{
    return fieldText(value).value_or(QString());
}

// Expects the letter already in upper case. Whatever is not "G" or "A" counts as Hebrew, not just
// "H".
QString languageName(const QString &letter)
{
    if (letter == u"G")
        return QStringLiteral("Greek");
    if (letter == u"A")
        return QStringLiteral("Aramaic");
    return QStringLiteral("Hebrew");
}

// One asset decoded: its array, or an empty one when the document is
// something else. The parser owns the document and must outlive the array.
Result<std::optional<simdjson::dom::array>> decodeAsset(simdjson::dom::parser &parser, const QString &path)
{
    // This buffer may go away on return, since a DOM parse keeps the decoded strings in the
    // parser's own storage.
    simdjson::padded_string json;
    if (const auto error = simdjson::padded_string::load(QFile::encodeName(path).toStdString()).get(json))
        return Result<std::optional<simdjson::dom::array>>::error(
            QStringLiteral("cannot read %1: %2").arg(path, QString::fromUtf8(simdjson::error_message(error))));
    simdjson::dom::element root;
    if (const auto error = parser.parse(json).get(root))
        return Result<std::optional<simdjson::dom::array>>::error(
            QStringLiteral("cannot decode %1: %2").arg(path, QString::fromUtf8(simdjson::error_message(error))));
    simdjson::dom::array array;
    // A root that is not an array is no error: the result succeeds with an empty optional, and
    // that asset simply adds no entries.
    if (root.get_array().get(array) != simdjson::SUCCESS)
        return std::optional<simdjson::dom::array>();
    return std::optional<simdjson::dom::array>(array);
}

void addEntries(LexiconTable &table, const std::optional<simdjson::dom::array> &array)
{
    if (!array)
        return;
    for (simdjson::dom::element element : *array) {
        simdjson::dom::object object;
        if (element.get_object().get(object) != simdjson::SUCCESS)
            continue;
        const AssetFields fields = readFields(object);
        // Together with the number this forms the code: " g" and 25 give strongs "G25" and the
        // lookup key "g25".
        const QString letter = fieldOrEmpty(fields.letter).trimmed().toUpper();
        const std::optional<QString> number = fieldText(fields.number);
        // An entry without a letter or a number could not be looked up, so it is skipped and the
        // rest of the asset still loads.
        if (letter.isEmpty() || !number)
            continue;
        const QString trimmedNumber = number->trimmed();
        if (trimmedNumber.isEmpty())
            continue;

        LexiconEntry entry;
        entry.strongs = letter + trimmedNumber;
        entry.word = fieldOrEmpty(fields.word);
        entry.gloss = fieldOrEmpty(fields.gloss);
        entry.occurrences = fieldOrEmpty(fields.occurrences);
        entry.firstOcc = fieldOrEmpty(fields.firstOcc);
        entry.root = fieldOrEmpty(fields.root);
        entry.picRoot = fieldOrEmpty(fields.picRoot);
        entry.partOfSpeech = fieldOrEmpty(fields.partOfSpeech);
        // The Greek field wins whenever it is present, even as an empty string; the Hebrew one is
        // used only if the Greek one is missing or null.
        entry.equivalent = fieldText(fields.greekEquivalent).value_or(fieldOrEmpty(fields.hebrewEquivalent));
        entry.language = languageName(letter);

        const QString key = letter.toLower() + trimmedNumber;
        const auto found = table.indexOf.constFind(key);
        if (found != table.indexOf.cend()) {
            // A repeated code replaces the earlier entry but keeps its place in the list.
            table.entries[*found] = std::move(entry);
        } else {
            // The index is recorded before the append because the current size is the position the
            // new entry is about to take.
            table.indexOf.insert(key, table.entries.size());
            table.entries.append(std::move(entry));
        }
    }
}

// All or nothing: if either asset cannot be read or decoded, the whole table is refused.
Result<LexiconTable> readTable(const QString &assetsDir)
{
    if (assetsDir.isEmpty())
        return Result<LexiconTable>::error(QStringLiteral("no assets folder"));
    const QString folder = assetsDir + QStringLiteral("/bible/lexicons/");

    // Each asset gets its own parser, as a second parse would overwrite the first document while
    // its array is still needed below.
    simdjson::dom::parser greekParser;
    simdjson::dom::parser hebrewParser;
    auto greek = decodeAsset(greekParser, folder + QStringLiteral("Greek_Lexicon.json"));
    if (!greek)
        return Result<LexiconTable>::error(greek.message());
    auto hebrew = decodeAsset(hebrewParser, folder + QStringLiteral("Hebrew_Lexicon.json"));
    if (!hebrew)
        return Result<LexiconTable>::error(hebrew.message());

    LexiconTable table;
    // Only a capacity hint; skipped or repeated elements leave it too high, which does no harm.
    const auto sizeOf = [](const std::optional<simdjson::dom::array> &a) { return a ? qsizetype(a->size()) : 0; };
    const qsizetype expected = sizeOf(*hebrew) + sizeOf(*greek);
    table.entries.reserve(expected);
    table.indexOf.reserve(expected);
    // Hebrew goes in first, so its entries lead the list, and a Greek entry with the same key
    // would replace the Hebrew one.
    addEntries(table, *hebrew);
    addEntries(table, *greek);
    return table;
}

} // namespace

QVariantMap LexiconEntry::toVariantMap() const
{
    return {
        {QStringLiteral("strongs"), strongs},
        {QStringLiteral("word"), word},
        {QStringLiteral("gloss"), gloss},
        {QStringLiteral("occurrences"), occurrences},
        {QStringLiteral("firstOcc"), firstOcc},
        {QStringLiteral("root"), root},
        {QStringLiteral("picRoot"), picRoot},
        {QStringLiteral("partOfSpeech"), partOfSpeech},
        {QStringLiteral("equivalent"), equivalent},
        {QStringLiteral("language"), language},
    };
}

// The quick check spares a loaded process the wait for loadMutex and the folder lookup; the
// overload below repeats it under the lock.
bool Lexicon::load()
{
    if (isLoaded())
        return true;
    return load(AppPaths::assetsDir());
}

bool Lexicon::load(const QString &assetsDir)
{
    LexiconState &s = state();
    std::lock_guard loadLock(s.loadMutex);
    // Another thread may have finished loading while this one waited. The first successful load
    // wins, and assetsDir is then ignored.
    if (isLoaded())
        return true;

    // Turns exceptions into an ordinary error, so callers see false instead of a throw.
    Result<LexiconTable> table = [&]() -> Result<LexiconTable> {
        try {
            return readTable(assetsDir);
        } catch (const std::exception &e) {
            return Result<LexiconTable>::error(QString::fromUtf8(e.what()));
        }
    }();
    if (!table) {
        logLine(QStringLiteral("❌ Failed to load lexicons: %1").arg(table.message()));
        return false;
    }

    qsizetype count = 0;
    {
        std::lock_guard tableLock(s.tableMutex);
        s.table = std::move(table).value();
        s.loaded = true;
        count = s.table.entries.size();
    }
    logLine(QStringLiteral("✅ Lexicons loaded: %1 entries").arg(count));
    return true;
}

bool Lexicon::isLoaded()
{
    LexiconState &s = state();
    std::lock_guard lock(s.tableMutex);
    return s.loaded;
}

// Case and outer spaces do not matter. An "h" code that is missing is tried again under "a":
// "H1934" looks for "h1934", then "a1934", and the entry returned then carries an "A" code.
std::optional<LexiconEntry> Lexicon::find(const QString &code)
{
    const QString key = code.toLower().trimmed();
    LexiconState &s = state();
    std::lock_guard lock(s.tableMutex);
    const auto &index = s.table.indexOf;
    auto found = index.constFind(key);
    if (found == index.cend() && key.startsWith(u'h')) {
        QString aramaicKey = key;
        aramaicKey[0] = u'a';
        found = index.constFind(aramaicKey);
    }
    if (found == index.cend())
        return std::nullopt;
    // The entry is copied out while the lock is held, so it stays valid after a later reset.
    return s.table.entries.at(*found);
}

// The returned list shares its data until one side changes, so this is cheap even for a large
// table. It is empty before a load.
QList<LexiconEntry> Lexicon::allEntries()
{
    LexiconState &s = state();
    std::lock_guard lock(s.tableMutex);
    return s.table.entries;
}

void Lexicon::resetForTesting()
{
    LexiconState &s = state();
    // Taking loadMutex waits for a running load, which could otherwise publish its table after the
    // reset.
    std::lock_guard loadLock(s.loadMutex);
    std::lock_guard tableLock(s.tableMutex);
    s.table = LexiconTable();
    s.loaded = false;
}

} // namespace tessarine
