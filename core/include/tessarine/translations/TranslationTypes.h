#pragma once

#include <QString>

#include <optional>

namespace tessarine {

// One entry of the published translation catalogue, as published.
struct RawTranslation
{
    QString key;                             // becomes translation_key of the installed rows
    QString name;                            // display name
    QString downloadUrl;                     // address of the translation file
    std::optional<QString> versionRequired;  // lowest application version that can use the file

    bool operator==(const RawTranslation &) const = default;
};

// A translation as the management screen lists it.
struct BibleTranslation
{
    QString key;
    QString name;
    QString downloadUrl;  // "" for the shipped translation and for installed ones without a stored address
    bool isInstalled = false;
    std::optional<QString> versionRequired;
    bool isCompatible = true;  // the running version satisfies versionRequired (always, when absent)

    // The same entry with only the installed state changed.
    BibleTranslation copyWith(bool installed) const
    {
        BibleTranslation copy = *this;
        copy.isInstalled = installed;
        return copy;
    }

    bool operator==(const BibleTranslation &) const = default;
};

} // namespace tessarine
