// devsiteconv: builds the translation files the development site publishes
// in its catalogue, from the mod2imp output of Debian's SWORD modules, plus
// the site's manifest of them (catalogue.json). Run by the build; any doubt
// about the input fails the build.
//
// Each of the four layouts the installer accepts is used by at least one
// whole translation, so installing every catalogue entry exercises them all.

#include "ImpFile.h"
#include "JsonText.h"
#include "KjvBible.h"
#include "SwordModuleText.h"
#include "TranslationLayoutWriter.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <cstdio>
#include <optional>

using namespace tessarine;
using namespace tessarine::devsiteconv;
using Layout = TranslationLayoutWriter::Layout;
using BookNaming = TranslationLayoutWriter::BookNaming;

namespace {

// How many different books moduleVerses() demands of a module.
constexpr int kCanonBooks = 66;

// Gives back the exit code, so that main() can report and leave in one statement. Errors go to
// stderr, while progress lines go to stdout.
int fail(const QString &message)
{
    std::fprintf(stderr, "devsiteconv: error: %s\n", qPrintable(message));
    return 1;
}

// Replaces the file at path as a whole. QSaveFile writes to a temporary file and puts it in place
// only on commit(), so a failure leaves an earlier file at path as it was.
Status writeFile(const QString &path, const QByteArray &bytes)
{
    // mkpath() makes the missing parent folders too, and succeeds when the folder is already
    // there.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return Status::error(QStringLiteral("cannot create the folder of %1").arg(path));
    QSaveFile file(path);
    // The order matters: each step runs only if the one before succeeded, so a short write is
    // never committed, and the temporary file is dropped when file goes out of scope.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return Status::error(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    return Status::ok();
}

// The King James text takes its own way through KjvBible instead of SwordModuleText::convert();
// the two routes share only the removal of lexicon tags.
Result<QList<PublishedVerse>> plainKjv(const QString &impPath)
{
    using R = Result<QList<PublishedVerse>>;
    Result<QList<swordconv::ImpFile::Entry>> imp = swordconv::ImpFile::read(impPath);
    if (!imp)
        return R::error(imp.message());
    Result<swordconv::KjvBible> bible = swordconv::KjvBible::convert(*imp);
    if (!bible)
        return R::error(bible.message());
    QList<PublishedVerse> verses;
    verses.reserve(bible->verses().size());
    // The book number is carried over unchanged, so KjvBible has to count books from 0 as
    // PublishedVerse does.
    for (const swordconv::KjvBible::Verse &v : bible->verses())
        verses.append({v.book, v.chapter, v.verse, SwordModuleText::withoutLexiconTags(v.text)});
    return verses;
}

// Reads and converts one module, then checks that it is whole. convert() refuses books out of
// order but lets one be absent; a module without Jude, say, passes there and fails here with 65
// books. Errors from the conversion get the path in front, since they name only the key.
Result<QList<PublishedVerse>> moduleVerses(const QString &impPath, const QString &label)
{
    using R = Result<QList<PublishedVerse>>;
    Result<QList<swordconv::ImpFile::Entry>> imp = swordconv::ImpFile::read(impPath);
    if (!imp)
        return R::error(imp.message());
    Result<SwordModuleText::Conversion> converted = SwordModuleText::convert(*imp);
    if (!converted)
        return R::error(QStringLiteral("%1: %2").arg(impPath, converted.message()));
    // A set, because a book's index is inserted once for each of its verses but must count once.
    QSet<int> books;
    for (const PublishedVerse &v : converted->verses)
        books.insert(v.book);
    if (books.size() != kCanonBooks)
        return R::error(QStringLiteral("%1: %2 books of the canon (expected %3)").arg(impPath).arg(books.size()).arg(kCanonBooks));
    std::printf("devsiteconv: %s: %lld verses (%d deuterocanonical and %d empty slots left out)\n", qPrintable(label),
                static_cast<long long>(converted->verses.size()), converted->skippedDeuterocanonVerses,
                converted->skippedEmptyVerses);
    // Has to stay last: the move may empty converted, so the counts are printed before it.
    return std::move(converted).value().verses;
}

// One entry of the site's manifest. `file` may be shared by several entries.
struct Entry
{
    QString key;
    QString name;
    // Path below the output folder. Entries that share a file must agree on layout, naming and
    // verses, because main() writes it only once, from the first of them. The name inside it is
    // also the first entry's: web.json says "World English Bible" even when reached through
    // WEBNEXT.
    QString file;
    Layout layout;
    BookNaming naming;
    // Not owned. It points into a Result held by main(), which must outlive the entry.
    const QList<PublishedVerse> *verses;
    // Goes into the manifest only; the translation file is written the same way whether it is set
    // or not.
    bool chunked = false;
    // Absent: no "version_required" member; a null QString: the member is null.
    std::optional<QString> versionRequired;
};

// Builds the manifest by hand, one entry to a line in the order of the list. Layout words come
// from layoutName() and verse counts from the lists themselves, so both agree with what the files
// hold.
QByteArray manifestJson(const QList<Entry> &entries)
{
    using swordconv::JsonText;
    QString out = QStringLiteral("{\n");
    JsonText::appendKey(out, u"translations");
    out += QLatin1String("[\n");
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const Entry &e = entries[i];
        out += u'{';
        JsonText::appendKey(out, u"key");
        JsonText::appendString(out, e.key);
        out += u',';
        JsonText::appendKey(out, u"name");
        JsonText::appendString(out, e.name);
        out += u',';
        JsonText::appendKey(out, u"file");
        JsonText::appendString(out, e.file);
        out += u',';
        JsonText::appendKey(out, u"layout");
        JsonText::appendString(out, TranslationLayoutWriter::layoutName(e.layout));
        out += u',';
        JsonText::appendKey(out, u"verse_count");
        out += QString::number(e.verses->size());
        out += u',';
        JsonText::appendKey(out, u"chunked");
        out += e.chunked ? QLatin1String("true") : QLatin1String("false");
        // Three cases, shown by main()'s own entries: KJV has no value, so the member is left out;
        // RV1909 holds a null QString and gets null; WEB gets "0.1.0" as a string. Testing only
        // for an empty string would blur the second case with an empty but non-null one.
        if (e.versionRequired) {
            out += u',';
            JsonText::appendKey(out, u"version_required");
            if (e.versionRequired->isNull())
                out += QLatin1String("null");
            else
                JsonText::appendString(out, *e.versionRequired);
        }
        out += u'}';
        // JSON allows no comma after the last element, so that line gets the line break alone.
        out += i + 1 < entries.size() ? QLatin1String(",\n") : QLatin1String("\n");
    }
    out += QLatin1String("]}\n");
    return out.toUtf8();
}

} // namespace

