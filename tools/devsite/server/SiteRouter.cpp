/*
 * Turns a request into a response in three stages. parseSwitches strips the fault and variant
 * prefixes from the path, route picks the document for what is left, and applyFaults then alters
 * the finished response. Variants act inside route, because they change what a document says;
 * faults act afterwards, on whatever came out, error pages included. Every accepted switch name is
 * listed in knownFaults or knownVariants, and one that is not turns the answer into a 404.
 */
#include "SiteRouter.h"

#include "ServiceManifests.h"
#include "SitePages.h"

#include <QRegularExpression>

namespace tessarine::devsite {
namespace {

// These names must match the strings tested in applyFaults. One listed only here is accepted and
// does nothing; one tested only there is reported as unknown.
const QSet<QString> &knownFaults()
{
    static const QSet<QString> kFaults = {u"500"_qs,  u"cut"_qs,       u"badutf8"_qs, u"notjson"_qs,
                                          u"slow"_qs, u"hugelength"_qs, u"oversize"_qs, u"trickle"_qs};
    return kFaults;
}

const QSet<QString> &knownVariants()
{
    // Built once, on first use. Each fault also yields a "backend-fault-" variant, so a fault
    // added to knownFaults needs no second entry here.
    static const QSet<QString> kVariants = [] {
        QSet<QString> names = {u"no-kjv"_qs,      u"bad-entry"_qs,   u"newer"_qs,       u"newer-no-download"_qs,
                               u"bad-version"_qs, u"no-backend"_qs,  u"bad-backend"_qs,
                               u"newer-markup"_qs, u"cut-download"_qs, u"slow-downloads"_qs,
                               u"markup-answers"_qs};
        for (const QString &fault : knownFaults())
            names.insert(QStringLiteral("backend-fault-") + fault);
        return names;
    }();
    return kVariants;
}

// The comparison is case-sensitive, as HTTP methods are: "get" does not count as GET.
bool isMethod(const HttpRequest &request, const char *method)
{
    return request.method == method;
}

bool isRead(const HttpRequest &request)
{
    return isMethod(request, "GET") || isMethod(request, "HEAD");
}

// HTTP requires a 405 response to list the permitted methods in an Allow header.
HttpResponse methodNotAllowed(const QByteArray &allow)
{
    HttpResponse response = HttpResponse::jsonError(405, QStringLiteral("method not allowed; use %1").arg(QString::fromLatin1(allow)));
    response.extraHeaders.append({"Allow", allow});
    return response;
}

} // namespace

SiteRouter::SiteRouter(TranslationCatalogue catalogue, QString assetsDir, QString appVersion)
    : m_catalogue(std::move(catalogue)), m_ai(std::move(assetsDir)), m_appVersion(std::move(appVersion))
{
}

SiteRouter::Switches SiteRouter::parseSwitches(const QString &path)
{
    Switches switches;
    QString rest = path;
    for (;;) {
        const bool fault = rest.startsWith(QLatin1String("/fault/"));
        const bool variant = rest.startsWith(QLatin1String("/variant/"));
        if (!fault && !variant)
            break;
        // 7 and 9 are the lengths of "/fault/" and "/variant/". For "/fault/slow/terms" the name
        // runs from 7 to the slash at 11, giving "slow", and the rest becomes "/terms". Keeping
        // that slash lets the next round recognise another prefix.
        const qsizetype nameStart = fault ? 7 : 9;
        const qsizetype nameEnd = rest.indexOf(u'/', nameStart);
        const QString name = rest.mid(nameStart, nameEnd < 0 ? -1 : nameEnd - nameStart);
        const bool known = fault ? knownFaults().contains(name) : knownVariants().contains(name);
        // Records the prefix with its name, such as "/fault/nosuch", for the 404 page. Parsing
        // goes on, so faults named later still take effect.
        if (!known && switches.unknown.isEmpty())
            switches.unknown = rest.left(nameEnd < 0 ? rest.size() : nameEnd);
        (fault ? switches.faults : switches.variants).insert(name);
        // A path that ends with the switch name, such as "/variant/newer", leads to the index
        // page.
        rest = nameEnd < 0 ? QStringLiteral("/") : rest.mid(nameEnd);
    }
    switches.path = rest;
    return switches;
}

QString SiteRouter::origin(const HttpRequest &request)
{
    // Addresses in documents follow the name the client used for the site;
    // a Host header that is not a plain host and port is not trusted.
    static const QRegularExpression kHost(QStringLiteral(R"(^([A-Za-z0-9.\-]+|\[[0-9A-Fa-f:.]+\])(:[0-9]{1,5})?$)"));
    const QString host = QString::fromLatin1(request.header("Host"));
    // The fallback is the address of the listening socket, which also serves clients that send no
    // Host header.
    return QStringLiteral("http://") + (kHost.match(host).hasMatch() ? host : request.localAuthority);
}

HttpResponse SiteRouter::respond(const HttpRequest &request)
{
    const Switches switches = parseSwitches(request.path);
    HttpResponse response = switches.unknown.isEmpty()
                                ? route(request, switches)
                                : HttpResponse::html(404, SitePages::notFound(switches.unknown));
    // Runs for the 404 of an unknown switch too, so "/fault/slow/fault/nosuch" is a delayed 404.
    applyFaults(response, switches.faults);
    return response;
}

HttpResponse SiteRouter::route(const HttpRequest &request, const Switches &switches)
{
    const QString &path = switches.path;
    const auto has = [&](const char *variant) { return switches.variants.contains(QLatin1String(variant)); };

    if (path == u"/ask") {
        if (!isMethod(request, "POST"))
            return methodNotAllowed("POST");
        return has("markup-answers") ? m_ai.answerWithMarkup(request) : m_ai.answer(request);
    }

    // Existence is settled before the method, so a POST to an unknown path gets 404 and only a
    // POST to a real document gets 405.
    const bool known = path == u"/translations.json" || path == u"/windows_version.json"
                       || path == u"/.well-known/ai.json" || m_catalogue.entryForPath(path)
                       || SitePages::page(path);
    if (!known)
        return HttpResponse::html(404, SitePages::notFound(path));
    if (!isRead(request))
        return methodNotAllowed("GET, HEAD");

    const QString site = origin(request);
    if (path == u"/translations.json") {
        // The first match wins when several variants are given: no-kjv beats bad-entry, and so on
        // down the chain.
        const auto variant = has("no-kjv")      ? TranslationCatalogue::Variant::WithoutKjv
                             : has("bad-entry") ? TranslationCatalogue::Variant::EntryWithoutDownloadUrl
                             : has("cut-download") ? TranslationCatalogue::Variant::CutDownload
                             : has("slow-downloads") ? TranslationCatalogue::Variant::SlowDownloads
                                                   : TranslationCatalogue::Variant::Full;
        return HttpResponse::json(200, m_catalogue.catalogueJson(site, variant));
    }
    if (path == u"/windows_version.json") {
        using Update = ServiceManifests::UpdateVariant;
        const Update variant = has("newer")               ? Update::Newer
                               : has("newer-no-download") ? Update::NewerNoDownload
                               : has("bad-version")       ? Update::BadVersion
                               : has("newer-markup")      ? Update::NewerMarkup
                                                          : Update::Current;
        return HttpResponse::json(200, ServiceManifests::windowsVersionJson(site, m_appVersion, variant));
    }
    if (path == u"/.well-known/ai.json") {
        // A null string makes the manifest leave out its backend key.
        if (has("no-backend"))
            return HttpResponse::json(200, ServiceManifests::aiManifestJson(QString()));
        // The backend of this variant answers with a line of HTML first.
        if (has("markup-answers"))
            return HttpResponse::json(200, ServiceManifests::aiManifestJson(site + QStringLiteral("/variant/markup-answers")));
        if (has("bad-backend"))
            return HttpResponse::json(200, ServiceManifests::aiManifestWithNumericBackend());
        // The 14 characters of "backend-fault-" are cut off, so "backend-fault-cut" names a
        // backend under "/fault/cut". Requests sent there come back through parseSwitches and meet
        // the fault. With several such variants the pick is arbitrary, as a QSet has no fixed
        // order.
        for (const QString &variant : switches.variants) {
            if (variant.startsWith(QLatin1String("backend-fault-")))
                return HttpResponse::json(200, ServiceManifests::aiManifestJson(site + QStringLiteral("/fault/")
                                                                                + variant.mid(14)));
        }
        return HttpResponse::json(200, ServiceManifests::aiManifestJson(site));
    }
    if (const std::optional<TranslationCatalogue::Entry> entry = m_catalogue.entryForPath(path)) {
        Result<QByteArray> bytes = m_catalogue.fileBytes(*entry);
        if (!bytes)
            return HttpResponse::jsonError(500, bytes.message());
        HttpResponse response = HttpResponse::json(200, std::move(bytes).value());
        if (entry->chunked)
            response.framing = HttpResponse::Framing::Chunked;
        return response;
    }
    // The dereference relies on the `known` test: everything else it admits has returned by now. A
    // path added there needs its own branch above this line.
    return HttpResponse::html(200, *SitePages::page(path));
}

// The order matters. The faults that replace the body come first, then the one that inserts bytes,
// then the padding, which has to measure the final body. With 500 and notjson together the status
// stays 500 and the body is the HTML page.
void SiteRouter::applyFaults(HttpResponse &response, const QSet<QString> &faults)
{
    if (faults.contains(u"500"_qs)) {
        // Only these three fields are copied, so extra headers and the framing chosen by route
        // survive.
        const HttpResponse error = HttpResponse::jsonError(500, QStringLiteral("internal server error (fault switch)"));
        response.status = error.status;
        response.contentType = error.contentType;
        response.body = error.body;
    }
    if (faults.contains(u"notjson"_qs)) {
        response.contentType = "text/html; charset=utf-8";
        response.body = SitePages::notJson();
    }
    if (faults.contains(u"badutf8"_qs)) {
        // Inside the first string (or attribute) of the document, so the
        // bytes around it stay well-formed and only the decoding fails:
        // C3 starts a two-byte sequence that 28 does not continue, and FF
        // never occurs in UTF-8.
        const qsizetype quote = response.body.indexOf('"');
        // In {"error":"x"} the first quote is at 0-based position 1, so the bytes go in at 2,
        // inside the key. A body without quotes, such as {}, gets them at the front.
        response.body.insert(quote < 0 ? 0 : quote + 1, "\xC3\x28\xFF");
    }
    // A 100-byte body gets 67108765 blanks, ending one byte past 64 MiB. A body already that large
    // keeps its size and framing.
    if (faults.contains(u"oversize"_qs) && response.body.size() < kOversizeBytes) {
        // Trailing blanks keep a JSON body valid: only its size is wrong.
        // Chunked, so no Content-Length gives the size away up front.
        response.body.append(QByteArray(kOversizeBytes - response.body.size(), ' '));
        response.framing = HttpResponse::Framing::Chunked;
    }
    // From here on only delivery settings change, so these switches combine freely with the
    // content faults above.
    if (faults.contains(u"hugelength"_qs))
        response.announcedLength = kHugeLength;
    if (faults.contains(u"cut"_qs))
        response.cutShort = true;
    if (faults.contains(u"slow"_qs))
        response.delayMs = kSlowDelayMs;
    // A download slow enough to watch its progress.
    if (faults.contains(u"trickle"_qs))
        response.trickleMs = 75;
}

} // namespace tessarine::devsite
