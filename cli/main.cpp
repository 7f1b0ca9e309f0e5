/*
 * Turns the command line into one call on CliCommands and hands its result back as the exit code.
 * Options are stripped from the argument list first, so what remains is the command followed by
 * its own arguments. The stores are then opened and the command is dispatched by name. Usage
 * errors return 2 and a database that fails to open returns 1.
 */
#include "CliCommands.h"

#include "tessarine/bible/BibleDatabase.h"
#include "tessarine/storage/BoxStore.h"
#include "tessarine/util/AppPaths.h"
#include "tessarine/util/AppSettings.h"
#include "tessarine/util/Log.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

using namespace tessarine;

namespace {

const char *kUsage = "usage: tessarine-cli [--verbose] [--study] <command>\n"
                     "       tessarine-cli --version | --help\n"
                     "  read <book> <chapter>       print a chapter of the active translation\n"
                     "  search <term> [--book NAME] find verses containing term\n"
                     "  strongs <code>              print a Strong's lexicon entry (G25, H430)\n";

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tessarine"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList args = app.arguments().mid(1);
    // Answered before the data folder or the database is touched.
    if (args.contains(QStringLiteral("--version"))) {
        out << "tessarine-cli " << AppSettings::appVersion() << '\n';
        return 0;
    }
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        out << kUsage;
        return 0;
    }
    // removeAll drops each occurrence and returns how many there were, so "read --study John 3"
    // leaves "read", "John", "3" and sets study.
    const bool verbose = args.removeAll(QStringLiteral("--verbose")) > 0;
    const bool study = args.removeAll(QStringLiteral("--study")) > 0;
    if (!verbose)
        setLogSink({});
    if (args.isEmpty()) {
        err << kUsage;
        return 2;
    }
    const QString command = args.takeFirst();

    // Declared before db, which is handed its default box, and therefore destroyed after it.
    BoxStore boxes(AppPaths::dataDir());
    boxes.openAll();
    BibleDatabase db(AppPaths::dataDir() + QStringLiteral("/tessarine.db"), AppPaths::assetsDir(), boxes.defaultBox());
    // strongs runs without opening the database; an unknown command still goes through the open.
    if (command != QLatin1String("strongs")) {
        if (Status s = db.open(); !s) {
            err << "The Bible database is unavailable: " << s.message() << '\n';
            return 1;
        }
        db.markAsInitialized();
    }

    CliCommands commands(db, out, err);
    if (command == QLatin1String("read"))
        return commands.read(args, study);
    if (command == QLatin1String("search"))
        return commands.search(args);
    if (command == QLatin1String("strongs"))
        return commands.strongs(args);
    // Reached only by an unknown command, after the database has opened.
    err << kUsage;
    return 2;
}
