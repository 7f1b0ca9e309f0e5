// The update check against the development site's version manifests.
#include "DevSite.h"
#include "TestSupport.h"

#include "tessarine/update/UpdateService.h"
#include "tessarine/util/AppSettings.h"
#include "tessarine/util/Log.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTcpServer>

#include <memory>
#include <mutex>

using namespace tessarine;
using tessarine::testing::DevSite;
using tessarine::testing::waitUntil;

namespace {

// The user sees this one sentence for every row of the failure table; what actually went wrong is
// told apart only in the log line.
const QString kCheckFailedText =
    QStringLiteral("Could not check for updates. Please ensure you are connected to the internet.");

// One updateAvailable signal. check() fills it by position as {v, r, u}, so the fields have to
// stay in the order of the signal's arguments: all three are strings, and a swap would still
// compile.
struct Offer
{
    QString version;
    QString running;
    QString downloadUrl;
};

// Filled by position from the notice signal; title and message are both strings, so their order
// matters here as well.
struct Notice
{
    QString title;
    QString message;
    bool isError;
};

// Everything one service said while a check ran.
struct Said
{
    QList<Offer> offers;
    QList<Notice> notices;
    QStringList log;
};

// Shares one DevSite between its tests and turns a whole check into a value: check() returns the
// signals and log lines of one run, and the test compares them afterwards. The checking flag
// belongs to the process, so a test must leave no check running, or the next one could not start
// its own.
class UpdateServiceTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_site = new DevSite(); }
    static void TearDownTestSuite()
    {
        delete s_site;
        s_site = nullptr;
    }
    // A fatal failure here makes GoogleTest skip the test body, so no test sends its requests to a
    // site that is not listening.
    void SetUp() override { ASSERT_TRUE(s_site->isRunning()) << "the development site did not start"; }

    // Runs one check of a service on siteBase to its end.
    static Said check(UpdateService &service, bool silent)
    {
        Said said;
        // Guards said.log, so that a line may also arrive from a thread other than the one running
        // the test.
        std::mutex mutex;
        setLogSink([&](const QString &line) {
            std::lock_guard lock(mutex);
            said.log.append(line);
        });
        // The connections are tied to this object and end with it when check() returns. The
        // service may live on in the caller, and its later signals must not reach lambdas that
        // refer to the local said.
        QObject context;
        QObject::connect(&service, &UpdateService::updateAvailable, &context,
                         [&](const QString &v, const QString &r, const QString &u) { said.offers.append({v, r, u}); });
        QObject::connect(&service, &UpdateService::notice, &context,
                         [&](const QString &t, const QString &m, bool e) { said.notices.append({t, m, e}); });
        service.checkForUpdate(silent);
        // The flag is expected straight after the call, even for an address refused by its scheme
        // such as the ftp row below, so the outcome has to come later, during the wait.
        EXPECT_TRUE(UpdateService::isChecking());
        EXPECT_TRUE(waitUntil([] { return !UpdateService::isChecking(); }, 15000));
        // The sink holds said and mutex by reference and has to go before they do.
        setLogSink({});
        return said;
    }

    static Said check(const QString &siteBase, bool silent)
    {
        UpdateService service(siteBase);
        return check(service, silent);
    }

    // The version the site publishes as "newer": one patch above ours.
    static QString nextPatch()
    {
        // Works on numbers, with a missing or unreadable part taken as 0: 1.4.2 gives 1.4.3, and a
        // bare 1.4 gives 1.4.1.
        const QStringList parts = AppSettings::appVersion().split(u'.');
        return QStringLiteral("%1.%2.%3").arg(parts.value(0).toInt()).arg(parts.value(1).toInt()).arg(
            parts.value(2).toInt() + 1);
    }

    static DevSite *s_site;
};

DevSite *UpdateServiceTest::s_site = nullptr;

TEST_F(UpdateServiceTest, SameVersionIsReportedOnlyWhenAsked)
{
    const QString running = AppSettings::appVersion();
    // The site root leads to no offer for the running version. The answer comes as a notice when
    // it was asked for and is left out when the check is silent.
    const Said reporting = check(s_site->baseUrl(), false);
    EXPECT_TRUE(reporting.offers.isEmpty());
    ASSERT_EQ(reporting.notices.size(), 1);
    EXPECT_EQ(reporting.notices[0].title, QStringLiteral("Up to Date"));
    EXPECT_EQ(reporting.notices[0].message, QStringLiteral("You are running the latest version (%1)").arg(running));
    EXPECT_FALSE(reporting.notices[0].isError);

    const Said silent = check(s_site->baseUrl(), true);
    EXPECT_TRUE(silent.offers.isEmpty());
    EXPECT_TRUE(silent.notices.isEmpty());
}

