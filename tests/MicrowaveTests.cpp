// The microwave's parts the pizza oven does not use, on a dish carried under
// the finger with no hooks but the completion: the oven's own steps from the
// door closing to the bell, and a baked dish that stays held over the oven.

#include <gtest/gtest.h>

#include <cmath>

#include "KitchenTestKit.h"
#include "PizzaSceneTestKit.h"
#include "engine/Scene.h"
#include "kitchen/Microwave.h"

using namespace pizzatest;

namespace {

// Puts a microwave and its scene frame on a test layer and works them with drags, taps and waits.
// A dish goes from home to the oven, bakes for a fixed time, and is taken out through the door
// back to home, where the takenOut hook counts a completion. Each touch that begins or ends goes
// to the frame first and then to the oven, while moves go to the oven alone.
constexpr Vec2 kHome{320.f, 288.f};
constexpr Vec2 kOvenPoint{320.f, 629.5773f};
constexpr Vec2 kInOven{288.f, 603.f};
// Serves both tests: the hand points here when the bell rings, and a tap here opens the door on
// the baked dish.
constexpr Vec2 kDoorHint{450.f, 650.f};

class OvenLayer : public eng::Layer {
public:
    int completions = 0;

    bool init() override {
        if (!eng::Layer::init()) return false;
        frame.addBanner(*this);
        Microwave::Config config{
            .oven = {.picture = "pizzacookingscene/microwave oven_main.png",
                     .position = kOvenPoint,
                     .z = 1},
            .closedDoor = {.picture = "pizzacookingscene/microwave_door_closed.png",
                           .position = {210.f, 142.8169f},
                           .z = 3},
            .openDoor = {.picture = "pizzacookingscene/microwave_door_open.png",
                         .position = {218.f, -30.422577f},
                         .visible = false},
            .light = {.picture = "pizzacookingscene/microwavelight.png",
                      .position = {279.f, 610.1409f},
                      .z = 2},
            .dish = {.picture = "pizzacookingscene/pizza_tray.png", .z = 1},
            .steam = {.position = {195.f, 150.f}},
            .homePoint = kHome,
            .scaleAtOven = 0.75f,
            .inOvenPosition = kInOven,
            .staysHeldOverOven = true,
        };
        // Runs when the dish is back home, not at the bell. It brings the steam back and lets the
        // frame celebrate, which the second test sees as active steam and a visible next button.
        config.takenOut = [this] {
            ++completions;
            oven.showSteam();
            frame.celebrateCompletion();
        };
        oven.build(*this, frame, std::move(config));
        ActivitySceneFrameConfig frameConfig;
        // The oven writes its needs into the frame's config, so this has to come before
        // frame.build reads it.
        oven.configureFrame(frameConfig);
        frame.build(*this, frameConfig);
        return true;
    }
    void onTouchBegan(const eng::Touch& t) override {
        frame.touchBegan(t.getLocation());
        oven.touchBegan(t.getLocation());
    }
    void onTouchMoved(const eng::Touch& t) override { oven.touchMoved(t.getLocation()); }
    void onTouchEnded(const eng::Touch& t) override {
        frame.touchEnded(t.getLocation());
        oven.touchEnded();
    }

    ActivitySceneFrame frame;
    Microwave oven;
};

// Compares each axis by itself, so the allowed area is a square: with d = 0.01 an offset of (0.01,
// 0.01) passes although it is about 0.014 away.
bool within(Vec2 a, Vec2 b, float d) {
    return std::fabs(a.x - b.x) <= d && std::fabs(a.y - b.y) <= d;
}

class MicrowaveTest : public PizzaTest {
protected:
    OvenLayer& startOven() {
        // Nothing has to be set before init, so the setup step is empty. The director owns the
        // layer through its scene; layer_ only points at it.
        layer_ = &kitchentest::runTestLayer<OvenLayer>([](OvenLayer&) {});
        frames(1);
        return *layer_;
    }
    Microwave& oven() { return layer_->oven; }

