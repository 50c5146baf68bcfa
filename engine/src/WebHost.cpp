/*
 * Passes links on to a check drawn by the page. Both constructors fill opener_ from pageOpener,
 * which calls the page's JavaScript under Emscripten and is empty elsewhere. openLink prints every
 * request, then hands accepted ones to the opener if there is one.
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
EM_JS(void, ovfPageOpenLink, (const char* url), {
    var address = UTF8ToString(url);
    if (Module["ovfOpenLink"]) {
        Module["ovfOpenLink"](address);
    } else {
        console.error("host: the page has no grown-ups check; not opened: " + address);
    }
});

WebHost::PageOpener pageOpener() {
    return [](const std::string& url) { ovfPageOpenLink(url.c_str()); };
}
#else
WebHost::PageOpener pageOpener() {
    // An empty function makes openLink stop after printing.
    return {};
}
#endif

}  // namespace

WebHost::WebHost() : opener_(pageOpener()) {}

WebHost::WebHost(uint32_t seed) : DesktopHost(seed), opener_(pageOpener()) {}

void WebHost::openLink(const std::string& url) {
    // Tested before the opener, so a refused address never reaches the page in any build.
    if (!GrownUpCheck::isHttpsPage(url)) {
        print("link: " + url + " (not an https page; not opened)");
        return;
    }
    if (!opener_) {
        print("link: " + url);
        return;
    }
    print("link: " + url + " (asking a grown-up before a new tab opens)");
    opener_(url);
}

}  // namespace eng
