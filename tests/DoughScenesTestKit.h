#pragma once
// What the dough making and dough rolling tests share: the scenes' pictures on
// disk in the sizes of the resource manifest (so hit boxes are as in the game),
// a recorder that also notes "stop all effects", and touch moves.

#include <unistd.h>

#include <cmath>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "SelectionTestKit.h"
#include "ShellTestSupport.h"
#include "engine/StepPacer.h"
#include "engine/Texture.h"

namespace doughtest {

inline std::vector<kit::Picture> doughPictures() {
    return {
        // the frame
        {"common/IngameInterface_AdmobBanner.jpg", 640, 100},
        {"selection/back button.png", 100, 100},
        {"common/minigames_bar.png", 60, 520},
        {"common/minigames_bar_fill.png", 44, 500},
        {"common/quitedialogue/dialogue.png", 520, 260},
        {"common/quitedialogue/yes_button.png", 160, 70},
        {"common/quitedialogue/no_button.png", 160, 70},
        // dough making
        {"doughmakingscene/dough making_bowl.png", 474, 500},
        {"doughmakingscene/dough making_bowl_water.png", 390, 400},
        {"doughmakingscene/dough making_bowl_flour.png", 250, 200},
        {"doughmakingscene/dough making_bowl_oil.png", 300, 280},
        {"doughmakingscene/dough making_bowl_sugar.png", 180, 150},
        {"doughmakingscene/dough making_bowl_salt.png", 150, 120},
        {"doughmakingscene/dough making_bowl_Dough Completed.png", 360, 360},
        {"doughmakingscene/dough making_jug big.png", 150, 160},
        {"doughmakingscene/dough making_flour big.png", 130, 160},
        {"doughmakingscene/dough making_cooking oil big.png", 90, 170},
        {"doughmakingscene/dough making_sugar big.png", 120, 135},
        {"doughmakingscene/dough making_salt big.png", 80, 140},
        {"doughmakingscene/tools/dough making_jug small.png", 100, 110},
        {"doughmakingscene/tools/dough making_flour small.png", 100, 110},
        {"doughmakingscene/tools/dough making_cooking out small.png", 100, 110},
        {"doughmakingscene/tools/dough making_sugar small.png", 100, 110},
        {"doughmakingscene/tools/dough making_salt small.png", 100, 110},
        {"doughmakingscene/dough making_cooking spoon.png", 76, 300},
        {"doughmakingscene/particles/saltparticletexture2.png", 16, 16},
        // dough rolling
        {"doughmakingscene/pizzadoughrolling/pizza dough_rolling ping_big.png", 514, 528},
        {"doughmakingscene/pizzadoughrolling/rolling pin.png", 492, 88},
    };
}

// Notes every sound call, "stop all effects" too.
class Recorder : public shelltest::Recorder {
public:
    void onSoundStopAll() override {
        events.push_back({eng::Director::getInstance().getTotalTime(), "sound-stop-all", ""});
    }
};

// The pictures, written once per test suite into a folder of this process.
class PictureSuite {
public:
    static void setUp() {
        savedRoots() = eng::FileUtils::getInstance().searchRoots();
        kit::usePictures(root(), doughPictures());
    }
    static void tearDown() {
        std::filesystem::remove_all(root());
        eng::FileUtils::getInstance().setSearchRoots(savedRoots());
        eng::TextureCache::getInstance().removeAll();
    }
    static void useInTest() {
        eng::FileUtils::getInstance().setSearchRoots({root()});
        eng::TextureCache::getInstance().removeAll();
    }

private:
    static std::string root() {
        return (std::filesystem::temp_directory_path() /
                ("ovf-dough-pictures-" + std::to_string(::getpid())))
            .string();
    }
    static std::vector<std::string>& savedRoots() {
        static std::vector<std::string> roots;
        return roots;
    }
};

class DoughSceneTest : public shelltest::SceneTest {
protected:
    static void SetUpTestSuite() { PictureSuite::setUp(); }
    static void TearDownTestSuite() { PictureSuite::tearDown(); }

    void SetUp() override {
        SceneTest::SetUp();
        eng::setObserver(&recorder);
        PictureSuite::useInTest();
    }

    void move(eng::Vec2 p) {
        eng::Director::getInstance().queueTouchMoved(1, view(p));
        last_ = p;
        frames(1);
    }
    void moveBy(eng::Vec2 d) { move(last_ + d); }
    void press(eng::Vec2 p) {
        last_ = p;
        down(p);
    }
    void release() { up(last_); }
    // Strokes back and forth by `d`, `count` move events in all.
    void strokes(eng::Vec2 d, int count) {
        for (int i = 0; i < count; ++i) moveBy(i % 2 == 0 ? d : -d);
    }

    // The finger following `path` (its place at t seconds from now) for
    // `seconds`, as a phone whose touch screen reports `eventsPerSecond` moves
    // and whose display runs at `displayHz`: each display frame asks the
    // host's pacer whether the game steps, and a step gets the moves that came
    // since the last one. `onStep` runs after each game step.
    void playStroke(const std::function<eng::Vec2(double)>& path, double seconds,
                    int eventsPerSecond, int displayHz,
                    const std::function<void()>& onStep = {}) {
        auto& director = eng::Director::getInstance();
        eng::StepPacer pacer;
        long sent = 0;
        double lastStep = 0.0;
        // Frames come a moment after the events of their instant.
        for (long f = 0; f <= std::lround(seconds * displayHz); ++f) {
            const double t = double(f) / displayHz + 1e-4;
            while (double(sent + 1) / eventsPerSecond <= t) {
                ++sent;
                last_ = path(double(sent) / eventsPerSecond);
                director.queueTouchMoved(1, view(last_));
            }
            if (!pacer.stepNow(t)) continue;
            if (f > 0) director.mainLoop(float(t - lastStep));
            lastStep = t;
            if (onStep) onStep();
        }
    }
    // Back and forth along x from `from`, `speed` points a second, turning
    // every `leg` points.
    static std::function<eng::Vec2(double)> backAndForth(eng::Vec2 from, float speed, float leg) {
        return [=](double t) {
            const double travelled = std::fmod(t * speed, 2.0 * leg);
            const double x = travelled < leg ? travelled : 2.0 * leg - travelled;
            return eng::Vec2{from.x + float(x), from.y};
        };
    }
    // The rates a stroke is played at: touch events a second, display Hz.
    struct Rates {
        int eventsPerSecond;
        int displayHz;
    };
    static constexpr Rates kRates[] = {{60, 60}, {120, 60}, {240, 60},
                                       {60, 120}, {120, 120}, {240, 120}};

    Recorder recorder;
    eng::Vec2 last_;
};

}  // namespace doughtest