    OvenLayer* layer_ = nullptr;
};

TEST_F(MicrowaveTest, WithoutHooksTheOvenRunsItsOwnStepsFromTheDoorToTheBell) {
    startOven();
    eng::Sprite& dish = oven().dish();
    // Under the finger, full size and a little more at home, 0.75 at the oven.
    down(kHome);
    moveTo(kHome + Vec2{0.f, 1.f});
    EXPECT_EQ(dish.getPosition(), (kHome + Vec2{0.f, 1.f}));
    // The scale goes from 1.05 at home to 0.75 at the oven, 341.6 points higher. That is about
    // 0.0009 a point on average, so 0.002 covers the one point moved.
    EXPECT_NEAR(dish.getScale(), 1.05f, 0.002f);
    EXPECT_TRUE(oven().openDoor().isVisible());

    moveTo(kOvenPoint);
    // Reaching the oven takes the dish out of the finger's control before the finger lifts.
    EXPECT_FALSE(oven().isDishMovable());
    up(kOvenPoint);
    wait(0.5f);
    EXPECT_TRUE(within(dish.getPosition(), kInOven, 0.01f));
    EXPECT_TRUE(oven().closedDoor().isVisible());
    EXPECT_EQ(events_.count("sound", "sounds/microwave_door_close.mp3"), 1);
    wait(0.5f);
    EXPECT_EQ(events_.count("sound", "sounds/microwave_in progress_sound.mp3"), 1);
    EXPECT_TRUE(oven().steam().isActive());
    EXPECT_GT(oven().light().getNumberOfRunningActions(), 0);

    // Brings the time since the release to 5.9 seconds, and the next wait to 6.1, so the bell is
    // pinned to about six seconds.
    wait(4.9f);
    EXPECT_FALSE(oven().isBaked());
    wait(0.2f);
    EXPECT_TRUE(oven().isBaked());
    EXPECT_TRUE(oven().isDishMovable());
    EXPECT_EQ(events_.count("sound", "sounds/microwave_completion bell.mp3"), 1);
    EXPECT_FALSE(layer_->frame.progressBar()->isVisible());
    EXPECT_TRUE(within(layer_->frame.hand()->getPosition(), kDoorHint, 0.01f));
    EXPECT_EQ(layer_->completions, 0);
}

TEST_F(MicrowaveTest, ABakedDishLetGoOverTheOvenStaysHeldAndFollowsTheNextDrag) {
    OvenLayer& layer = startOven();
    down(kHome);
    moveTo(kOvenPoint);
    up(kOvenPoint);
    wait(6.1f);
    ASSERT_TRUE(oven().isBaked());
    tap(kDoorHint);
    ASSERT_TRUE(oven().openDoor().isVisible());

    eng::Sprite& dish = oven().dish();
    down(dish.getPosition());
    EXPECT_FALSE(oven().steam().isVisible());
    moveTo(kOvenPoint + Vec2{5.f, 0.f});
    up(kOvenPoint + Vec2{5.f, 0.f});
    // Tag 1 marks a held dish, and here it outlasts the release because staysHeldOverOven is set.
    // That is why the next drag can move the dish without touching it first.
    EXPECT_EQ(dish.getTag(), 1);
    EXPECT_TRUE(oven().steam().isVisible());
    EXPECT_EQ(layer.completions, 0);

    // A drag that starts away from the dish pulls it along, out to home.
    down({600.f, 300.f});
    moveTo({330.f, 400.f});
    // The dish jumps to the finger's point exactly and keeps no offset from where the drag began.
    EXPECT_EQ(dish.getPosition(), (Vec2{330.f, 400.f}));
    moveTo(kHome);
    EXPECT_FALSE(oven().isDishMovable());
    up(kHome);
    // The completion comes after the dish has settled at home, so it is checked after a short wait
    // and not right at the release.
    wait(0.55f);
    EXPECT_EQ(layer.completions, 1);
    EXPECT_EQ(dish.getPosition(), kHome);
    EXPECT_FLOAT_EQ(dish.getScale(), 1.f);
    EXPECT_TRUE(oven().steam().isActive());
    EXPECT_TRUE(layer.frame.nextButton()->isVisible());
}

}  // namespace
