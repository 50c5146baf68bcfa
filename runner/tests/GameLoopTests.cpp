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

// Starts a headless session with a fixed seed before the test body. The ASSERT in SetUp keeps the
// body from running on a session that failed to start.
class GameLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameSession::Setup setup;
        setup.headless = true;
        setup.seed = 1;
        std::string error;
        ASSERT_TRUE(session_.start(setup, error)) << error;
    }
    // Only queues the event; the game notices it at the next step(). SDL copies the event, so the
    // local may go out of scope.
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
    // This throwaway loop takes a first step on the same session. The count belongs to the loop
    // object, so the one below still reports 3.
    ASSERT_TRUE(GameLoop(session_).step());
    GameLoop loop(session_);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(loop.step());
        EXPECT_GE(loop.secondsUntilNextStep(), 0.0);
        EXPECT_LE(loop.secondsUntilNextStep(), interval);
    }
    EXPECT_EQ(loop.steps(), 3u);

    windowEvent(SDL_WINDOWEVENT_HIDDEN);
    // Read after the event is queued but before the step that handles it, so that step must add
    // nothing.
    const double gameTime = director.getTotalTime();
    ASSERT_TRUE(loop.step());
    EXPECT_FALSE(director.isAnimating());
    EXPECT_EQ(director.getTotalTime(), gameTime) << "no game time passes in the background";
    EXPECT_GT(loop.secondsUntilNextStep(), 0.0) << "the background is not a busy loop";

    windowEvent(SDL_WINDOWEVENT_SHOWN);
    ASSERT_TRUE(loop.step());
    EXPECT_TRUE(director.isAnimating());
    EXPECT_GT(director.getTotalTime(), gameTime);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(loop.step());
    // No second quit event is queued, so the loop itself has to remember that it ended.
    EXPECT_FALSE(loop.step()) << "over stays over";
    EXPECT_EQ(loop.secondsUntilNextStep(), 0.0);
}

}  // namespace
}  // namespace runner
