#include "engine/Platform.h"

#include <SDL.h>
#include <dlfcn.h>

#include "SdlRenderer.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace eng {

namespace {

// Portrait 2:3, as tall as the usable screen allows.
void defaultWindowSize(int& w, int& h) {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) {
        w = 640;
        h = 960;
        return;
    }
    // Leave room for the title bar.
    h = usable.h * 9 / 10;
    w = h * 2 / 3;
    if (w > usable.w) {
        w = usable.w;
        h = w * 3 / 2;
    }
}

SdlRenderer* sdlRenderer() {
    return dynamic_cast<SdlRenderer*>(Director::getInstance().getRenderer());
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
namespace {
// The GL driver's modules are unloaded when video shuts down, and what they
// still hold then reads as leaks of unknown modules, hiding any leak of ours.
// Kept loaded, their allocations stay reachable, so the leak check sees only
// our own. A module this machine lacks is simply skipped.
void keepGlDriverLoaded() {
    static const bool done = [] {
        for (const char* module :
             {"libEGL.so.1", "libEGL_mesa.so.0", "libGL.so.1", "libGLX_mesa.so.0", "libglapi.so.0",
              "libgbm.so.1", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
            dlopen(module, RTLD_LAZY | RTLD_NODELETE);
        }
        return true;
    }();
    (void)done;
}
}  // namespace
#endif

std::unique_ptr<Platform> Platform::create(const PlatformConfig& config) {
#if defined(__SANITIZE_ADDRESS__)
    keepGlDriverLoaded();
#endif
    if (config.headless) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("cannot start video: %s", SDL_GetError());
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");

    std::unique_ptr<Platform> p(new Platform());
    p->headless_ = config.headless;
    const Size design = Director::getInstance().getWinSize();
    int w = config.windowWidth, h = config.windowHeight;
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (config.headless) {
        w = int(design.width);
        h = int(design.height);
        flags |= SDL_WINDOW_HIDDEN;
    } else {
        if (w <= 0 || h <= 0) defaultWindowSize(w, h);
        if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    }
    p->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!p->window_) {
        log("cannot create the window: %s", SDL_GetError());
        return nullptr;  // the destructor shuts video down again
    }
    auto renderer = SdlRenderer::create(p->window_, design);
    if (!renderer) return nullptr;
    Director::getInstance().setRenderer(std::move(renderer));
    Director::getInstance().setFrameSize(p->windowPixels());
    return p;
}

Platform::~Platform() {
    // The renderer belongs to this window; it goes first.
    if (sdlRenderer()) Director::getInstance().setRenderer(nullptr);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Size Platform::windowPixels() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return {float(w), float(h)};
}

double Platform::refreshSeconds() const {
    SDL_DisplayMode mode;
    if (window_ && SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
        return 1.0 / double(mode.refresh_rate);
    return 1.0 / 60.0;
}

PlatformEvents Platform::pollEvents() {
    PlatformEvents out;
    Director& director = Director::getInstance();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                out.quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) out.toBackground = true;
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) out.toForeground = true;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    director.setFrameSize({float(e.window.data1), float(e.window.data2)});
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) out.quit = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                    mouseDown_ = true;
                    director.queueTouchBegan(0, {float(e.button.x), float(e.button.y)});
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_) director.queueTouchMoved(0, {float(e.motion.x), float(e.motion.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    director.queueTouchEnded(0, {float(e.button.x), float(e.button.y)});
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                    e.key.keysym.sym == SDLK_AC_BACK)
                    director.queueBackKey();
                break;
            default:
                break;
        }
    }
    return out;
}

void Platform::present() {
    if (headless_) return;
    if (SdlRenderer* r = sdlRenderer()) r->present();
}

}  // namespace eng
