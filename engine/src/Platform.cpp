#include "engine/Platform.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "SdlRenderer.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Texture.h"

namespace eng {

namespace {

// The usable part of the display, less room for the title bar; false when
// the display does not say.
bool windowRoom(int& w, int& h) {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return false;
    w = usable.w;
    h = usable.h * 9 / 10;
    return true;
}

// Portrait 2:3, as tall as the usable screen allows.
void defaultWindowSize(int& w, int& h) {
    int roomW = 0, roomH = 0;
    if (!windowRoom(roomW, roomH)) {
        w = 640;
        h = 960;
        return;
    }
    h = roomH;
    w = h * 2 / 3;
    if (w > roomW) {
        w = roomW;
        h = w * 3 / 2;
    }
}

SdlRenderer* sdlRenderer() {
    return dynamic_cast<SdlRenderer*>(Director::getInstance().getRenderer());
}

}  // namespace

PictureBox letterbox(int windowWidth, int windowHeight, Size design) {
    if (windowWidth <= 0 || windowHeight <= 0 || design.width <= 0 || design.height <= 0)
        return {0, 0, std::max(windowWidth, 0), std::max(windowHeight, 0)};
    const double scale =
        std::min(double(windowWidth) / design.width, double(windowHeight) / design.height);
    // Rounded, so a window of the design's shape to the pixel is filled whole.
    const int w = std::clamp(int(std::lround(design.width * scale)), 1, windowWidth);
    const int h = std::clamp(int(std::lround(design.height * scale)), 1, windowHeight);
    return {(windowWidth - w) / 2, (windowHeight - h) / 2, w, h};
}

int contentScaleFor(Size drawable, Size window, const PictureBox& picture, Size design,
                    bool has2xSet) {
    if (!has2xSet) return 1;
    constexpr float kDense = 1.5f;
    const bool dense = window.width > 0.f && drawable.width / window.width >= kDense;
    const bool large = design.width > 0.f && float(picture.width) / design.width >= kDense;
    return dense || large ? 2 : 1;
}

void fitWindowSize(int& width, int& height, int roomWidth, int roomHeight) {
    if (width <= 0 || height <= 0 || roomWidth <= 0 || roomHeight <= 0) return;
    if (width <= roomWidth && height <= roomHeight) return;
    const double scale = std::min(double(roomWidth) / width, double(roomHeight) / height);
    width = std::max(1, int(double(width) * scale));
    height = std::max(1, int(double(height) * scale));
}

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

namespace {
bool hasDriver(int (*count)(), const char* (*name)(int), const char* wanted) {
    for (int i = 0; i < count(); ++i)
        if (SDL_strcmp(name(i), wanted) == 0) return true;
    return false;
}
}  // namespace

void Platform::useHeadlessDrivers() {
    if (hasDriver(SDL_GetNumVideoDrivers, SDL_GetVideoDriver, "offscreen"))
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (hasDriver(SDL_GetNumAudioDrivers, SDL_GetAudioDriver, "dummy"))
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
}

std::unique_ptr<Platform> Platform::create(const PlatformConfig& config) {
#if defined(__SANITIZE_ADDRESS__)
    keepGlDriverLoaded();
#endif
    if (config.headless) useHeadlessDrivers();
    // Touch input arrives as finger events; SDL's mouse copies of them would
    // be a second touch, and the mouse's touch copies a second mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("cannot start video: %s", SDL_GetError());
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");

    std::unique_ptr<Platform> p(new Platform());
    p->headless_ = config.headless;
    p->keyboardBackMayEnd_ = config.keyboardBackMayEnd;
    const Size design = Director::getInstance().getWinSize();
    int w = config.windowWidth, h = config.windowHeight;
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (config.headless) {
        w = int(design.width);
        h = int(design.height);
        flags |= SDL_WINDOW_HIDDEN;
    } else {
        int roomW = 0, roomH = 0;
        if (w <= 0 || h <= 0)
            defaultWindowSize(w, h);
        else if (windowRoom(roomW, roomH))
            fitWindowSize(w, h, roomW, roomH);
        if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
        // A high-density screen (a phone's page) gets a drawable in its own
        // pixels; the picture and touches are laid out in those.
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    }
    p->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!p->window_) {
        log("cannot create the window: %s", SDL_GetError());
        return nullptr;  // the destructor shuts video down again
    }
    // Headless frames are read back, so they go through the screen canvas;
    // a window shows them, paced by the display.
    SdlRenderer::Options options;
    options.drawToWindow = !config.headless;
    options.vsync = !config.headless;
    auto renderer = SdlRenderer::create(p->window_, design, options);
    if (!renderer) return nullptr;
    Director::getInstance().setRenderer(std::move(renderer));
    p->layOut();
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
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return {float(w), float(h)};
}

