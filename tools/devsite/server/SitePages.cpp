/*
 * Holds the site's fixed HTML pages and wraps each in the same document shell. page looks a path
 * up by exact comparison and gives nullopt for the rest, so a caller can use it both to test
 * whether a page exists and to fetch it. notFound and notJson always produce a page; choosing the
 * status code is left to the caller.
 */
#include "SitePages.h"

namespace tessarine::devsite {
namespace {

// The title is escaped here ("Terms & Conditions" becomes "Terms &amp; Conditions") but the body
// goes in as markup, so callers must escape any outside text they put in it. Both values go
// through one arg call, which replaces in a single pass: a "%1" or "%2" inside the title or body
// is left as it is.
QByteArray document(const QString &title, const QString &body)
{
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                          "<title>%1</title>\n</head>\n<body>\n<h1>%1</h1>\n%2\n</body>\n</html>\n")
        .arg(title.toHtmlEscaped(), body)
        .toUtf8();
}

} // namespace

std::optional<QByteArray> SitePages::page(const QString &path)
{
    // Relative links resolve against the address in use: from "/fault/slow/" the link "terms"
    // leads to "/fault/slow/terms", while a leading slash would drop the switch.
    if (path == u"/")
        return document(QStringLiteral("Tessarine development site"),
                        QStringLiteral("<ul>\n<li><a href=\"translations.json\">Translations catalogue</a></li>\n"
                                       "<li><a href=\"windows_version.json\">Update manifest</a></li>\n"
                                       "<li><a href=\".well-known/ai.json\">AI endpoints</a></li>\n"
                                       "<li><a href=\"devotional\">Devotional</a></li>\n"
                                       "<li><a href=\"terms\">Terms</a>, <a href=\"privacy\">Privacy</a>, "
                                       "<a href=\"contact\">Contact</a>, <a href=\"about\">About</a>, "
                                       "<a href=\"donate\">Donate</a>, <a href=\"download\">Download</a></li>\n</ul>"));
    if (path == u"/terms")
        return document(QStringLiteral("Terms & Conditions"),
                        QStringLiteral("<p>Tessarine is provided as is. Scripture texts are in the public domain.</p>"));
    if (path == u"/privacy")
        return document(QStringLiteral("Privacy Policy"),
                        QStringLiteral("<p>Tessarine keeps your bookmarks, notes and highlights on your device.</p>"));
    if (path == u"/contact")
        return document(QStringLiteral("Contact"),
                        QStringLiteral("<p>Support and feedback: write to the Tessarine team.</p>"));
    if (path == u"/about")
        return document(QStringLiteral("About Tessarine"),
                        QStringLiteral("<p>Tessarine is a desktop Bible-study application.</p>"));
    if (path == u"/donate")
        return document(QStringLiteral("Like the app?"),
                        QStringLiteral("<p>Thank you for supporting Tessarine.</p>"));
    if (path == u"/download")
        return document(QStringLiteral("Download Tessarine"),
                        QStringLiteral("<p>The newest version of Tessarine for Windows and Linux.</p>"));
    if (path == u"/devotional")
        return document(QStringLiteral("Today's devotional"),
                        QStringLiteral("<p id=\"day\">Today</p>\n<p>Rejoice in the Lord always: and again I say, "
                                       "Rejoice. (Philippians 4:4)</p>\n"
                                       "<p><a id=\"previous\" href=\"devotional/yesterday\">Yesterday's devotional</a></p>"));
    // This page lies one level deeper than "/devotional", so its link back needs "../"; plain
    // "devotional" would lead to "/devotional/devotional".
    if (path == u"/devotional/yesterday")
        return document(QStringLiteral("Yesterday's devotional"),
                        QStringLiteral("<p id=\"day\">Yesterday</p>\n<p>This is the day which the LORD hath made; "
                                       "we will rejoice and be glad in it. (Psalms 118:24)</p>\n"
                                       "<p><a id=\"next\" href=\"../devotional\">Today's devotional</a></p>"));
    return std::nullopt;
}

// The path comes from the request and may hold markup characters, and document does not escape its
// body, so it is escaped here.
QByteArray SitePages::notFound(const QString &path)
{
    return document(QStringLiteral("Not found"), QStringLiteral("<p>Nothing is published at <code>%1</code>.</p>")
                                                     .arg(path.toHtmlEscaped()));
}

// The body starts with "<", so a JSON parser fails at the first character.
QByteArray SitePages::notJson()
{
    return document(QStringLiteral("Service temporarily unavailable"),
                    QStringLiteral("<p>This answer is a web page, not the JSON document that was asked for.</p>"));
}

} // namespace tessarine::devsite