TEST_F(UpdateServiceTest, NewerVersionIsOfferedInBothForms)
{
    const QString running = AppSettings::appVersion();
    // Silence holds back notices, not offers: both rounds get the same single offer, and no notice
    // goes with it.
    for (bool silent : {true, false}) {
        const Said said = check(s_site->url(QStringLiteral("/variant/newer")), silent);
        ASSERT_EQ(said.offers.size(), 1) << "silent " << silent;
        EXPECT_EQ(said.offers[0].version, nextPatch());
        EXPECT_EQ(said.offers[0].running, running);
        EXPECT_EQ(said.offers[0].downloadUrl, s_site->url(QStringLiteral("/download")));
        EXPECT_TRUE(said.notices.isEmpty());
    }
    // The new version is the first argument and the running one the second.
    EXPECT_EQ(UpdateService::updateMessage(QStringLiteral("1.5.0"), QStringLiteral("1.4.2")),
              QStringLiteral("Version 1.5.0 is available. You are on 1.4.2"));
}

TEST_F(UpdateServiceTest, RunningAheadOfTheManifestIsUpToDate)
{
    UpdateService service(s_site->url(QStringLiteral("/variant/newer")));
    // Replaces the running version for this service. The manifest is one patch above the real one,
    // so 99.0.0 is ahead of it; a test for mere difference would offer a downgrade here. The
    // notice names the replaced version too.
    service.setVersionSource([] { return QStringLiteral("99.0.0"); });
    const Said said = check(service, false);
    EXPECT_TRUE(said.offers.isEmpty());
    ASSERT_EQ(said.notices.size(), 1);
    EXPECT_EQ(said.notices[0].message, QStringLiteral("You are running the latest version (99.0.0)"));
}

TEST_F(UpdateServiceTest, ManifestWithoutDownloadAddressStillOffersAndOpensNothing)
{
    UpdateService service(s_site->url(QStringLiteral("/variant/newer-no-download")));
    int opened = 0;
    // Counts the calls and reports success, so the false from openDownload below can only mean
    // that the address was turned down before the opener was reached.
    service.setUrlOpener([&](const QUrl &) { return ++opened > 0; });
    const Said said = check(service, true);
    ASSERT_EQ(said.offers.size(), 1);
    EXPECT_EQ(said.offers[0].downloadUrl, QString());
    EXPECT_FALSE(service.openDownload(said.offers[0].downloadUrl));
    EXPECT_EQ(opened, 0);
}

TEST_F(UpdateServiceTest, FailuresAreReportedOnlyWhenAsked)
{
    // Listening without a port number gets a free one from the system; closing the server then
    // leaves an address where nothing listens.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const QString deadSite = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    probe.close();

    // A failing site address and a piece of the log line it must cause. A row with a null QString
    // asks for no particular wording: contains() finds an empty text in any line, so just the
    // prefix is checked.
    struct Case
    {
        QString base;
        QString logged;
    };
    const Case cases[] = {
        {s_site->url(QStringLiteral("/variant/bad-version")), QStringLiteral("\"version\" is missing or not text")},
        {s_site->url(QStringLiteral("/fault/notjson")), QStringLiteral("not JSON")},
        {s_site->url(QStringLiteral("/fault/badutf8")), QString()},
        // The status is not looked at: the error page's body has no version.
        {s_site->url(QStringLiteral("/fault/500")), QStringLiteral("\"version\" is missing")},
        {s_site->url(QStringLiteral("/fault/cut")), QString()},
        {s_site->url(QStringLiteral("/fault/hugelength")), QStringLiteral("larger than 1 MiB")},
        {s_site->url(QStringLiteral("/fault/oversize")), QStringLiteral("larger than 1 MiB")},
        {deadSite, QString()},
        {QStringLiteral("ftp://127.0.0.1"), QStringLiteral("not an http or https address")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.base.toStdString());
        const Said reporting = check(c.base, false);
        EXPECT_TRUE(reporting.offers.isEmpty());
        ASSERT_EQ(reporting.notices.size(), 1);
        EXPECT_EQ(reporting.notices[0].title, QStringLiteral("Check Failed"));
        EXPECT_EQ(reporting.notices[0].message, kCheckFailedText);
        EXPECT_TRUE(reporting.notices[0].isError);
        // One failure gives one log line, no more; the ASSERT also guards the index below.
        ASSERT_EQ(reporting.log.size(), 1);
        EXPECT_TRUE(reporting.log[0].startsWith(QStringLiteral("Update check failed: "))) << reporting.log[0].toStdString();
        EXPECT_TRUE(reporting.log[0].contains(c.logged)) << reporting.log[0].toStdString();

        // A silent check of the same address leaves no trace of the failure, not even in the log.
        const Said silent = check(c.base, true);
        EXPECT_TRUE(silent.offers.isEmpty());
        EXPECT_TRUE(silent.notices.isEmpty());
        EXPECT_TRUE(silent.log.isEmpty());
    }
}

