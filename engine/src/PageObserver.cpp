/*
 * Passes observer events to the web page as name and value text. Under Emscripten a report goes to
 * a function on Module if the page set one; in other builds the report function is empty.
 */
#include "engine/PageObserver.h"

#include <cstdio>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {

namespace {

#ifdef __EMSCRIPTEN__
EM_JS(void, ovfPageReport, (const char* what, const char* value), {
    if (Module["ovfReport"]) Module["ovfReport"](UTF8ToString(what), UTF8ToString(value));
});

PageObserver::Report pageReport() {
    return [](const std::string& what, const std::string& value) {
        ovfPageReport(what.c_str(), value.c_str());
    };
}
#else
PageObserver::Report pageReport() {
    return {};
}
#endif

}  // namespace

PageObserver::PageObserver() : report_(pageReport()) {}

void PageObserver::onVolume(const std::string& which, float v) {
    char value[32];
    // %g drops trailing zeros, so a volume of 1.0 goes out as 1.
    std::snprintf(value, sizeof value, "%g", double(v));
    send(("volume " + which).c_str(), value);
}

}  // namespace eng
