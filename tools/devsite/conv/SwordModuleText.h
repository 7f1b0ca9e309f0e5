#pragma once

#include "ImpFile.h"
#include "PublishedVerse.h"
#include "tessarine/util/Result.h"

#include <QList>
#include <QString>

namespace tessarine::devsiteconv {

// A Bible module's verses for the catalogue: the 66 books of the Protestant
// canon in canonical order, in the shipped inline markup (italics as
// "<FI>…<Fi>", "--" for an em dash) but without Strong's tags. The
// catalogue's readers map books to the 66-book canon, so deuterocanonical
// books of a module are left out rather than published under names no
// reader resolves.
class SwordModuleText
{
public:
    struct Conversion
    {
        QList<PublishedVerse> verses;
        int skippedDeuterocanonVerses = 0;
        int skippedEmptyVerses = 0;  // versification slots the module leaves blank
    };

    // Converts the mod2imp entries of an OSIS Bible module. Fails, naming
    // the key, on a book name it does not know, books or verses out of
    // order, an unreadable Strong's lemma, or markup left in a verse.
    static Result<Conversion> convert(const QList<swordconv::ImpFile::Entry> &entries);

    // The verse text with every "{H430}"-style lexicon tag removed and the
    // italic spans the tags separated joined again ("<FI>a<Fi><FI>b<Fi>"
    // becomes "<FI>ab<Fi>").
    static QString withoutLexiconTags(const QString &text);

    // The OSIS text with a space after every note that sits between two
    // words: the converter drops notes without leaving a word break, and the
    // WEB module writes "God<note>…</note><w>created</w>".
    static QString separateNotes(const QString &osis);

    // Whether a module book name belongs to the deuterocanon (or the other
    // books some modules add between the Testaments).
    static bool isDeuterocanonical(const QString &moduleBookName);
};

} // namespace tessarine::devsiteconv
