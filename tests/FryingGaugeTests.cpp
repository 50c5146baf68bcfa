// The frying gauge: the marker's run along the bar on the clock, the take-out
// window it passes through, the burn call at the end of a run left alone, and
// the frying loops that fall silent at a touch inside the window.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KitchenTestPictures.h"
#include "ShellTestSupport.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "kitchen/FryingGauge.h"

namespace {

constexpr const char* kClock = "sounds/clock_running.mp3";
constexpr const char* kFrying = "sounds/Frying Sound.mp3";

// A frying scene's layer: the gauge as the pan scene configures it (hidden
// until frying, a burn call at 8 s) and a count of the burns.
class FryingLayer : public eng::Layer {
public:
    // The layer owns both the gauge and the counter, so the callback's captured this stays good as
    // long as the gauge can call it.
    bool init() override {
        FryingGaugeConfig config;
        config.visibleAtStart = false;
        config.burnSeconds = 8.f;
        config.onBurnt = [this] { ++burns; };
        gauge.build(*this, std::move(config));
        return true;
    }
    FryingGauge gauge;
    int burns = 0;
};

// Keeps sounds and stop-all calls in one list, in order, with a prefix telling loops from single
// sounds. Tests compare the whole list, so an unexpected sound fails them too.
class SoundLog : public eng::EngineObserver {
public:
    void onSound(const std::string& path, bool loop) override {
        events.push_back((loop ? "loop " : "once ") + path);
    }
    void onSoundStopAll() override { events.push_back("stop-all"); }
    std::vector<std::string> events;
};

class FryingGaugeTest : public shelltest::SceneTest {
protected:
    // The picture files have to be there before a scene builds its gauge, so they are added here
    // and not in the tests.
    void SetUp() override {
        SceneTest::SetUp();
        pictures_.add(FryingGauge::kBarPicture, 60, 520);
        pictures_.add(FryingGauge::kFillPicture, 44, 500);
        pictures_.add(FryingGauge::kMarkerPicture, 30, 60);
    }
    FryingLayer& start() {
        auto scene = eng::Scene::withLayer<FryingLayer>("FryingLayer");
        // The pointer is taken before the scene is moved into run(), as the local scene pointer
        // cannot be used afterwards.
        auto* layer = dynamic_cast<FryingLayer*>(scene->getChildren().at(0).get());
        run(std::move(scene));
        frames(1);
        // Set after the first frame, so sounds from starting the scene stay out of the log.
        eng::setObserver(&sounds_);
        return *layer;
    }
    SoundLog sounds_;

private:
    kitchentest::PictureFolder pictures_{"gauge"};
};

struct WindowCase {
    float secondsSinceStart;  // cumulative
    bool inWindow;
    const char* when;
};

TEST_F(FryingGaugeTest, MarkerRunsAlongTheBarAndPassesThroughTheWindowOnTheClock) {
    FryingLayer& layer = start();
    FryingGauge& gauge = layer.gauge;
    // build() leaves both parts hidden because of visibleAtStart. Showing them is separate from
    // startFrying(): the tests below run the gauge without making it visible.
    EXPECT_FALSE(gauge.bar()->isVisible());
    EXPECT_FALSE(gauge.marker()->isVisible());
    gauge.setVisible(true);
    gauge.startFrying();

    // 39.6 points a second from x = 126: the window (347, 446) spans about
    // 5.58 s to 8.08 s.
    const WindowCase cases[] = {
        {0.f, false, "just dropped in"},
        {5.f, false, "browned but too early (x 324)"},
        {5.5f, false, "just short of the window (x 343.8)"},
        {6.f, true, "in the window (x 363.6)"},
        {8.f, true, "still in it at the burn (x 442.8)"},
        {8.5f, false, "past it (x 462.6)"},
        {11.f, false, "at the end of the bar, staying there"},
    };
    // The cases give times since the start, while wait() takes a length, so each round waits for
    // the difference: 5 s, then 0.5 s, then 0.5 s more.
    float elapsed = 0.f;
    for (const WindowCase& c : cases) {
        wait(c.secondsSinceStart - elapsed);
        elapsed = c.secondsSinceStart;
        EXPECT_EQ(gauge.isInWindow(), c.inWindow)
            << c.when << " at x " << gauge.marker()->getPositionX();
    }
    // 126 + 39.6 * 10 = 522, so the run lasts 10 s and the marker has rested at its end for the
    // last second.
    EXPECT_FLOAT_EQ(gauge.marker()->getPositionX(), 522.f);
    EXPECT_FLOAT_EQ(gauge.marker()->getPositionY(), 902.53503f);
    // The burn came at 8 s, with the marker still in the window, and did not stop the run or
    // repeat.
    EXPECT_EQ(layer.burns, 1);
}

TEST_F(FryingGaugeTest, ATouchInsideTheWindowSilencesTheFryingLoopsAndOneOutsideDoesNot) {
    FryingLayer& layer = start();
    FryingGauge& gauge = layer.gauge;
    gauge.startFrying();
    EXPECT_EQ(sounds_.events, (std::vector<std::string>{std::string("loop ") + kClock,
                                                        std::string("loop ") + kFrying}));
    sounds_.events.clear();

    // The three touches come at 5 s, 6 s and 8.5 s, with the marker at x 324, 363.6 and 462.6.
    // Only the middle one lies between 347 and 446.
    wait(5.f);
    EXPECT_FALSE(gauge.touchInWindow()) << "too early";
    wait(1.f);
    EXPECT_TRUE(gauge.touchInWindow());
    wait(2.5f);
    EXPECT_FALSE(gauge.touchInWindow()) << "too late";
    // A single stop-all for three touches. As the list holds nothing else, the burn at 8 s made no
    // sound of its own.
    EXPECT_EQ(sounds_.events, std::vector<std::string>{"stop-all"});
}

TEST_F(FryingGaugeTest, TakenOutInTimeNothingBurnsAndTheMarkerStaysInTheWindow) {
    FryingLayer& layer = start();
    FryingGauge& gauge = layer.gauge;
    gauge.startFrying();
    wait(6.f);
    ASSERT_TRUE(gauge.isInWindow());
    // Stopping both freezes the marker and cancels the burn that was due 2 s later.
    gauge.stop();
    // Read after stop(), so any later movement shows up as a difference.
    const float x = gauge.marker()->getPositionX();
    wait(10.f);
    EXPECT_EQ(layer.burns, 0);
    EXPECT_FLOAT_EQ(gauge.marker()->getPositionX(), x);
    EXPECT_TRUE(gauge.isInWindow()) << "every later touch is still in the window";
}

TEST_F(FryingGaugeTest, AFlipStartsTheSecondSideFromTheStartWithItsOwnBurnClock) {
    FryingLayer& layer = start();
    FryingGauge& gauge = layer.gauge;
    gauge.startFrying();
    wait(6.f);
    gauge.stop();  // flipped
    wait(0.4f);
    // Starting again puts the marker back at 126 at once, without a reset() in between.
    gauge.startFrying();
    EXPECT_FLOAT_EQ(gauge.marker()->getPositionX(), 126.f);

    // Not at 8 s after the first side's start: 8 s after the second's.
    wait(7.9f);
    EXPECT_EQ(layer.burns, 0);
    wait(0.2f);
    EXPECT_EQ(layer.burns, 1);
}

TEST_F(FryingGaugeTest, AfterABurnTheResetGaugeWaitsHiddenAtItsStartForTheNextPatty) {
    FryingLayer& layer = start();
    FryingGauge& gauge = layer.gauge;
    gauge.setVisible(true);
    gauge.startFrying();
    // A second past the burn, with the marker at about x 482 and still moving, so reset() has a
    // run to end.
    wait(9.f);
    ASSERT_EQ(layer.burns, 1);
    gauge.reset();
    gauge.setVisible(false);
    // If reset() had not stopped the run, the marker would have left its start by now.
    wait(3.f);
    EXPECT_FLOAT_EQ(gauge.marker()->getPositionX(), 126.f);
    EXPECT_FALSE(gauge.isInWindow());
    EXPECT_FALSE(gauge.marker()->isVisible());
    EXPECT_FALSE(gauge.bar()->isVisible());

    gauge.setVisible(true);
    gauge.startFrying();
    // The burn callback works again after a burn and a reset, so one gauge serves several patties.
    wait(8.1f);
    EXPECT_EQ(layer.burns, 2);
}

}  // namespace
