#pragma once

#include "tessarine/bible/BibleTypes.h"
#include "tessarine/util/Result.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string_view>

namespace tessarine {

// Turns a downloaded translation file into verse rows. The website publishes
// files made by different converters, so four JSON layouts are accepted,
// tried in this order; the first that applies decides:
//
//   1. flat list:   {"verses": [{"book_name", "chapter", "verse", "text"}, ...]}
//   2. nested:      {"books": [{"name", "chapters": [{"chapter", "verses": [{"verse", "text"}]}]}]}
//   3. keyed maps:  {"<book>": {"<chapter>": {"<verse>": "<text>"}}}  (only without a "BIBLE" key)
//   4. XML dump:    {"BIBLE": {"BIBLEBOOK": [{"@attributes": {"bname"},
//                    "CHAPTER": [{"@attributes": {"cnumber"}, "VERS": [{"@attributes": {"vnumber"}, "#text"}]}]}]}}
//
// Layouts 1, 2 and 4 are strict: a required member that is missing or of the
// wrong JSON type fails the whole file. Layout 3 silently skips what does
// not fit (non-object values, non-integer chapter or verse keys, non-string
// verse values), and so does layout 4 for books, chapters and verses that
// lack their "@attributes" or children.
//
// Rows keep file order, including the member order of JSON objects, which
// decides the book order of the installed translation.
class TranslationNormalizer
{
public:
    // The rows of a translation file given as raw bytes (UTF-8 JSON whose top
    // level is an object), in file order; the document's name is left empty.
    // A file of layout 1 or 2 may yield no rows. Errors: invalid UTF-8,
    // invalid JSON, a top level that is not an object, a strict-layout type
    // error naming the offending element, and "Unrecognized JSON structure:
    // no valid verses found" when no layout yields rows. Writes one log line
    // only, for a "BIBLEBOOK" that is neither a list nor an object.
    static Result<TranslationDocument> normalizeTranslationJson(QByteArray json);

    // A decimal integer with an optional sign and surrounding blanks, as
    // chapter and verse keys and XML attributes are written; absent when the
    // text is anything else or does not fit an int.
    static std::optional<int> parseInteger(std::string_view text);
};

} // namespace tessarine