// Mouse points come in window units, which a high-density screen has fewer of
// than drawable pixels.
float Platform::mouseX(int x) const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return w > 0 ? float(x) * windowPixels().width / float(w) : float(x);
}

float Platform::mouseY(int y) const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return h > 0 ? float(y) * windowPixels().height / float(h) : float(y);
}

double Platform::refreshSeconds() const {
    SDL_DisplayMode mode;
    if (window_ && SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
        return 1.0 / double(mode.refresh_rate);
    return 1.0 / 60.0;
}

void Platform::layOut() {
    const Size window = windowPixels();
    Director& director = Director::getInstance();
    picture_ = letterbox(int(window.width), int(window.height), director.getWinSize());
    if (SdlRenderer* r = sdlRenderer()) {
        // Drawing is in the renderer's pixels, which a high-density screen has more of.
        int w = int(window.width), h = int(window.height);
        SDL_GetRendererOutputSize(r->sdl(), &w, &h);
        const PictureBox drawn = letterbox(w, h, director.getWinSize());
        r->setWindowPicture(drawn.x, drawn.y, drawn.width, drawn.height);
    }
    // Touches arrive in picture pixels.
    director.setFrameSize({float(picture_.width), float(picture_.height)});
    // Headless frames are the design's own pixels, from the 1x set.
    int unitsW = 0, unitsH = 0;
    SDL_GetWindowSize(window_, &unitsW, &unitsH);
    contentScale_ = headless_ ? 1
                              : contentScaleFor(window, {float(unitsW), float(unitsH)}, picture_,
                                                director.getWinSize(),
                                                FileUtils::getInstance().hasDenseRoots());
    TextureCache::getInstance().setContentScale(contentScale_);
}

bool Platform::toPicture(float x, float y, bool began, Vec2& out) const {
    const float px = x - float(picture_.x), py = y - float(picture_.y);
    const float w = float(picture_.width), h = float(picture_.height);
    if (began && (px < 0.f || py < 0.f || px >= w || py >= h)) return false;
    out = {std::clamp(px, 0.f, w), std::clamp(py, 0.f, h)};
    return true;
}

void Platform::touchBegan(int id, float x, float y) {
    // A press while this touch is still down: its release was lost.
    touchLost(id);
    Vec2 p;
    if (!toPicture(x, y, true, p)) return;  // on a bar: no touch
    touches_.push_back({id, p});
    Director::getInstance().queueTouchBegan(id, p);
}

void Platform::touchMoved(int id, float x, float y) {
    for (ActiveTouch& t : touches_) {
        if (t.id != id) continue;
        toPicture(x, y, false, t.last);
        Director::getInstance().queueTouchMoved(id, t.last);
        return;
    }
}

void Platform::touchEnded(int id, float x, float y) {
    for (auto it = touches_.begin(); it != touches_.end(); ++it) {
        if (it->id != id) continue;
        Vec2 p = it->last;
        toPicture(x, y, false, p);
        touches_.erase(it);
        Director::getInstance().queueTouchEnded(id, p);
        return;
    }
}

void Platform::touchLost(int id) {
    for (auto it = touches_.begin(); it != touches_.end(); ++it) {
        if (it->id != id) continue;
        const Vec2 p = it->last;
        touches_.erase(it);
        Director::getInstance().queueTouchEnded(id, p);
        return;
    }
}

void Platform::endAllTouches() {
    for (const ActiveTouch& t : touches_) Director::getInstance().queueTouchEnded(t.id, t.last);
    touches_.clear();
    fingers_.clear();
}

int Platform::fingerTouchId(int64_t finger, bool add) {
    for (const auto& [f, id] : fingers_)
        if (f == finger) return id;
    if (!add) return -1;
    // Ids stay positive and away from the mouse's 0.
    const int id = nextFingerId_;
    nextFingerId_ = nextFingerId_ == INT32_MAX ? 1 : nextFingerId_ + 1;
    fingers_.emplace_back(finger, id);
    return id;
}

PlatformEvents Platform::pollEvents() {
    PlatformEvents out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, out);
    return out;
}

