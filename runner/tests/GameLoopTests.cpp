// The host loop's step on a headless session: what the window's events do to
// the game, and how long the host is told to wait.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "GameLoop.h"
#include "GameSession.h"
#include "engine/Director.h"

namespace runner {
namespace {

// Each test gets its own session, but the director is reached through a single instance, so tests
// compare its times and counts with values read at their start.
class GameLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameSession::Setup setup;
        setup.headless = true;
        setup.seed = 1;
        std::string error;
        // A failed assertion here makes the test framework skip the test's body, so no loop runs
        // on a session that did not start.
        ASSERT_TRUE(session_.start(setup, error)) << error;
    }
    static void windowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        SDL_PushEvent(&e);
    }
    GameSession session_;
};

TEST_F(GameLoopTest, HidingPausesTheGameAndQuittingEndsTheLoop) {
    auto& director = eng::Director::getInstance();
    const double interval = director.getAnimationInterval();
    ASSERT_TRUE(GameLoop(session_).step());
    // The loop reads this variable through the lambda, so its time moves only when the test adds
    // to it.
    double now = 0.0;
    GameLoop loop(session_, [&now] { return now; });
    for (int i = 0; i < 3; ++i, now += interval) {
        ASSERT_TRUE(loop.step());
        EXPECT_GE(loop.secondsUntilNextStep(), 0.0);
        EXPECT_LE(loop.secondsUntilNextStep(), interval);
    }
    EXPECT_EQ(loop.steps(), 3u);

    windowEvent(SDL_WINDOWEVENT_HIDDEN);
    const double gameTime = director.getTotalTime();
    ASSERT_TRUE(loop.step());
    EXPECT_FALSE(director.isAnimating());
    EXPECT_EQ(director.getTotalTime(), gameTime) << "no game time passes in the background";
    EXPECT_GT(loop.secondsUntilNextStep(), 0.0) << "the background is not a busy loop";

    windowEvent(SDL_WINDOWEVENT_SHOWN);
    // A full interval passes first, so that the next step is due.
    now += interval;
    ASSERT_TRUE(loop.step());
    EXPECT_TRUE(director.isAnimating());
    EXPECT_GT(director.getTotalTime(), gameTime);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(loop.step());
    // No second quit event is queued, so the loop itself must remember that it is over.
    EXPECT_FALSE(loop.step()) << "over stays over";
    EXPECT_EQ(loop.secondsUntilNextStep(), 0.0);
}

// A display of 120 Hz calls the loop twice as often as the game steps.
TEST_F(GameLoopTest, AFastDisplayStepsAndDrawsTheGameSixtyTimesASecond) {
    auto& director = eng::Director::getInstance();
    double now = 0.0;
    GameLoop loop(session_, [&now] { return now; });
    const double gameTime = director.getTotalTime();
    const unsigned drawn = director.getDrawnFrameCount();
    // The calls span one second, from 0 to 119/120, and every second one is due for a game step,
    // which makes 60.
    for (int frame = 0; frame < 120; ++frame, now += 1.0 / 120.0) {
        ASSERT_TRUE(loop.step());
        EXPECT_LE(loop.secondsUntilNextStep(), 1.0 / 60.0);
    }
    EXPECT_EQ(loop.steps(), 60u);
    // Only an upper bound, as a step need not draw a frame.
    EXPECT_LE(director.getDrawnFrameCount() - drawn, 60u);
    EXPECT_NEAR(director.getTotalTime() - gameTime, 1.0, 1.0 / 60.0);
}

}  // namespace
}  // namespace runner
