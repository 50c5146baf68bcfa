#pragma once
// Random play, as a small child plays: taps, drags, long presses, a second
// finger during a drag, the back key and pauses, at random points or on random
// visible sprites, all from one seed. It drives the director as the headless
// runner does (fixed 1/60 s frames, touch 0) and reads a frame back now and
// then so that drawing runs too. Afterwards it finds the player's way back to
// the title screen.

#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "FrameChecker.h"
#include "engine/Geometry.h"
#include "engine/Observer.h"

namespace play {

enum class EventKind { Tap, Drag, LongPress, StrayFinger, Back, Idle };
inline constexpr int kEventKinds = 6;
const char* kindName(EventKind kind);

// Relative weights of the kinds of event, and how touches are aimed.
struct EventMix {
    std::array<int, kEventKinds> weight{40, 24, 8, 3, 3, 12};
    // Share of touches that start on a random visible sprite (buttons, tools,
    // ingredients) rather than anywhere on the screen.
    float aimAtSprite = 0.75f;
    // Share of touches that would land on yes in an open quit dialogue and
    // are moved elsewhere: rounds then last long enough to reach a scene's
    // later steps, and still end in a quit now and then.
    float spareYes = 0.9f;
};

struct PlayPlan {
    uint32_t seed = 1;
    int events = 500;
    // One event in this many (at random) is followed by a frame drawn and read
    // back; the round's last event always is.
    int drawEvery = 25;
    // Ends the play early once another scene runs (the round's scene has been
    // left, to the menu or onwards).
    bool untilSceneLeft = true;
    EventMix mix{};
};

struct PlayCounts {
    std::array<long, kEventKinds> byKind{};
    std::map<std::string, long> byScene;  // events played while each scene ran
    long frames = 0;
    long framesRead = 0;
    // How rounds ended: the scene that ran after the play ("" when the events
    // ran out in the round's own scene).
    std::map<std::string, long> roundsLeftTo;
    long events() const;
    void add(const PlayCounts& other);
};

class RandomPlayer {
public:
    // Also reseeds the game's random sources (the host's and lrand48) with the
    // plan's seed, so a round replays exactly.
    explicit RandomPlayer(const PlayPlan& plan);

    // Plays the plan's events on the running scene. Returns an empty string,
    // or what went wrong (a frame that could not be read, the game ending
    // outside the title screen) with the event it happened at.
    std::string play();
    const PlayCounts& counts() const { return counts_; }

    // The last events, newest last, for failure messages.
    std::string recentEvents() const;

private:
    EventKind pickKind();
    eng::Vec2 pickPoint();
    eng::Vec2 aimedPoint();
    eng::Vec2 anywhere();
    int between(int lo, int hi);  // inclusive
    float unit();

    void tap();
    void drag();
    void longPress();
    void strayFinger();
    void idle();
    void frames(int n);
    bool readFrame(std::string& error);

    void down(eng::Vec2 p, int finger = 0);
    void move(eng::Vec2 p, int finger = 0);
    void up(eng::Vec2 p, int finger = 0);
    void note(const std::string& what);

    PlayPlan plan_;
    std::mt19937 rng_;
    PlayCounts counts_;
    int index_ = 0;
    std::vector<std::string> recent_;
    // Frames read back are also held to match a fresh draw when kept.
    FrameChecker frameChecker_;
};

// Leads the running scene back to the title screen the way a player can: the
// splash by waiting; activity scenes and the selection by the back key and yes
// in the quit dialogue. Lifts a touch left down first. Returns an empty string
// once MenuScene runs, else where it got stuck.
std::string findWayToMenu();

// Listens, while it lives, for the effects started once MenuScene is made to
// run (at once, if it runs already). The observer set before is kept and told
// too.
class MenuEarshot : public eng::EngineObserver {
public:
    MenuEarshot();
    ~MenuEarshot() override;
    MenuEarshot(const MenuEarshot&) = delete;
    MenuEarshot& operator=(const MenuEarshot&) = delete;

    void onScene(const std::string& name) override;
    void onSound(const std::string& path, bool loop) override;
    void onLog(const std::string& line) override;
    const std::vector<std::string>& heard() const { return heard_; }

private:
    eng::EngineObserver* before_;
    bool listening_;
    std::vector<std::string> heard_;
};

// The effects the title screen makes by itself: a new MenuScene slid in over
// the running scene and played for `frames` frames after the slide.
std::vector<std::string> menuOwnSounds(int frames);

// Plays `n` frames with no input.
void playFrames(int n);

// The running scene's class name ("" for none).
std::string runningScene();

// What a crash or sanitizer report should name: set before each event, printed
// to stderr if the process dies.
void setBreadcrumb(const std::string& text);
void installCrashReporter();

// A seed fixed per name, so that a scene keeps its seed as others are added.
uint32_t seedFor(const std::string& name);

}  // namespace play
