/*
 * Turns the result of opening the Bible database into a title, a message and a flag, or into
 * nothing when all went well. The flag is false where the text can still be read and true where
 * the user is left without it. Each condition uses at most one of the two string arguments.
 */
#include "tessarine/app/StartupNotice.h"

#include <QFileInfo>

namespace tessarine {

std::optional<StartupNotice> startupNotice(BibleDatabase::OpenCondition condition, const QString &movedAsideTo,
                                           const QString &error)
{
    using Condition = BibleDatabase::OpenCondition;
    // There is no default label, so a compiler can warn when a new condition is not handled here.
    switch (condition) {
    case Condition::Fine:
        return std::nullopt;
    case Condition::Recreated:
        // Only the file name is shown, without its folder: "/data/old.db" appears as "old.db".
        return StartupNotice{
            QStringLiteral("Bible Database Replaced"),
            QStringLiteral("The Bible database was damaged. It was kept as %1 and a new one was made "
                           "from the included King James text.")
                .arg(QFileInfo(movedAsideTo).fileName()),
            false};
    case Condition::ReadOnly:
        return StartupNotice{QStringLiteral("Read-Only Storage"),
                             QStringLiteral("Tessarine's data folder cannot be written. You can read, but "
                                            "changes cannot be saved."),
                             false};
    case Condition::Newer:
        return StartupNotice{QStringLiteral("Newer Database"),
                             QStringLiteral("This Bible database was made by a newer version of Tessarine. It "
                                            "was left untouched: update Tessarine to read it."),
                             true};
    case Condition::StorageFull:
        return StartupNotice{QStringLiteral("Disk Full"),
                             QStringLiteral("The disk is full, so the Bible database could not be set up. Free "
                                            "some space, then start Tessarine again."),
                             true};
    // Leaves the switch for the general notice below, which carries the error text and also
    // catches a value outside the enumerators.
    case Condition::Failed:
        break;
    }
    return StartupNotice{QStringLiteral("Bible Unavailable"),
                         QStringLiteral("The Bible database could not be opened: %1").arg(error), true};
}

} // namespace tessarine
