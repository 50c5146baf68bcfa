/*
 * Plays a scene with random input that a seed can repeat, then helps the test get back to the
 * title screen and listen there. play() picks an event kind, and the gesture methods choose
 * points, note the event, queue touches on the director and step frames so that they are
 * delivered. Choices come from rng_ in a fixed order, so adding, dropping or reordering a draw
 * changes what a seed plays. The note goes into a global breadcrumb before the input is sent, so a
 * crash handler can name the event that was being played. The free functions at the end work on
 * the same director and need no player.
 */
#include "RandomPlayer.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "SceneQuery.h"
#include "ScriptRunner.h"
#include "app/SceneRegistry.h"
#include "engine/DesktopHost.h"
#include "engine/Director.h"
#include "engine/HostChannel.h"
#include "engine/Observer.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace play {

namespace {

constexpr float kWidth = 640.f;
constexpr float kHeight = 960.f;
constexpr size_t kRecentKept = 12;
constexpr const char* kYesPicture = "common/quitedialogue/yes_button.png";

// Jitter and fixed offsets can carry a move past the edge; clamping brings it back to the border.
eng::Vec2 onScreen(eng::Vec2 p) {
    return {std::clamp(p.x, 0.f, kWidth), std::clamp(p.y, 0.f, kHeight)};
}

// Goes parent first and walks the live child list, so `fn` must not add or remove children.
void visit(eng::Node& node, const std::function<void(eng::Node&)>& fn) {
    fn(node);
    for (const auto& child : node.getChildren()) visit(*child, fn);
}

// Sprites the player can see and touch now, with their on-screen boxes.
std::vector<eng::Rect> visibleSpriteBoxes() {
    std::vector<eng::Rect> boxes;
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    if (!scene) return boxes;
    visit(*scene, [&](eng::Node& n) {
        auto* sprite = dynamic_cast<eng::Sprite*>(&n);
        if (!sprite || !runner::SceneQuery::isShown(*sprite)) return;
        const eng::Rect box = sprite->worldBoundingBox();
        // Clips the box to the screen so that a point picked inside it can be touched: x from -20
        // to 30 becomes 0 to 30, and a box wholly outside is dropped below.
        const float x0 = std::max(box.getMinX(), 0.f), x1 = std::min(box.getMaxX(), kWidth);
        const float y0 = std::max(box.getMinY(), 0.f), y1 = std::min(box.getMaxY(), kHeight);
        if (!(x1 > x0 && y1 > y0)) return;  // also drops NaN boxes
        boxes.push_back({x0, y0, x1 - x0, y1 - y0});
    });
    return boxes;
}

void step(int n) {
    for (int i = 0; i < n; ++i)
        eng::Director::getInstance().mainLoop(runner::ScriptRunner::kFrameTime);
}

// --- crash reports ----------------------------------------------------------------

char g_breadcrumb[512] = "random play: not started";

// Runs inside signal handlers, so it uses plain write() on a fixed buffer: streams and allocation
// could deadlock or fail after a crash.
void printBreadcrumb() {
    const ssize_t ignored = ::write(2, "\n", 1);
    const ssize_t ignored2 = ::write(2, g_breadcrumb, std::strlen(g_breadcrumb));
    const ssize_t ignored3 = ::write(2, "\n", 1);
    (void)ignored;
    (void)ignored2;
    (void)ignored3;
}

// Restores the default action and raises the signal again, so the process still dies of it and the
// test run sees the crash.
void onFatalSignal(int sig) {
    printBreadcrumb();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

}  // namespace

const char* kindName(EventKind kind) {
    switch (kind) {
        case EventKind::Tap:
            return "tap";
        case EventKind::Drag:
            return "drag";
        case EventKind::LongPress:
            return "long-press";
        case EventKind::StrayFinger:
            return "stray-finger";
        case EventKind::Back:
            return "back";
        case EventKind::Idle:
            return "idle";
    }
    return "?";
}

long PlayCounts::events() const {
    long n = 0;
    for (long k : byKind) n += k;
    return n;
}

// Scenes seen only in `other` start from zero, since the map's operator[] creates them.
void PlayCounts::add(const PlayCounts& other) {
    for (int k = 0; k < kEventKinds; ++k) byKind[size_t(k)] += other.byKind[size_t(k)];
    for (const auto& [scene, n] : other.byScene) byScene[scene] += n;
    frames += other.frames;
    framesRead += other.framesRead;
    for (const auto& [scene, n] : other.roundsLeftTo) roundsLeftTo[scene] += n;
}

// Seeds the player, the desktop host and the drand48 family alike. The last is shared by the whole
// process, so making another player in mid-round would change the numbers the rest of the round
// gets.
RandomPlayer::RandomPlayer(const PlayPlan& plan) : plan_(plan), rng_(plan.seed) {
    if (auto* host = dynamic_cast<eng::DesktopHost*>(&eng::HostChannel::get()))
        host->setSeed(plan.seed);
    srand48(long(plan.seed));
}

// Returns an empty string when the round ran through, otherwise a description of what went wrong.
// Such an early return leaves the round out of roundsLeftTo.
std::string RandomPlayer::play() {
    auto& director = eng::Director::getInstance();
    const std::string startScene = runningScene();
    // The index is a member because note() and readFrame() put it in their messages.
    for (index_ = 0; index_ < plan_.events; ++index_) {
        if (plan_.untilSceneLeft && runningScene() != startScene) break;
        const bool last = index_ + 1 == plan_.events;
        EventKind kind = pickKind();
        const std::string scene = runningScene();
        // The title screen's back key ends the game: nothing is left to play.
        while (kind == EventKind::Back && scene == "MenuScene") kind = pickKind();
        ++counts_.byKind[size_t(kind)];
        ++counts_.byScene[scene];
        switch (kind) {
            case EventKind::Tap:
                tap();
                break;
            case EventKind::Drag:
                drag();
                break;
            case EventKind::LongPress:
                longPress();
                break;
            case EventKind::StrayFinger:
                strayFinger();
                break;
            case EventKind::Back:
                note("back");
                director.queueBackKey();
                // The queued key is acted on in this frame, so the checks after the switch see its
                // effect.
                frames(1);
                break;
            case EventKind::Idle:
                idle();
                break;
        }
        if (director.hasEnded())
            return "the game ended itself in " + runningScene() + " at event " +
                   std::to_string(index_) + "\n" + recentEvents();
        const bool left = runningScene() != startScene;
        // The last event and one that left the scene are always read back. Others are read once in
        // drawEvery on average, and not at all when it is 0 or less. The random draw happens only
        // when the earlier conditions fail.
        if (last || left || (plan_.drawEvery > 0 && between(1, plan_.drawEvery) == 1)) {
            std::string error;
            if (!readFrame(error)) return error + " at event " + std::to_string(index_);
        }
    }
    const std::string now = runningScene();
    // An empty key means the round ended where it began.
    ++counts_.roundsLeftTo[now == startScene ? std::string() : now];
    return {};
}

// Weighted choice: r falls in the range 0 to total - 1 and each weight is taken off until it goes
// negative. With weights 50, 30, 20 and r = 60, the first leaves 10 and the second -20, so kind 1
// is chosen. Negative weights count as zero.
EventKind RandomPlayer::pickKind() {
    int total = 0;
    for (int w : plan_.mix.weight) total += std::max(0, w);
    // With no weight at all there is no range to draw from, so the player just waits.
    if (total <= 0) return EventKind::Idle;
    int r = between(0, total - 1);
    for (int k = 0; k < kEventKinds; ++k) {
        r -= std::max(0, plan_.mix.weight[size_t(k)]);
        if (r < 0) return EventKind(k);
    }
    return EventKind::Idle;
}

// Both ends are included: between(1, 6) takes a remainder of 0 to 5 and adds 1. `hi` must not be
// below `lo`; at lo - 1 the divisor would be zero.
int RandomPlayer::between(int lo, int hi) {
    return lo + int(rng_() % uint32_t(hi - lo + 1));
}

// Of a 32-bit draw, 24 bits are kept, as many as a float holds exactly. The result therefore stays
// below 1, and a chance of 1 in the mix always applies while 0 never does.
float RandomPlayer::unit() {
    return float(rng_() >> 8) / float(1u << 24);
}

// Braces evaluate left to right, so x takes the first draw and y the second; function arguments
// would have no such fixed order.
eng::Vec2 RandomPlayer::anywhere() {
    return {unit() * kWidth, unit() * kHeight};
}

// Pressing yes can end the round early, so a share spareYes of the points that would land on a
// shown yes button is moved elsewhere.
eng::Vec2 RandomPlayer::pickPoint() {
    const eng::Vec2 p = aimedPoint();
    if (unit() >= plan_.mix.spareYes) return p;
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    eng::Sprite* yes = scene ? runner::SceneQuery::pick(*scene, kYesPicture) : nullptr;
    if (!yes || !runner::SceneQuery::isShown(*yes)) return p;
    const eng::Rect box = yes->worldBoundingBox();
    if (!box.containsPoint(p)) return p;
    // The button is small: a few tries find a point beside it.
    for (int i = 0; i < 8; ++i) {
        const eng::Vec2 q = anywhere();
        if (!box.containsPoint(q)) return q;
    }
    // After eight misses the first point stands, so a press on yes remains possible.
    return p;
}

// Each visible sprite is equally likely whatever its size, so small buttons get as many touches as
// a full-screen background.
eng::Vec2 RandomPlayer::aimedPoint() {
    if (unit() >= plan_.mix.aimAtSprite) return anywhere();
    const auto boxes = visibleSpriteBoxes();
    if (boxes.empty()) return anywhere();
    const eng::Rect& box = boxes[size_t(between(0, int(boxes.size()) - 1))];
    return {box.getMinX() + unit() * box.size.width, box.getMinY() + unit() * box.size.height};
}

void RandomPlayer::tap() {
    const eng::Vec2 p = pickPoint();
    note("tap " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    down(p);
    // Holding for at least one frame makes the press and the release arrive in different frames.
    frames(between(1, 6));
    up(p);
    frames(1);
}

// Both ends are picked before the finger goes down, so a drag often runs from one sprite to
// another.
void RandomPlayer::drag() {
    const eng::Vec2 from = pickPoint();
    const eng::Vec2 to = pickPoint();
    const int moves = between(3, 24);
    note("drag " + std::to_string(int(from.x)) + "," + std::to_string(int(from.y)) + " -> " +
         std::to_string(int(to.x)) + "," + std::to_string(int(to.y)) + " in " +
         std::to_string(moves));
    down(from);
    frames(1);
    for (int i = 1; i <= moves; ++i) {
        // Up to 6 units either way on each axis. It applies to the last step too, so the finger
        // may jump slightly when it is lifted exactly at `to`.
        const eng::Vec2 jitter{(unit() - 0.5f) * 12.f, (unit() - 0.5f) * 12.f};
        move(onScreen(from + (to - from) * (float(i) / float(moves)) + jitter));
        // Fast fingers send several moves in one frame.
        if (unit() < 0.8f) frames(1);
    }
    // A rest of 0 frames releases straight after the last move, possibly within the same frame.
    frames(between(0, 20));
    up(to);
    frames(1);
}

void RandomPlayer::longPress() {
    const eng::Vec2 p = pickPoint();
    // At 60 frames a second this is 0.6 to 2 seconds. The shortest hold still gets two small
    // moves, at frames 14 and 29.
    const int held = between(36, 120);
    note("long-press " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + " for " +
         std::to_string(held));
    down(p);
    for (int f = 0; f < held; ++f) {
        // A child's finger is never quite still.
        if (f % 15 == 14)
            move(onScreen(p + eng::Vec2{(unit() - 0.5f) * 6.f, (unit() - 0.5f) * 6.f}));
        frames(1);
    }
    up(p);
    frames(1);
}

// Two fingers overlap, each with its own id, so the scene gets a second touch while the first is
// still held.
void RandomPlayer::strayFinger() {
    const eng::Vec2 first = pickPoint();
    const eng::Vec2 second = pickPoint();
    note("stray-finger " + std::to_string(int(first.x)) + "," + std::to_string(int(first.y)) +
         " + " + std::to_string(int(second.x)) + "," + std::to_string(int(second.y)));
    down(first);
    frames(1);
    down(second, 1);
    frames(1);
    // The second finger moves before the first and in the same frame, so a handler that mixes up
    // the ids would follow the wrong one.
    move(onScreen(second + eng::Vec2{40.f, -30.f}), 1);
    move(onScreen(first + eng::Vec2{20.f, 10.f}));
    frames(1);
    // Sometimes the first finger lifts before the second.
    if (unit() < 0.5f) {
        up(first);
        frames(1);
        up(second, 1);
    } else {
        up(second, 1);
        frames(1);
        up(first);
    }
    frames(1);
}

void RandomPlayer::idle() {
    const int n = between(10, 90);
    note("idle " + std::to_string(n));
    frames(n);
}

// The player's own steps go through here, which keeps the frame count in counts_ complete.
void RandomPlayer::frames(int n) {
    step(n);
    counts_.frames += n;
}

bool RandomPlayer::readFrame(std::string& error) {
    eng::Renderer* renderer = eng::Director::getInstance().getRenderer();
    if (!renderer) {
        error = "no renderer to draw with";
        return false;
    }
    // The checker must come before the draw below: it learns from drawPendingFrame whether the
    // director kept its frame, and an earlier draw would hide that. A mismatch it finds is
    // reported as a test failure and does not stop the round.
    frameChecker_.check("random play seed " + std::to_string(plan_.seed) + " event " +
                        std::to_string(index_) + " in " + runningScene());
    eng::Director::getInstance().drawPendingFrame();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!renderer->readFrame(rgba, w, h) || w != 640 || h != 960 ||
        rgba.size() != size_t(w) * size_t(h) * 4) {
        error = "the frame could not be read back in " + runningScene();
        return false;
    }
    ++counts_.framesRead;
    return true;
}

// Touches are queued only and take effect in a later step; toView converts from scene to view
// coordinates.
void RandomPlayer::down(eng::Vec2 p, int finger) {
    eng::Director::getInstance().queueTouchBegan(finger, runner::ScriptRunner::toView(p));
}

void RandomPlayer::move(eng::Vec2 p, int finger) {
    eng::Director::getInstance().queueTouchMoved(finger, runner::ScriptRunner::toView(p));
}

void RandomPlayer::up(eng::Vec2 p, int finger) {
    eng::Director::getInstance().queueTouchEnded(finger, runner::ScriptRunner::toView(p));
}

// Must be called before the event's input is queued, or a crash would be blamed on the event
// before.
void RandomPlayer::note(const std::string& what) {
    const std::string line = "seed " + std::to_string(plan_.seed) + " event " +
                             std::to_string(index_) + " in " + runningScene() + ": " + what;
    setBreadcrumb("random play died at " + line);
    recent_.push_back(line);
    // Drops the oldest line, so a failure message shows the last twelve events in order.
    if (recent_.size() > kRecentKept) recent_.erase(recent_.begin());
}

std::string RandomPlayer::recentEvents() const {
    std::string text = "last events:";
    for (const auto& l : recent_) text += "\n  " + l;
    return text;
}

// --- the way back -----------------------------------------------------------------

std::string runningScene() {
    eng::Scene* s = eng::Director::getInstance().getRunningScene();
    return s ? s->getName() : std::string();
}

// Returns an empty string once the title screen is reached, otherwise the list of what each
// attempt did. It makes up to four attempts, since one back and yes may lead to another scene that
// needs its own.
std::string findWayToMenu() {
    auto& director = eng::Director::getInstance();
    std::string tried;
    // A touch the random play may have left down would swallow the taps.
    director.queueTouchEnded(0, {0.f, 0.f});
    director.queueTouchEnded(1, {0.f, 0.f});
    // Delivers the releases before the back key is pressed.
    step(1);
    for (int attempt = 0; attempt < 4; ++attempt) {
        // Let transitions and scene changes already under way finish.
        for (int i = 0; i < 180 && director.isInTransition(); ++i) step(1);
        const std::string scene = runningScene();
        if (scene == "MenuScene") return {};
        tried += (tried.empty() ? "" : "; ") + scene + ": ";
        if (scene == "SplashScene") {
            tried += "waited 4 s";
            step(240);
            continue;
        }
        setBreadcrumb("random play died finding the way back from " + scene);
        director.queueBackKey();
        step(40);  // the panel scales in
        eng::Scene* running = director.getRunningScene();
        eng::Sprite* yes = running ? runner::SceneQuery::pick(*running, kYesPicture) : nullptr;
        if (!yes || !runner::SceneQuery::isShown(*yes)) {
            tried += "back showed no yes button";
            // Not final: the next attempt looks at the running scene again and presses back once
            // more.
            step(60);
            continue;
        }
        const eng::Vec2 at = runner::ScriptRunner::toView(yes->worldBoundingBox().center());
        tried += "back, yes";
        director.queueTouchBegan(0, at);
        step(1);
        director.queueTouchEnded(0, at);
        // 90 frames are 1.5 s, enough for that slide to finish.
        step(90);  // the menu slides in over 1 s
    }
    // The fourth attempt has no next round to wait for its transition, so the wait and the test
    // are repeated here.
    for (int i = 0; i < 180 && director.isInTransition(); ++i) step(1);
    if (runningScene() == "MenuScene") return {};
    return "no way back to MenuScene (" + tried + "); now in " + runningScene();
}

// Puts itself in front of the current observer and passes every call on. The destructor puts the
// old one back, so such observers must end in the reverse order of their making. If the title
// screen is already running, listening begins at once.
MenuEarshot::MenuEarshot() : before_(eng::observer()), listening_(runningScene() == "MenuScene") {
    eng::setObserver(this);
}

MenuEarshot::~MenuEarshot() {
    eng::setObserver(before_);
}

void MenuEarshot::onScene(const std::string& name) {
    // Listening is never switched off again; the object is meant to live for one stay on the title
    // screen.
    if (name == "MenuScene") listening_ = true;
    if (before_) before_->onScene(name);
}

void MenuEarshot::onSound(const std::string& path, bool loop) {
    // Repeats are kept, because the test allows each sound only as often as the title screen plays
    // it.
    if (listening_) heard_.push_back(path);
    if (before_) before_->onSound(path, loop);
}

void MenuEarshot::onLog(const std::string& line) {
    if (before_) before_->onLog(line);
}

// The listener is in place before the scene is replaced, so sounds played as the title screen
// enters are caught. The `frames` are counted after the transition has ended.
std::vector<std::string> menuOwnSounds(int frames) {
    auto& director = eng::Director::getInstance();
    MenuEarshot earshot;
    director.replaceScene(eng::Transition::slideInTop(1.f, makeSceneByName("MenuScene")));
    step(1);
    for (int i = 0; i < 180 && director.isInTransition(); ++i) step(1);
    step(frames);
    return earshot.heard();
}

void playFrames(int n) {
    step(n);
}

// --- crash reports ----------------------------------------------------------------

void setBreadcrumb(const std::string& text) {
    // Cuts long text at 511 characters and always terminates it, so the strlen in printBreadcrumb
    // stays inside the buffer.
    std::snprintf(g_breadcrumb, sizeof g_breadcrumb, "%s", text.c_str());
}

void installCrashReporter() {
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) std::signal(sig, onFatalSignal);
#if defined(__SANITIZE_ADDRESS__)
    // A sanitizer report can end the process without raising one of the signals above, so the
    // breadcrumb is also printed from its death callback.
    __sanitizer_set_death_callback(printBreadcrumb);
#endif
}

uint32_t seedFor(const std::string& name) {
    // FNV-1a
    uint32_t h = 2166136261u;
    // Reading bytes as unsigned keeps values above 127 from being sign-extended. The product wraps
    // at 32 bits, so a name gives the same seed on every run and platform.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

}  // namespace play
