// ovenfrolic for the page: the game on the page's canvas. The browser owns
// the loop (a loop of our own would never give the page its turn): it calls
// one game step per display frame.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <iostream>
#include <memory>

#include "GameLoop.h"
#include "GameSession.h"
#include "Options.h"

namespace {

struct WebRun {
    runner::GameSession session;
    std::unique_ptr<runner::GameLoop> loop;
};

std::unique_ptr<WebRun>& current() {
    static std::unique_ptr<WebRun> run;
    return run;
}

void frame() {
    if (!current() || current()->loop->step()) return;
    emscripten_cancel_main_loop();
    current().reset();
}

// A hidden tab gets no more frames, so the step that would see SDL's "hidden"
// event (and send the game to the background, silencing it) would wait until
// the tab came back: take that step now. SDL's own listener ran first (it was
// registered with the window) and has queued the event.
EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent*, void*) {
    frame();
    return EM_FALSE;
}

}  // namespace

int main(int argc, char** argv) {
    runner::Options options;
    std::string error;
    if (!runner::parseOptions(argc, argv, options, error)) {
        std::cerr << "ovenfrolic: " << error << '\n' << runner::usageText();
        return 2;
    }
    if (!runner::GameSession::checkFirstScene(options, std::cerr)) return 2;
    // Each host line reaches the console as it is printed.
    std::cout << std::unitbuf;

    current() = std::make_unique<WebRun>();
    runner::GameSession::Setup setup = runner::GameSession::fromOptions(options);
    setup.hostOut = &std::cout;
    // Links go to the page's grown-ups' check; the page hears scenes and music.
    setup.webPage = true;
    if (!current()->session.start(setup, error)) {
        std::cerr << "ovenfrolic: " << error << '\n';
        current().reset();
        return 1;
    }
    current()->loop = std::make_unique<runner::GameLoop>(current()->session);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
    // 0 frames a second: the browser's own frame rate (requestAnimationFrame).
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
