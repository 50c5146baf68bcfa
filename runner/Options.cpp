/*
 * Turns the program's arguments into an Options value, or into a message saying what is wrong. The
 * parser walks the arguments once and stores each option as it meets it. How options depend on
 * each other is checked only after the walk, so their order on the command line does not matter.
 * Numbers go through one strict helper that takes whole decimal text up to a limit.
 */
#include "Options.h"

#include <charconv>
#include <cstring>

namespace runner {

namespace {

// from_chars takes neither a plus sign nor leading blanks, and the test against end refuses
// trailing text such as "12px". Reading into 64 bits lets 4294967296 be parsed and then refused by
// max. out may be changed even when the result is false.
bool parseUnsigned(const char* text, uint64_t max, uint64_t& out) {
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end && ptr != text && out <= max;
}

}  // namespace

const char* usageText() {
    return "usage: ovenfrolic [--scene NAME] [--seed N] [--open-links] [--size WxH]\n"
           "       ovenfrolic --headless --script FILE [--scene NAME] [--seed N] [--trace FILE]\n"
           "       ovenfrolic --check-resources DIR\n";
}

bool parseOptions(int argc, const char* const* argv, Options& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Steps i past the value, so the loop does not read it as an option. The value is taken as
        // it stands, even when it begins with dashes.
        auto value = [&](const char*& v) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--open-links") {
            out.openLinks = true;
        } else if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--script") {
            if (!value(v)) return false;
            out.scriptPath = v;
        } else if (arg == "--trace") {
            if (!value(v)) return false;
            out.tracePath = v;
        } else if (arg == "--scene") {
            if (!value(v)) return false;
            out.scene = v;
        } else if (arg == "--check-resources") {
            if (!value(v)) return false;
            out.checkResourcesDir = v;
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            uint64_t n = 0;
            if (!parseUnsigned(v, UINT32_MAX, n)) {
                error = std::string("--seed wants a whole number from 0 to 4294967295, not '") + v +
                        "'";
                return false;
            }
            out.seed = static_cast<uint32_t>(n);
        } else if (arg == "--size") {
            if (!value(v)) return false;
            const char* x = std::strchr(v, 'x');
            uint64_t w = 0, h = 0;
            // "1280x720" splits at the first x into "1280" and "720"; "1280x720x2" fails because
            // "720x2" is not a whole number. Zero is refused because a width of 0 in Options means
            // that no size was given.
            if (!x || !parseUnsigned(std::string(v, x).c_str(), 16384, w) ||
                !parseUnsigned(x + 1, 16384, h) || w == 0 || h == 0) {
                error = std::string("--size wants WIDTHxHEIGHT in pixels, not '") + v + "'";
                return false;
            }
            out.windowWidth = int(w);
            out.windowHeight = int(h);
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    // A resource check needs no script, so --headless is accepted without one beside
    // --check-resources.
    if (out.headless && out.scriptPath.empty() && out.checkResourcesDir.empty()) {
        error = "--headless needs --script FILE";
        return false;
    }
    if (!out.headless && !out.scriptPath.empty()) {
        error = "--script needs --headless";
        return false;
    }
    return true;
}

}  // namespace runner
