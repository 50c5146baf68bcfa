// ovenfrolic for the page: the game on the page's canvas. The browser owns
// the loop (a loop of our own would never give the page its turn): it calls
// the loop once per display frame, and the loop steps the game at most 60
// times a second. When the game ends, the page hears why and decides: the
// title's back key leaves the page, anything else shows its start screen,
// whose tap starts the game again in this same module.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <iostream>
#include <memory>

#include "GameLoop.h"
#include "GameSession.h"
#include "Options.h"
#include "app/LaterFiles.h"
#include "engine/Director.h"

namespace {

struct WebRun {
    runner::GameSession session;
    std::unique_ptr<runner::GameLoop> loop;
};

std::unique_ptr<WebRun>& current() {
    static std::unique_ptr<WebRun> run;
    return run;
}

runner::Options& options() {
    static runner::Options o;
    return o;
}

EM_JS(void, ovfPageGameEnded, (const char* reason), {
    if (Module["ovfGameEnded"]) Module["ovfGameEnded"](UTF8ToString(reason));
});

// The page loads what comes after the title while the title plays.
EM_JS(int, ovfPageFilesComing, (), { return Module["ovfFilesComing"] ? 1 : 0; });
EM_JS(void, ovfPageWaiting, (int waiting), {
    if (Module["ovfReport"]) Module["ovfReport"]("waiting", waiting ? "files" : "none");
});

void frame() {
    if (!current() || current()->loop->step()) return;
    emscripten_cancel_main_loop();
    const bool byBackKey = eng::Director::getInstance().endedByBackKey();
    current().reset();
    ovfPageGameEnded(byBackKey ? "back" : "other");
}

// A hidden tab gets no more frames, so the step that would see SDL's "hidden"
// event (and send the game to the background, silencing it) would wait until
// the tab came back: take that step now. SDL's own listener ran first (it was
// registered with the window) and has queued the event.
EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent*, void*) {
    frame();
    return EM_FALSE;
}

bool startGame() {
    current() = std::make_unique<WebRun>();
    LaterFiles& later = LaterFiles::getInstance();
    later.reset();
    if (ovfPageFilesComing()) later.expect();
    later.setWaitingListener([](bool waiting) { ovfPageWaiting(waiting ? 1 : 0); });
    runner::GameSession::Setup setup = runner::GameSession::fromOptions(options());
    setup.hostOut = &std::cout;
    // Links go to the page's grown-ups' check; the page hears scenes and music.
    setup.webPage = true;
    std::string error;
    if (!current()->session.start(setup, error)) {
        std::cerr << "ovenfrolic: " << error << '\n';
        current().reset();
        return false;
    }
    current()->loop = std::make_unique<runner::GameLoop>(current()->session);
    // 0 frames a second: the browser's own frame rate (requestAnimationFrame).
    emscripten_set_main_loop(frame, 0, false);
    return true;
}

}  // namespace

extern "C" {

// The browser's back button: the phone's back key, which on the title ends
// the game (and so leaves the page). The keyboard's Escape comes through SDL
// and may not end it.
EMSCRIPTEN_KEEPALIVE void ovf_back_button() {
    if (current()) eng::Director::getInstance().queueBackKey(true);
}

// The start screen's tap after the game ended: the game from its start again.
EMSCRIPTEN_KEEPALIVE void ovf_restart() {
    if (current()) return;
    if (!startGame()) ovfPageGameEnded("other");
}

// Every file the page was still loading is in the file system now.
EMSCRIPTEN_KEEPALIVE void ovf_files_arrived() {
    LaterFiles::getInstance().arrived();
}

}  // extern "C"

int main(int argc, char** argv) {
    std::string error;
    if (!runner::parseOptions(argc, argv, options(), error)) {
        std::cerr << "ovenfrolic: " << error << '\n' << runner::usageText();
        return 2;
    }
    if (!runner::GameSession::checkFirstScene(options(), std::cerr)) return 2;
    // Each host line reaches the console as it is printed.
    std::cout << std::unitbuf;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
    return startGame() ? 0 : 1;
}