void Platform::handle(const SDL_Event& e, PlatformEvents& out) {
    Director& director = Director::getInstance();
    const bool wasAway = minimized_ || hidden_;
    switch (e.type) {
        case SDL_QUIT:
            out.quit = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimized_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimized_ = false;
                    break;
                case SDL_WINDOWEVENT_HIDDEN:
                    hidden_ = true;
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                    hidden_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // The release may go to another window: end the touch here.
                    endAllTouches();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    layOut();
                    out.exposed = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    out.exposed = true;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    out.quit = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                touchBegan(0, mouseX(e.button.x), mouseY(e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // The button is up though its release never came.
            if (!(e.motion.state & SDL_BUTTON_LMASK))
                touchLost(0);
            else
                touchMoved(0, mouseX(e.motion.x), mouseY(e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                touchEnded(0, mouseX(e.button.x), mouseY(e.button.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            const int id = fingerTouchId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            // Finger points are fractions of the window.
            const Size window = windowPixels();
            const float x = e.tfinger.x * window.width, y = e.tfinger.y * window.height;
            if (e.type == SDL_FINGERDOWN) {
                touchBegan(id, x, y);
            } else if (e.type == SDL_FINGERMOTION) {
                touchMoved(id, x, y);
            } else {
                touchEnded(id, x, y);
                std::erase_if(fingers_,
                              [&](const auto& f) { return f.first == e.tfinger.fingerId; });
            }
            break;
        }
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_AC_BACK)
                director.queueBackKey();
            else if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE)
                director.queueBackKey(keyboardBackMayEnd_);
            break;
        default:
            break;
    }
    // Only a change that stands at the end of the poll is reported: hidden
    // and shown again within one poll is no pause.
    const bool away = minimized_ || hidden_;
    if (away != wasAway) {
        bool& undone = away ? out.toForeground : out.toBackground;
        bool& done = away ? out.toBackground : out.toForeground;
        if (undone)
            undone = false;
        else
            done = true;
    }
}

void Platform::drawSurround() {
    SdlRenderer* r = sdlRenderer();
    const Size window = windowPixels();
    if (!r || (picture_.width >= int(window.width) && picture_.height >= int(window.height)))
        return;
    Director& director = Director::getInstance();
    // Under a transition, the scene whose picture shows, and the fade's black.
    const Scene* shown = director.getDrawnScene();
    float black = 0.f;
    if (shown && shown->isTransition())
        shown = static_cast<const Transition*>(shown)->shownScene(black);
    SurroundLook look = shown ? backdrops_.find(*shown, director.getWinSize()) : SurroundLook{};
    const auto a = uint8_t(std::clamp(black, 0.f, 1.f) * 255.f + 0.5f);
    if (a > 0) look.veils.push_back({nullptr, {0, 0, 0, a}, BlendFunc::NORMAL});
    if (look.picture != backdrop_.picture) backdrop_ = backdrops_.load(look.picture);
    r->drawSurround(backdrop_, look.veils);
}

void Platform::present() {
    if (headless_) return;
    drawSurround();
    if (SdlRenderer* r = sdlRenderer()) r->present();
}

}  // namespace eng
