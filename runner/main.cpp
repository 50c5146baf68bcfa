// ovenfrolic: the game in a window, or headless with a script (--headless),
// or the resource checker (--check-resources).
#include <iostream>

#include "DesktopGame.h"
#include "HeadlessGame.h"
#include "Options.h"
#include "ResourceCheck.h"

int main(int argc, char** argv) {
    runner::Options options;
    std::string error;
    if (!runner::parseOptions(argc, argv, options, error)) {
        std::cerr << "ovenfrolic: " << error << '\n' << runner::usageText();
        return 2;
    }
    if (options.help) {
        std::cout << runner::usageText();
        return 0;
    }
    if (!options.checkResourcesDir.empty())
        return runner::checkResources(options.checkResourcesDir);
    return options.headless ? runner::HeadlessGame::run(options)
                            : runner::DesktopGame::run(options);
}