// Loads all three texts before it writes anything, so an input that cannot be read or converted
// leaves the output folder untouched. After that come the translation files, then the manifest.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Builds the development site's catalogue translations."));
    parser.addHelpOption();
    const QCommandLineOption kjvOption(QStringLiteral("kjv"), QStringLiteral("mod2imp output of engKJV2006eb."), QStringLiteral("file"));
    const QCommandLineOption webOption(QStringLiteral("web"), QStringLiteral("mod2imp output of engWEB2015eb."), QStringLiteral("file"));
    const QCommandLineOption rvOption(QStringLiteral("rv"), QStringLiteral("mod2imp output of spaRV1909eb."), QStringLiteral("file"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Site data folder to write into."), QStringLiteral("dir"));
    parser.addOptions({kjvOption, webOption, rvOption, outOption});
    // Deals with --help and unknown options by itself, ending the program in both cases.
    parser.process(app);
    // The parser has no notion of a required option, so each is checked here. names() gives the
    // bare word, hence the "--" in the message.
    for (const QCommandLineOption &option : {kjvOption, webOption, rvOption, outOption}) {
        if (!parser.isSet(option))
            return fail(QStringLiteral("--%1 is required").arg(option.names().constFirst()));
    }

    QElapsedTimer timer;
    timer.start();

    // kjv, web and rv must stay alive and unchanged until the manifest is written, as the entries
    // below point at the lists inside them.
    Result<QList<PublishedVerse>> kjv = plainKjv(parser.value(kjvOption));
    if (!kjv)
        return fail(kjv.message());
    // The cast is needed because qsizetype has a different width on different platforms, while
    // %lld expects a long long.
    std::printf("devsiteconv: KJV: %lld verses\n", static_cast<long long>(kjv->size()));
    Result<QList<PublishedVerse>> web = moduleVerses(parser.value(webOption), QStringLiteral("WEB"));
    if (!web)
        return fail(web.message());
    Result<QList<PublishedVerse>> rv = moduleVerses(parser.value(rvOption), QStringLiteral("RV1909"));
    if (!rv)
        return fail(rv.message());

    // The chunked file is the one whose install shows no percentage; the
    // future entry reuses the WEB file, only its requirement matters.
    const QList<Entry> entries = {
        {QStringLiteral("KJV"), QStringLiteral("King James Version"), QStringLiteral("translations/kjv.json"),
         Layout::FlatVerses, BookNaming::Module, &*kjv, false, std::nullopt},
        {QStringLiteral("WEB"), QStringLiteral("World English Bible"), QStringLiteral("translations/web.json"),
         Layout::NestedBooks, BookNaming::Arabic, &*web, false, QStringLiteral("0.1.0")},
        {QStringLiteral("RV1909"), QStringLiteral("Reina-Valera 1909"), QStringLiteral("translations/rv1909.json"),
         Layout::KeyedMaps, BookNaming::Arabic, &*rv, true, QString()},
        {QStringLiteral("WEBX"), QStringLiteral("World English Bible (XML edition)"),
         QStringLiteral("translations/web-xml.json"), Layout::XmlConverted, BookNaming::Module, &*web, false,
         std::nullopt},
        {QStringLiteral("WEBNEXT"), QStringLiteral("World English Bible (next edition)"),
         QStringLiteral("translations/web.json"), Layout::NestedBooks, BookNaming::Arabic, &*web, false,
         QStringLiteral("99.0.0")},
    };

    const QString out = parser.value(outOption);
    QSet<QString> written;
    for (const Entry &e : entries) {
        // Five entries share four files: WEB and WEBNEXT both name web.json. The first in the list
        // decides what is written, so WEB must stay ahead of WEBNEXT for the file to carry its
        // name.
        if (written.contains(e.file))
            continue;
        written.insert(e.file);
        // WEB and WEBX pass the same list of verses here and differ in layout and book naming.
        const QByteArray bytes = TranslationLayoutWriter::write(e.layout, e.name, *e.verses, e.naming);
        const Status status = writeFile(out + u'/' + e.file, bytes);
        if (!status)
            return fail(status.message());
        std::printf("devsiteconv: %s (%s layout): %lld verses, %lld bytes\n", qPrintable(e.file),
                    qPrintable(TranslationLayoutWriter::layoutName(e.layout)),
                    static_cast<long long>(e.verses->size()), static_cast<long long>(bytes.size()));
    }
    // Written last on purpose: when a translation cannot be written, the program has already
    // stopped, so a new manifest never lists a file that this run failed to write.
    const Status manifest = writeFile(out + QStringLiteral("/catalogue.json"), manifestJson(entries));
    if (!manifest)
        return fail(manifest.message());
    // Counts manifest entries, not files, so it says 5 where four translations were written.
    std::printf("devsiteconv: %lld catalogue entries; %lld ms\n", static_cast<long long>(entries.size()),
                static_cast<long long>(timer.elapsed()));
    return 0;
}
