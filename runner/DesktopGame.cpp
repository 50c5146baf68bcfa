#include "DesktopGame.h"

#include <SDL.h>

#include <cmath>
#include <iostream>

#include "GameLoop.h"
#include "GameSession.h"

namespace runner {

namespace {

// SDL_Delay sleeps whole milliseconds; rounding down keeps frames on time
// (the next step's own wait takes up the rest).
void waitSeconds(double seconds) {
    const auto ms = Uint32(std::floor(seconds * 1000.0));
    if (ms > 0) SDL_Delay(ms);
}

}  // namespace

int DesktopGame::run(const Options& options) {
    if (!options.scene.empty() && !GameSession::isSceneName(options.scene)) {
        std::cerr << "ovenfrolic: unknown scene '" << options.scene
                  << "'; the scenes are: " << GameSession::sceneList() << '\n';
        return 2;
    }
    // The host's lines show up at once, also when standard output is a file.
    std::cout << std::unitbuf;

    GameSession session;
    GameSession::Setup setup;
    setup.seed = options.seed;
    setup.openLinks = options.openLinks;
    setup.windowWidth = options.windowWidth;
    setup.windowHeight = options.windowHeight;
    setup.firstScene = options.scene;
    setup.hostOut = &std::cout;
    std::string error;
    if (!session.start(setup, error)) {
        std::cerr << "ovenfrolic: " << error << '\n';
        return 1;
    }

    GameLoop loop(session);
    while (loop.step()) waitSeconds(loop.secondsUntilNextStep());
    return 0;
}

}  // namespace runner
