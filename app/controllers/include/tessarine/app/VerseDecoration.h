#pragma once

#include "tessarine/annotations/VerseAction.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace tessarine {

// How one verse's tile shows the record that covers it: the highlight, and
// the bookmark and note markers drawn once, on the record's first verse.
struct VerseDecoration
{
    // "" for none or a colour that does not parse (logged).
    QString highlightColor;
    bool isBookmarked = false;
    QString note;
    // The record's verses, ascending.
    QList<int> verses;
    bool showBookmark = false;
    bool showNote = false;
    // "(3-5)" for a record over several verses, "" for one.
    QString rangeLabel;
    // The markers turn white on the highlights they would vanish on.
    bool bookmarkIconWhite = false;
    bool noteIconWhite = false;

    // The decoration of verse under action (absent: an undecorated verse).
    static VerseDecoration of(const std::optional<VerseAction> &action, int verse);

    QVariantMap toMap() const;
    bool operator==(const VerseDecoration &) const = default;
};

} // namespace tessarine
