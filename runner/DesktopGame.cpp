#include "DesktopGame.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>

#include "GameSession.h"
#include "engine/Director.h"

namespace runner {

namespace {

// A long stall (a dragged window, a debugger) must not make the game jump.
constexpr double kLongestStep = 0.1;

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

    auto& director = eng::Director::getInstance();
    const double ticksPerSecond = double(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (!director.hasEnded()) {
        const eng::PlatformEvents events = session.platform().pollEvents();
        if (events.quit) break;
        if (events.minimized) session.app().applicationDidEnterBackground();
        if (events.restored) session.app().applicationWillEnterForeground();

        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt = std::min(double(now - last) / ticksPerSecond, kLongestStep);
        last = now;
        if (director.isAnimating()) {
            director.mainLoop(float(dt));
            session.platform().present();
        }
        // Sleep off the rest of the frame (all of it while in the background).
        const double interval = director.getAnimationInterval();
        const double used = double(SDL_GetPerformanceCounter() - now) / ticksPerSecond;
        if (used < interval) SDL_Delay(Uint32((interval - used) * 1000.0));
    }
    return 0;
}

}  // namespace runner
