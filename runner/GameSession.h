#pragma once
// What the window and the headless runner share: the drawing surface, sound,
// resource folders, the desktop host and the application object, set up in
// that order and torn down in reverse.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Options.h"
#include "app/AppDelegate.h"
#include "engine/DesktopHost.h"
#include "engine/PageObserver.h"
#include "engine/Platform.h"

namespace runner {

class GameSession {
public:
    struct Setup {
        bool headless = false;
        std::optional<uint32_t> seed;  // none: seeded from the system
        bool openLinks = false;        // desktop: open links after the grown-ups' check
        // In the browser page: links go to the page's own check and a new tab.
        bool webPage = false;
        int windowWidth = 0;  // 0: fit the screen's height
        int windowHeight = 0;
        std::string firstScene;           // empty: the splash
        std::ostream* hostOut = nullptr;  // where the host prints its calls
        // Answers the host's random source gives first, queued before the first
        // scene is built (a script's leading `random` lines).
        std::vector<float> firstRandom;
    };

    GameSession() = default;
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // What the command line asks of the session: window or headless, seed,
    // first scene, links, window size. Each host adds where its calls go.
    static Setup fromOptions(const Options& options);
    // False, saying so on `err` with the scenes there are, when the command
    // line names a first scene the game does not have.
    static bool checkFirstScene(const Options& options, std::ostream& err);

    // Opens the surface and launches the game (its first scene runs). False
    // with a message in `error` when there is no renderer.
    bool start(const Setup& setup, std::string& error);

    // The loop calls this once the first frame is on the screen: the sound
    // device opens then (kept off the way to the first frame).
    void firstFrameShown();

    eng::Platform& platform() { return *platform_; }
    eng::DesktopHost& host() { return *host_; }
    AppDelegate& app() { return *app_; }

private:
    static bool isSceneName(const std::string& name);
    // The scene names, comma separated (for messages).
    static std::string sceneList();

    std::unique_ptr<eng::Platform> platform_;
    std::shared_ptr<eng::DesktopHost> host_;
    std::unique_ptr<AppDelegate> app_;
    bool audioOpened_ = false;
    std::unique_ptr<eng::PageObserver> pageObserver_;  // in the browser page only
};

}  // namespace runner