TEST_F(UpdateServiceTest, StalledManifestFails)
{
    UpdateService service(s_site->url(QStringLiteral("/fault/slow")));
    // Far below the 15000 that check() waits, so the failure comes from the service giving up by
    // itself and not from the wait running out.
    service.setTransferTimeout(std::chrono::milliseconds(300));
    const Said said = check(service, false);
    ASSERT_EQ(said.notices.size(), 1);
    EXPECT_EQ(said.notices[0].title, QStringLiteral("Check Failed"));
}

TEST_F(UpdateServiceTest, OneCheckAtATimeInTheWholeProcess)
{
    // The slow manifest keeps the first check running while the others are asked for.
    UpdateService first(s_site->url(QStringLiteral("/fault/slow/variant/newer")));
    UpdateService second(s_site->url(QStringLiteral("/variant/newer")));
    int offers = 0;
    int notices = 0;
    // Both services count into the same two numbers, so an answer from either of them is noticed.
    for (UpdateService *s : {&first, &second}) {
        QObject::connect(s, &UpdateService::updateAvailable, s, [&] { ++offers; });
        QObject::connect(s, &UpdateService::notice, s, [&] { ++notices; });
    }
    first.checkForUpdate(false);
    // This call and the next find the flag taken and are dropped without a word: three requests
    // end in one offer and no notice, although none of them was silent.
    first.checkForUpdate(false);
    second.checkForUpdate(false);
    ASSERT_TRUE(waitUntil([] { return !UpdateService::isChecking(); }, 15000));
    waitUntil([] { return false; }, 200);  // anything dropped would have answered by now
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(notices, 0);
    second.checkForUpdate(false);  // free again
    ASSERT_TRUE(waitUntil([&] { return offers == 2; }, 15000));
}

TEST_F(UpdateServiceTest, DestroyedServiceReleasesTheFlag)
{
    {
        UpdateService service(s_site->url(QStringLiteral("/fault/slow")));
        // The request is still open when the block ends, so the destructor has to give the flag
        // back; left set, it would stop later checks of other services too.
        service.checkForUpdate(true);
        EXPECT_TRUE(UpdateService::isChecking());
    }
    EXPECT_FALSE(UpdateService::isChecking());
    // Gives late events of the destroyed service time to arrive inside this test.
    waitUntil([] { return false; }, 100);
}

TEST(UpdateServiceDownload, OpensOnlyHttpAndHttpsAddresses)
{
    // No check is started here, so the address is not contacted and the test needs no site.
    UpdateService service(QStringLiteral("http://127.0.0.1:1"));
    EXPECT_FALSE(service.openDownload(QStringLiteral("https://example.invalid/download")));  // no opener yet
    QList<QUrl> opened;
    service.setUrlOpener([&](const QUrl &url) {
        opened.append(url);
        return true;
    });
    setLogSink({});
    // Blanks around an address are cut before it is opened: the second one reaches the opener
    // without them.
    for (const char *address : {"https://tessarine.app/download", " http://127.0.0.1:8080/download "})
        EXPECT_TRUE(service.openDownload(QString::fromLatin1(address))) << address;
    // Turned down are blanks alone, other schemes, an address without a scheme and http without a
    // host.
    for (const char *address : {"", "   ", "ftp://tessarine.app/setup.exe", "file:///tmp/setup.exe",
                                "javascript:alert(1)", "tessarine.app/download", "http://"})
        EXPECT_FALSE(service.openDownload(QString::fromLatin1(address))) << address;
    setLogSink(nullptr);
    // Two accepted addresses, two calls: no refused one got as far as the opener.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://tessarine.app/download")));
    EXPECT_EQ(opened[1], QUrl(QStringLiteral("http://127.0.0.1:8080/download")));
}

TEST(UpdateServiceVersions, NewerTable)
{
    struct Case
    {
        const char *remote;
        const char *current;
        bool newer;
    };
    // The rules the rows pin down: parts are compared as numbers, so 1.2.10 beats 1.2.9 although
    // it sorts lower as text; a missing part is 0, so 1.2 equals 1.2.0; a fourth part does not
    // count on either side; "1.2.3+4" is not newer than 1.2.3; and an empty current version is
    // older than 0.0.1.
    const Case cases[] = {
        {"1.2.10", "1.2.9", true}, {"1.3", "1.2.9", true},     {"1.2", "1.2.0", false},
        {"1.2.3.4", "1.2.3", false}, {"1.2.x", "1.2.0", false}, {"1.2.3", "1.2.3", false},
        {"1.2.9", "1.2.10", false}, {"2.0.0", "1.99.99", true}, {"0.1.1", "0.1.0", true},
        {"1.2.3", "1.2.3.9", false}, {"", "0.0.0", false},      {"0.0.1", "", true},
        {"1.10", "1.9.9", true},    {"1.2.3+4", "1.2.3", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UpdateService::isVersionNewer(QString::fromLatin1(c.remote), QString::fromLatin1(c.current)),
                  c.newer)
            << c.remote << " against " << c.current;
}

} // namespace
