#pragma once

#include "tessarine/bible/BibleDatabase.h"

#include <QString>

#include <optional>

namespace tessarine {

// What the reader is told about the Bible database at launch.
struct StartupNotice
{
    QString title;
    QString message;
    // The store cannot be read: the message replaces the chapter instead of
    // passing as a snackbar.
    bool unavailable = false;
};

// The notice for how the database's first open went; none when it went
// well. movedAsideTo names the damaged file kept aside; error is the open's
// own failure text.
std::optional<StartupNotice> startupNotice(BibleDatabase::OpenCondition condition, const QString &movedAsideTo,
                                           const QString &error);

} // namespace tessarine
