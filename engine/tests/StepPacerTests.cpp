// The game's steps on displays of every rate: never more than 60 a second,
// every frame of a display at 60 Hz or slower, no burst after a stall.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/StepPacer.h"

namespace eng {
namespace {

struct DisplayCase {
    const char* what;
    double hz;
    double jitter;  // each frame this much early or late, alternately (s)
    int stepsIn10s;
    int longestGapFrames;  // frames between two steps, at most
};

TEST(StepPacerTest, EachDisplayStepsTheGameAtMostSixtyTimesASecond) {
    const DisplayCase cases[] = {
        {"60 Hz", 60, 0, 600, 1},
        {"60 Hz with 2 ms of jitter", 60, 0.002, 600, 1},
        {"59.94 Hz", 59.94, 0, 599, 1},
        {"50 Hz", 50, 0, 500, 1},
        {"30 Hz", 30, 0, 300, 1},
        {"90 Hz", 90, 0, 600, 2},
        {"120 Hz", 120, 0, 600, 2},
        {"120 Hz with 1 ms of jitter", 120, 0.001, 600, 2},
        {"144 Hz", 144, 0, 600, 3},
        {"240 Hz", 240, 0, 600, 4},
    };
    for (const DisplayCase& c : cases) {
        SCOPED_TRACE(c.what);
        StepPacer pacer;
        int steps = 0, gap = 0, longestGap = 0;
        const int frames = int(std::lround(10.0 * c.hz));
        for (int f = 0; f < frames; ++f) {
            const double t = f / c.hz + (f % 2 ? c.jitter : -c.jitter);
            ++gap;
            if (pacer.stepNow(t)) {
                ++steps;
                if (f > 0) longestGap = std::max(longestGap, gap);
                gap = 0;
            }
        }
        EXPECT_NEAR(steps, c.stepsIn10s, 1);
        EXPECT_LE(longestGap, c.longestGapFrames);
    }
}

TEST(StepPacerTest, AStallDoesNotMakeTheGameCatchUp) {
    StepPacer pacer;
    const double frame = 1.0 / 120.0;
    double t = 0;
    for (int f = 0; f < 12; ++f, t += frame) pacer.stepNow(t);
    t += 1.0;  // a second with no frame at all
    EXPECT_TRUE(pacer.stepNow(t));
    // From there on every other 120 Hz frame, as before the stall.
    int steps = 0;
    for (int f = 1; f <= 12; ++f) steps += pacer.stepNow(t + f * frame) ? 1 : 0;
    EXPECT_EQ(steps, 6);
}

TEST(StepPacerTest, TheWaitTellsWhenTheNextFrameWouldStep) {
    StepPacer pacer;
    EXPECT_EQ(pacer.secondsUntilDue(5.0), 0.0);
    ASSERT_TRUE(pacer.stepNow(5.0));
    const double wait = pacer.secondsUntilDue(5.001);
    EXPECT_GT(wait, 0.0);
    EXPECT_LT(wait, 1.0 / 60.0);
    EXPECT_FALSE(pacer.stepNow(5.001 + wait - 1e-4));
    EXPECT_TRUE(pacer.stepNow(5.001 + wait));
    EXPECT_EQ(pacer.secondsUntilDue(9.0), 0.0);
}

}  // namespace
}  // namespace eng
