#pragma once
// Command line of the `ovenfrolic` program.

#include <cstdint>
#include <optional>
#include <string>

namespace runner {

struct Options {
    bool headless = false;
    std::string scriptPath;  // "-" is standard input
    std::string tracePath;   // empty: standard output
    std::string scene;       // empty: start with the splash
    std::optional<uint32_t> seed;
    std::string checkResourcesDir;
    bool openLinks = false;
    int windowWidth = 0;  // 0: fit the screen's height
    int windowHeight = 0;
    bool help = false;
};

// Fills `out`; on a bad command line returns false with a message in `error`.
bool parseOptions(int argc, const char* const* argv, Options& out, std::string& error);

const char* usageText();

}  // namespace runner
