/*
 * Opens links from a web page, but only through a page function that asks a grown-up first.
 * openLinkFor refuses addresses that are not https pages, then hands the link to the opener chosen
 * at build time. The opener calls into the page's script under Emscripten and is empty elsewhere.
 */
#include "engine/WebHost.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/GrownUpCheck.h"

namespace eng {

namespace {

#ifdef __EMSCRIPTEN__
// The page's shell draws the check; without it nothing may open.
EM_JS(void, ovfPageOpenLink, (const char* url, const char* title, const char* message,
                              const char* cancel), {
    var address = UTF8ToString(url);
    if (Module["ovfOpenLink"]) {
        Module["ovfOpenLink"](address, {
            title: UTF8ToString(title),
            message: UTF8ToString(message),
            cancel: UTF8ToString(cancel),
        });
    } else {
        console.error("host: the page has no grown-ups check; not opened: " + address);
    }
});

WebHost::PageOpener pageOpener() {
    return [](const std::string& url, const GrownUpCheck::Purpose& p) {
        // The C strings live only for this call; the script copies them with UTF8ToString before
        // it returns.
        ovfPageOpenLink(url.c_str(), p.title.c_str(), p.message.c_str(), p.cancelLabel.c_str());
    };
}
#else
WebHost::PageOpener pageOpener() {
    return {};
}
#endif

}  // namespace

WebHost::WebHost() : opener_(pageOpener()) {}

WebHost::WebHost(uint32_t seed) : DesktopHost(seed), opener_(pageOpener()) {}

void WebHost::openLinkFor(const std::string& url, const GrownUpCheck::Purpose& purpose) {
    if (!GrownUpCheck::isHttpsPage(url)) {
        print("link: " + url + " (not an https page; not opened)");
        return;
    }
    // Without an opener the link is only printed, so a native build can run this class.
    if (!opener_) {
        print("link: " + url);
        return;
    }
    print("link: " + url + " (asking a grown-up before a new tab opens)");
    opener_(url, purpose);
}

}  // namespace eng
