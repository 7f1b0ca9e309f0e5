// swordconv: builds the shipped Bible and lexicon assets from the mod2imp
// output of Debian's SWORD modules (engKJV2006eb, StrongsHebrew,
// StrongsGreek). Run by the build; any doubt about the input fails the build
// rather than shipping a damaged text.

#include "ImpFile.h"
#include "KjvBible.h"
#include "StrongsDictionary.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

using namespace tessarine;
using namespace tessarine::swordconv;

namespace {

// Returns 1 so that main can report an error and exit with a failing status in a single return
// statement.
int fail(const QString &message)
{
    std::fprintf(stderr, "swordconv: error: %s\n", qPrintable(message));
    return 1;
}

// QSaveFile writes to a temporary file and moves it over the target in commit(), so a failed run
// leaves an earlier file at this path intact.
Status writeFile(const QString &path, const QByteArray &bytes)
{
    // QSaveFile does not create missing folders; mkpath also succeeds when the folder already
    // exists.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return Status::error(QStringLiteral("cannot create the folder of %1").arg(path));
    QSaveFile file(path);
    // The order matters: each step runs only if the one before succeeded. A short write counts as
    // failure, and without commit() the temporary file is discarded.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return Status::error(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    return Status::ok();
}

// Read errors are passed on unchanged, while conversion errors get the path put in front, because
// fromImp receives only the entries and cannot tell which file they came from.
Result<StrongsDictionary> readDictionary(const QString &path, DictionarySource source)
{
    Result<QList<ImpFile::Entry>> imp = ImpFile::read(path);
    if (!imp)
        return Result<StrongsDictionary>::error(imp.message());
    Result<StrongsDictionary> dictionary = StrongsDictionary::fromImp(*imp, source);
    if (!dictionary)
        return Result<StrongsDictionary>::error(QStringLiteral("%1: %2").arg(path, dictionary.message()));
    return dictionary;
}

} // namespace

// Everything is read, converted and cross-checked before the first write, so bad input leaves the
// output folder as it was.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Converts SWORD module exports into Tessarine's Bible and lexicon assets."));
    parser.addHelpOption();
    const QCommandLineOption kjvOption(QStringLiteral("kjv"), QStringLiteral("mod2imp output of engKJV2006eb."), QStringLiteral("file"));
    const QCommandLineOption hebrewOption(QStringLiteral("hebrew"), QStringLiteral("mod2imp output of StrongsHebrew."), QStringLiteral("file"));
    const QCommandLineOption greekOption(QStringLiteral("greek"), QStringLiteral("mod2imp output of StrongsGreek."), QStringLiteral("file"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Assets folder to write bible/ into."), QStringLiteral("dir"));
    parser.addOptions({kjvOption, hebrewOption, greekOption, outOption});
    parser.process(app);
    // QCommandLineParser has no required options, so each is checked here; a missing first one
    // gives "--kjv is required".
    for (const QCommandLineOption &option : {kjvOption, hebrewOption, greekOption, outOption}) {
        if (!parser.isSet(option))
            return fail(QStringLiteral("--%1 is required").arg(option.names().constFirst()));
    }

    QElapsedTimer timer;
    timer.start();

    Result<QList<ImpFile::Entry>> kjvImp = ImpFile::read(parser.value(kjvOption));
    if (!kjvImp)
        return fail(kjvImp.message());
    Result<KjvBible> bible = KjvBible::convert(*kjvImp);
    if (!bible)
        return fail(bible.message());

    Result<StrongsDictionary> hebrew = readDictionary(parser.value(hebrewOption), DictionarySource::Hebrew);
    if (!hebrew)
        return fail(hebrew.message());
    Result<StrongsDictionary> greek = readDictionary(parser.value(greekOption), DictionarySource::Greek);
    if (!greek)
        return fail(greek.message());

    // This check needs the Bible and both dictionaries, so it comes after all three conversions; a
    // single unresolved number stops the run.
    const QStringList unresolved = StrongsDictionary::unresolvedTags(*bible, *hebrew, *greek);
    if (!unresolved.isEmpty())
        return fail(QStringLiteral("%1 Strong's numbers tagged in the KJV have no lexicon entry: %2")
                        .arg(unresolved.size())
                        .arg(unresolved.join(u' ')));

    const QString out = parser.value(outOption);
    // All three documents are built in memory first. The lexicons also take the Bible as input to
    // their JSON.
    const std::pair<QString, QByteArray> files[] = {
        {out + QStringLiteral("/bible/kjv_strongs.json"), bible->toJson(QStringLiteral("King James Version"))},
        {out + QStringLiteral("/bible/lexicons/Hebrew_Lexicon.json"), hebrew->toJson(*bible)},
        {out + QStringLiteral("/bible/lexicons/Greek_Lexicon.json"), greek->toJson(*bible)},
    };
    // Stops at the first failure, leaving the later files unwritten.
    for (const auto &[path, bytes] : files) {
        const Status written = writeFile(path, bytes);
        if (!written)
            return fail(written.message());
    }

    // Counts entries with language "A" for the summary line only; the written files do not depend
    // on it.
    int aramaic = 0;
    const QList<DictionaryEntry> hebrewEntries = hebrew->entries();
    for (const DictionaryEntry &entry : hebrewEntries)
        aramaic += entry.language == u"A" ? 1 : 0;
    // The casts make the 64-bit sizes match %lld, since variadic arguments are not converted to
    // the format's type. The time covers reading through writing, but not option parsing.
    std::printf("swordconv: %lld verses, %d chapters, %d books; %lld Hebrew entries (%d Chaldee), %lld Greek entries; %lld ms\n",
                static_cast<long long>(bible->verses().size()), bible->chapterCount(), bible->bookCount(),
                static_cast<long long>(hebrewEntries.size()), aramaic,
                static_cast<long long>(greek->entries().size()), static_cast<long long>(timer.elapsed()));
    return 0;
}
