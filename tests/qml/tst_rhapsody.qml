// site: /
import QtQuick
import QtTest
import Tessarine

// The devotional tab against the development site: the busy layer until the
// first page is in, the heading and the page together, navigation, reload,
// pages that cannot be loaded, and refused addresses.
Item {
    id: root
    width: 900
    height: 760

    RhapsodyScreen {
        id: screen
        anchors.fill: parent
    }

    Component {
        id: screenComponent
        RhapsodyScreen {
            anchors.fill: parent
        }
    }

    TestCase {
        id: testCase
        name: "Rhapsody"
        when: windowShown
        visible: true

        function part(owner, name) {
            const item = findChild(owner, name)
            verify(item, name + " exists")
            return item
        }

        // Visible in the window, not just flagged visible itself.
        function shown(item) {
            for (let it = item; it; it = it.parent) {
                if (!it.visible || it.opacity === 0)
                    return false
            }
            return true
        }

        function pageTitle(owner) {
            return part(owner, "rhapsodyWebView").title
        }

        // A screen of its own over the whole window, opening address.
        function openScreen(address) {
            const other = createTemporaryObject(screenComponent, root, { address: address })
            verify(other, "screen created")
            return other
        }

        function evaluate(view, script) {
            let result = { done: false, value: undefined }
            view.runJavaScript(script, value => { result.value = value; result.done = true })
            tryVerify(() => result.done, 5000, "script ran: " + script)
            return result.value
        }

        function clickElement(view, id) {
            const box = evaluate(view, "(() => { const r = document.getElementById('" + id + "')"
                                       + ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height] })()")
            verify(box && box[2] > 0, "element " + id + " laid out")
            mouseClick(view, box[0] + box[2] / 2, box[1] + box[3] / 2)
        }

        function test_defaultAddressIsTheSitesDevotional() {
            compare(AppInfo.devotionalUrl, AppInfo.websiteUrl + "/devotional")
            verify(AppInfo.websiteUrl.startsWith("http://127.0.0.1:"), "the development site on loopback")
        }

        function test_busyUntilFirstPageThenHeadingAndPageTogether() {
            // The site waits two seconds before answering, so the state
            // before the first page is in can be seen for certain.
            const slow = openScreen(AppInfo.websiteUrl + "/fault/slow/devotional")
            const view = part(slow, "rhapsodyWebView")
            const overlay = part(slow, "rhapsodyOverlay")
            const heading = part(slow, "rhapsodyHeading")
            verify(slow.isLoading && slow.isInitializing && !slow.hasError, "starts loading")
            tryVerify(() => view.loading, 5000, "the view is loading")
            wait(500)
            verify(slow.isInitializing, "still waiting for the site")
            verify(shown(overlay), "busy layer while the first page loads")
            verify(!shown(heading), "no heading yet")
            verify(!shown(view), "the page is not shown yet")
            verify(!shown(part(slow, "rhapsodyError")), "no error screen")

            tryVerify(() => !slow.isInitializing, 15000, "the first page came in")
            verify(!slow.isLoading && !slow.hasError)
            verify(!shown(overlay), "busy layer gone")
            verify(shown(heading) && shown(view), "heading and page shown together")
            compare(heading.text, "Rhapsody of Realities - Daily Devotional")
            compare(pageTitle(slow), "Today's devotional")
        }

        function test_linksBackForwardAndReload() {
            const view = part(screen, "rhapsodyWebView")
            tryVerify(() => !screen.isInitializing && !screen.isLoading, 20000, "first page loaded")
            verify(!screen.hasError)
            compare(view.url.toString(), AppInfo.devotionalUrl)
            compare(pageTitle(screen), "Today's devotional")
            verify(shown(part(screen, "rhapsodyHeading")))

            // A link inside the page opens in the view. Clicked with the mouse:
            // Chromium leaves out of the back list a page that navigated
            // away without the user's doing, as a script's click() would.
            clickElement(view, "previous")
            tryVerify(() => view.url.toString() === AppInfo.devotionalUrl + "/yesterday" && !screen.isLoading, 10000)
            tryCompare(view, "title", "Yesterday's devotional")

            mouseClick(part(screen, "rhapsodyBack"))
            tryVerify(() => view.url.toString() === AppInfo.devotionalUrl && !screen.isLoading, 10000, "back")
            tryCompare(view, "title", "Today's devotional")
            verify(view.canGoForward)

            mouseClick(part(screen, "rhapsodyForward"))
            tryVerify(() => view.url.toString() === AppInfo.devotionalUrl + "/yesterday" && !screen.isLoading,
                      10000, "forward")
            tryCompare(view, "title", "Yesterday's devotional")
            verify(!view.canGoForward)

            // Reload fetches the current page again: a mark left in the old
            // document is gone and the address stays.
            evaluate(view, "document.body.dataset.mark = 'old'")
            mouseClick(part(screen, "rhapsodyReload"))
            verify(screen.isLoading, "loading as soon as reload is asked")
            verify(shown(part(screen, "rhapsodyOverlay")), "busy layer while reloading")
            tryVerify(() => !screen.isLoading, 10000, "reloaded")
            verify(!screen.hasError)
            compare(view.url.toString(), AppInfo.devotionalUrl + "/yesterday")
            compare(evaluate(view, "document.body.dataset.mark === undefined"), true, "a new document")
            compare(pageTitle(screen), "Yesterday's devotional")

            // A page opening a window gets the address in this view.
            evaluate(view, "window.open('../devotional')")
            tryVerify(() => view.url.toString() === AppInfo.devotionalUrl && !screen.isLoading, 10000,
                      "window.open stays in the view")
            tryCompare(view, "title", "Today's devotional")
            verify(view.canGoBack, "as a navigation of this view")
        }

        // The frame that rounds the view's top corners must be drawn in the
        // page colour of the theme shown, or square corners of another
        // colour show.
        function test_pageColourAndRoundedCornersFollowTheTheme_data() {
            return [
                { tag: "light", mode: 1, page: "#9fa8da" },
                { tag: "dark", mode: 2, page: "#1b1a27" }
            ]
        }
        function test_pageColourAndRoundedCornersFollowTheTheme(data) {
            const before = ThemeController.themeMode
            ThemeController.themeMode = data.mode
            try {
                const view = part(screen, "rhapsodyWebView")
                tryVerify(() => !screen.isInitializing && !screen.isLoading, 20000, "a page is shown")
                const corner = view.mapToItem(root, 0, 0)
                const inside = view.mapToItem(root, view.width / 2, view.height - 4)
                let image = null
                // The view paints its next frame a little after the load.
                tryVerify(() => {
                    image = grabImage(root)
                    return String(image.pixel(inside.x, inside.y)) === "#ffffff"
                }, 5000, "the page's white body is drawn")
                compare(String(image.pixel(4, 4)), data.page, "page colour above the heading")
                compare(String(image.pixel(corner.x + 1, corner.y + 1)), data.page, "top left corner rounded off")
                compare(String(image.pixel(corner.x + view.width - 2, corner.y + 1)), data.page,
                        "top right corner rounded off")
                compare(String(image.pixel(corner.x + 40, corner.y + 1)), "#ffffff", "the page meets the top edge")
            } finally {
                ThemeController.themeMode = before
            }
        }

        // A page that cannot be fetched shows our error screen and Retry,
        // never the engine's own error page.
        function test_failedLoadShowsTheErrorScreen_data() {
            return [
                { tag: "nothing listening", address: "http://127.0.0.1:47/devotional" },
                // Chromium refuses this port before connecting (ERR_UNSAFE_PORT).
                { tag: "refused port", address: "http://127.0.0.1:9/devotional" },
                { tag: "cut connection", address: AppInfo.websiteUrl + "/fault/cut/devotional" },
                // The engine counts an error status as a failed load too.
                { tag: "not found", address: AppInfo.websiteUrl + "/devotional/no-such-day" },
                { tag: "server error", address: AppInfo.websiteUrl + "/fault/500/devotional" }
            ]
        }
        function test_failedLoadShowsTheErrorScreen(data) {
            const other = openScreen(data.address)
            tryVerify(() => !other.isInitializing && !other.isLoading, 15000, "the load ended")
            verify(other.hasError, "the error screen")
            verify(shown(part(other, "rhapsodyError")))
            verify(!shown(part(other, "rhapsodyWebView")), "the engine's error page is not shown")
            // Retry tries again, and fails again while nothing answers.
            mouseClick(part(other, "rhapsodyRetry"))
            tryVerify(() => other.isLoading || !other.hasError, 2000, "Retry starts a load")
            tryVerify(() => !other.isLoading && other.hasError, 15000, "and ends on the error screen again")
        }


        function test_windowOpenedOffHttpIsIgnored() {
            const view = part(screen, "rhapsodyWebView")
            tryVerify(() => !screen.isInitializing && !screen.isLoading, 20000, "a page is shown")
            const shownUrl = view.url.toString()
            const shownTitle = view.title
            evaluate(view, "window.open('about:blank')")
            wait(500)
            compare(view.url.toString(), shownUrl, "still on the site")
            compare(view.title, shownTitle)
            verify(!screen.hasError, "the page just stays")
        }

        function test_refusedAddressShowsErrorScreenAndRetryKeepsIt() {
            const refused = openScreen("file:///etc/passwd")
            const view = part(refused, "rhapsodyWebView")
            const retry = part(refused, "rhapsodyRetry")
            verify(refused.hasError && !refused.isLoading && !refused.isInitializing)
            verify(shown(part(refused, "rhapsodyError")), "error screen")
            verify(shown(retry))
            compare(retry.text, "Retry")
            verify(!shown(part(refused, "rhapsodyOverlay")), "no busy layer")
            verify(!shown(part(refused, "rhapsodyHeading")), "no heading")

            mouseClick(retry)
            verify(refused.hasError && !refused.isLoading, "Retry cannot help a refused address")
            mouseClick(part(refused, "rhapsodyReload"))
            verify(refused.hasError && !refused.isLoading)
            wait(300)
            compare(view.url.toString(), "", "nothing was loaded")
            verify(!view.loading)
            verify(shown(part(refused, "rhapsodyError")))
        }

        function test_offlineBannerSitsAboveThePage() {
            const banner = part(screen, "networkBanner")
            const heading = part(screen, "rhapsodyHeading")
            tryVerify(() => shown(heading), 20000)
            const online = NetworkStatus.online
            verify(online === true || online === false)
            banner.offline = true
            tryVerify(() => banner.height > 20, 2000, "the banner opens")
            verify(shown(banner))
            compare(part(banner, "networkBannerText").text, "No internet connection")
            tryVerify(() => heading.mapToItem(screen, 0, 0).y >= banner.height, 2000, "the page moves below it")
            banner.offline = false
            tryVerify(() => banner.height === 0 && !banner.visible, 2000, "online, it takes no room")
        }

        function test_onlyHttpAndHttpsWithAHostAreOpened_data() {
            return [
                { tag: "local file", address: "file:///etc/passwd", opened: false },
                { tag: "script", address: "javascript:alert(1)", opened: false },
                { tag: "data", address: "data:text/html,<p>x</p>", opened: false },
                { tag: "ftp", address: "ftp://127.0.0.1/devotional", opened: false },
                { tag: "lookalike scheme", address: "httpx://127.0.0.1/devotional", opened: false },
                { tag: "no scheme", address: "//127.0.0.1/devotional", opened: false },
                { tag: "empty", address: "", opened: false },
                { tag: "scheme only", address: "http://", opened: false },
                { tag: "no host", address: "https:///devotional", opened: false },
                { tag: "port only", address: "http://:8080/devotional", opened: false },
                { tag: "user only", address: "http://user@/devotional", opened: false },
                { tag: "bad port", address: "http://127.0.0.1:80x/devotional", opened: false },
                { tag: "space", address: "http://127.0.0.1/de votional", opened: false },
                { tag: "leading space", address: " http://127.0.0.1/devotional", opened: false },
                { tag: "newline", address: "http://127.0.0.1/\ndevotional", opened: false },
                { tag: "http", address: "http://127.0.0.1:8080/devotional", opened: true },
                { tag: "https upper case", address: "HTTPS://Tessarine.app", opened: true },
                { tag: "query and fragment", address: "https://tessarine.app/devotional?day=1#top", opened: true },
                { tag: "ipv6", address: "http://[::1]:8080/", opened: true }
            ]
        }
        function test_onlyHttpAndHttpsWithAHostAreOpened(data) {
            const refusal = screen.refusalOf(data.address)
            compare(refusal === "", data.opened, refusal)
        }
    }
}
