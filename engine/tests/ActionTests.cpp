// Single actions: property changes over time, frame animation, progress.
#include <functional>
#include <string>
#include <vector>

#include "ActionTestFixture.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace eng {
namespace {

// --- one property over time ----------------------------------------------------

struct Sample {
    float time;  // since the start
    float value;
};

// One table row. setUp prepares a fresh node, make builds a new action for it, and probe reduces
// the node's state to the one float that is compared. The samples must be in ascending order of
// time, because the test steps by the difference between neighbours.
struct IntervalCase {
    const char* name;
    std::function<void(Node&)> setUp;
    std::function<ActionPtr()> make;
    float duration;
    std::function<float(const Node&)> probe;
    std::vector<Sample> samples;
};

float posX(const Node& n) {
    return n.getPositionX();
}
float posY(const Node& n) {
    return n.getPositionY();
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// Opacity and colour are whole numbers, so their rows expect rounding to the nearest: fadeOut at
// half time is 127.5 and reads 128, fadeIn at a quarter is 63.75 and reads 64. scaleBy multiplies
// the starting scale: 2 by 1.5 ends at 3 and passes 2.5 half way.
const std::vector<IntervalCase>& intervalCases() {
    static const std::vector<IntervalCase> cases = {
        {"moveTo x",
         [](Node& n) { n.setPosition(10, 20); },
         [] {
             // From x 10 to 110: a quarter of the way is 10 + 100 * 0.25 = 35. The sample at 1.5 s
             // lies past the end and checks that the node stays on the target instead of
             // overshooting.
             return act::moveTo(1.f, {110, -20});
         },
         1.f,
         posX,
         {{0.25f, 35}, {0.75f, 85}, {1.f, 110}, {1.5f, 110}}},
        {"moveTo y",
         [](Node& n) { n.setPosition(10, 20); },
         [] {
             return act::moveTo(1.f, {110, -20});
         },
         1.f,
         posY,
         {{0.5f, 0}, {1.f, -20}}},
        {"moveBy",
         [](Node& n) { n.setPosition(0, 20); },
         [] {
             // The offset is added to the start: 20 - 40 = -20. At 0.25 s, half of the duration,
             // 20 of the 40 are gone and y is 0.
             return act::moveBy(0.5f, {0, -40});
         },
         0.5f,
         posY,
         {{0.25f, 0}, {0.5f, -20}, {2.f, -20}}},
        {"scaleTo uniform",
         [](Node&) {},
         [] { return act::scaleTo(1.f, 3.f); },
         1.f,
         [](const Node& n) { return n.getScaleY(); },
         {{0.5f, 2}, {1.f, 3}}},
        {"scaleTo x of x/y",
         [](Node&) {},
         [] { return act::scaleTo(1.f, 2.f, 0.5f); },
         1.f,
         [](const Node& n) { return n.getScaleX(); },
         {{0.5f, 1.5f}, {1.f, 2}}},
        {"scaleTo y of x/y",
         [](Node&) {},
         [] { return act::scaleTo(1.f, 2.f, 0.5f); },
         1.f,
         [](const Node& n) { return n.getScaleY(); },
         {{0.5f, 0.75f}, {1.f, 0.5f}}},
        {"scaleBy",
         [](Node& n) { n.setScale(2.f); },
         [] { return act::scaleBy(1.f, 1.5f); },
         1.f,
         [](const Node& n) { return n.getScaleX(); },
         {{0.5f, 2.5f}, {1.f, 3}}},
        {"rotateBy",
         [](Node& n) { n.setRotation(30); },
         [] { return act::rotateBy(1.f, 90); },
         1.f,
         [](const Node& n) { return n.getRotation(); },
         {{0.5f, 75}, {1.f, 120}}},
        {"fadeOut",
         [](Node&) {},
         [] { return act::fadeOut(1.f); },
         1.f,
         [](const Node& n) { return float(n.getOpacity()); },
         {{0.5f, 128}, {1.f, 0}}},
        {"fadeIn from 0",
         [](Node& n) { n.setOpacity(0); },
         [] { return act::fadeIn(0.1f); },
         0.1f,
         [](const Node& n) { return float(n.getOpacity()); },
         {{0.025f, 64}, {0.1f, 255}}},
        {"fadeTo",
         [](Node& n) { n.setOpacity(200); },
         [] { return act::fadeTo(1.f, 100); },
         1.f,
         [](const Node& n) { return float(n.getOpacity()); },
         {{0.5f, 150}, {1.f, 100}}},
        {"tintTo green",
         [](Node&) {},
         [] { return act::tintTo(1.f, 255, 0, 0); },
         1.f,
         [](const Node& n) { return float(n.getColor().g); },
         {{0.5f, 128}, {1.f, 0}}},
        {"tintTo red stays",
         [](Node&) {},
         [] { return act::tintTo(1.f, 255, 0, 0); },
         1.f,
         [](const Node& n) { return float(n.getColor().r); },
         {{0.5f, 255}, {1.f, 255}}},
        {"bezierBy x",
         [](Node& n) { n.setPosition(10, 10); },
         [] {
             // The three points are offsets from the start, which is itself the first point of the
             // cubic curve. At half time the weights are 1/8, 3/8, 3/8 and 1/8, so x is 10 + 100 *
             // 3/8 + 100 * 1/8 = 60.
             return act::bezierBy(1.f, {0, 100}, {100, 100}, {100, 0});
         },
         1.f,
         posX,
         {{0.5f, 60}, {1.f, 110}}},
        {"bezierBy y",
         [](Node& n) { n.setPosition(10, 10); },
         [] {
             // The end offset has y 0, so the node comes back to its starting height of 10. Half
             // way the two control points lift it by 2 * 100 * 3/8 = 75, which gives 85.
             return act::bezierBy(1.f, {0, 100}, {100, 100}, {100, 0});
         },
         1.f,
         posY,
         {{0.5f, 85}, {1.f, 10}}},
        {"bezierTo y",
         [](Node& n) { n.setPosition(10, 10); },
         [] {
             // Here the points are absolute positions. They are the offsets of the rows above plus
             // the start (10, 10), so the same samples must come out.
             return act::bezierTo(1.f, {10, 110}, {110, 110}, {110, 10});
         },
         1.f,
         posY,
         {{0.5f, 85}, {1.f, 10}}},
        {"delay leaves the node",
         [](Node& n) { n.setPosition(7, 7); },
         [] { return act::delay(1.f); },
         1.f,
         posX,
         {{0.5f, 7}, {1.f, 7}}},
    };
    return cases;
}

// A node of its own for each row keeps one row's changes out of the next. Stepping drives the
// shared manager, so an action left over from an earlier row would go on running; the count at the
// end of the row shows there is none.
TEST_F(ActionTest, IntervalActionsFollowTheirCurveAndEndExactly) {
    for (const IntervalCase& c : intervalCases()) {
        SCOPED_TRACE(c.name);
        auto n = addNode();
        c.setUp(*n);
        n->runAction(c.make());
        float now = 0.f;
        for (const Sample& s : c.samples) {
            // Sample times count from the start, but the manager takes the time passed since the
            // last step. Samples at 0.25, 0.75 and 1 become steps of 0.25, 0.5 and 0.25.
            step(s.time - now);
            now = s.time;
            // On the way a small float error is accepted. From the end on the value must match to
            // the last bit, so an action has to land on its target and not on a rounded sum close
            // to it.
            if (s.time >= c.duration) {
                EXPECT_EQ(c.probe(*n), s.value) << "at " << s.time;
            } else {
                EXPECT_NEAR(c.probe(*n), s.value, 1e-3f) << "at " << s.time;
            }
        }
        // A finished action must also be taken off its node, not just stop changing it.
        EXPECT_EQ(n->getNumberOfRunningActions(), 0);
    }
}

// 42 frames of 1/60 s make the 0.7 s of the move. The start and most of the target have no exact
// binary form, so a position built up from small increments could end beside the target.
TEST_F(ActionTest, EndValueIsExactAfterManyFrames) {
    node_->setPosition(0.1f, 0.7f);
    node_->runAction(act::moveTo(0.7f, {0.3f, 1.f / 3.f}));
    frames(42);
    EXPECT_EQ(node_->getPosition(), Vec2(0.3f, 1.f / 3.f));
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0);
}

TEST_F(ActionTest, ActionEndsInTheFrameItsTimeIsReached) {
    // 60 frames of 1/60 s add up to a hair less or more than 1 in floats.
    int calls = 0;
    // The callback marks the frame in which the delay ends. The sequence must go on to it within
    // that same step; if it waited for the next one, the count after frame 60 would still be 0.
    node_->runAction(act::seq(act::delay(1.f), act::callFunc([&] { ++calls; })));
    frames(59);
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
}

// Idle hints wait half a minute or more; summing thousands of frame times in
// floats drifts by more than a frame's tolerance.
TEST_F(ActionTest, LongActionsEndInTheirFrameWithoutDrift) {
    // 30, 60 and 300 s are 1800, 3600 and 18000 frames, so an error that grows with the number of
    // frames shows up in the longer rounds.
    for (int seconds : {30, 60, 300}) {
        auto n = addNode();
        int calls = 0;
        n->runAction(act::seq(act::delay(float(seconds)), act::callFunc([&] { ++calls; })));
        // Stops one frame short, for example after 1799 of 1800 frames, so ending early fails here
        // and ending late fails after the next frame.
        frames(seconds * 60 - 1);
        EXPECT_EQ(calls, 0) << seconds << " s";
        frames(1);
        EXPECT_EQ(calls, 1) << seconds << " s";
    }
}

// halfWay is the raw angle after half the time, not brought back into 0 to 360.
struct RotateCase {
    float from, to, halfWay;
};

TEST_F(ActionTest, RotateToTakesTheShorterWay) {
    // 350 to 10 turns by +20, not -340, so half way reads 360. 0 to 270 turns by -90 and passes
    // -45. 730 points the same way as 10, so going to 20 is a turn of +10 and passes 735. -170 to
    // 170 is a turn of -20 through -180.
    const RotateCase cases[] = {
        {350, 10, 360}, {10, 350, 0},   {0, 90, 45},       {90, 0, 45},
        {0, 270, -45},  {730, 20, 735}, {-170, 170, -180}, {45, 45, 45},
    };
    for (const RotateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        auto n = addNode();
        n->setRotation(c.from);
        n->runAction(act::rotateTo(1.f, c.to));
        step(0.5f);
        EXPECT_NEAR(n->getRotation(), c.halfWay, 1e-3f);
        step(0.5f);
        // The end is the angle that was asked for, not the start plus the turn: 350 + 20 would
        // leave 370, but the node must read 10.
        EXPECT_EQ(n->getRotation(), c.to);
    }
}

struct JumpSample {
    float time;
    Vec2 at;
};

TEST_F(ActionTest, JumpHopsAtTheGivenHeightAndLandsExactly) {
    struct Case {
        const char* name;
        Vec2 start;
        std::function<ActionPtr()> make;
        std::vector<JumpSample> samples;
    };
    const Case cases[] = {
        {"two hops to",
         {0, 0},
         [] {
             // Each of the two hops takes 0.5 s and follows a parabola of height 50. At 0.125 s
             // the first hop is a quarter done: 50 * 4 * 0.25 * 0.75 = 37.5. At 0.5 s the node
             // touches the ground between the hops.
             return act::jumpTo(1.f, {100, 0}, 50, 2);
         },
         {{0.125f, {12.5f, 37.5f}},
          {0.25f, {25, 50}},
          {0.5f, {50, 0}},
          {0.75f, {75, 50}},
          {1.f, {100, 0}}}},
        {"one hop by, downhill",
         {5, 10},
         [] {
             // The hop is added to the straight line from start to end. Half way the line is at 10
             // - 15 = -5, and the full height of 100 puts the node at 95.
             return act::jumpBy(1.f, {0, -30}, 100, 1);
         },
         {{0.5f, {5, 95}}, {1.f, {5, -20}}, {1.2f, {5, -20}}}},
        {"high hop onto a target",
         {72, 617.74677f},
         [] {
             // Coordinates with long fractions, where start + (target - start) may round to a
             // neighbour of the target. One step covers the whole jump.
             return act::jumpTo(0.5f, {470, 499.4365f}, 100, 1);
         },
         {{0.5f, {470, 499.4365f}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = addNode();
        n->setPosition(c.start);
        n->runAction(c.make());
        float now = 0.f;
        for (const JumpSample& s : c.samples) {
            step(s.time - now);
            now = s.time;
            EXPECT_NEAR(n->getPositionX(), s.at.x, 1e-3f) << "at " << s.time;
            EXPECT_NEAR(n->getPositionY(), s.at.y, 1e-3f) << "at " << s.time;
        }
        // The samples above allow a small error; the landing point does not. The last sample of a
        // case must therefore lie at or after the end of its jump.
        EXPECT_EQ(n->getPosition(), c.samples.back().at);
    }
}

TEST_F(ActionTest, BlinkTogglesAndRestoresTheStartingVisibility) {
    for (bool startVisible : {true, false}) {
        SCOPED_TRACE(startVisible ? "visible" : "hidden");
        auto n = addNode();
        n->setVisible(startVisible);
        n->runAction(act::blink(1.f, 2));
        const struct {
            float time;
            bool flipped;
        } samples[] = {{0.1f, true}, {0.3f, false}, {0.6f, true}, {0.8f, false}, {1.f, false}};
        float now = 0.f;
        for (const auto& s : samples) {
            step(s.time - now);
            now = s.time;
            EXPECT_EQ(n->isVisible(), s.flipped ? !startVisible : startVisible) << "at " << s.time;
        }
        EXPECT_EQ(n->getNumberOfRunningActions(), 0);
    }
}

TEST_F(ActionTest, StoppedBlinkDoesNotLeaveTheNodeHidden) {
    node_->runAction(act::blink(1.f, 5));
    // Five blinks in 1 s take 0.2 s each, so 0.05 s falls into the first flipped half. The
    // assertion after it makes sure there is a hidden state to undo when the action is stopped.
    step(0.05f);
    ASSERT_FALSE(node_->isVisible());
    node_->stopAllActions();
    EXPECT_TRUE(node_->isVisible());
}

// --- frame animation -------------------------------------------------------------------

std::shared_ptr<SpriteFrame> makeFrame(const std::string& name, int w = 4, int h = 6) {
    // Each call makes its own texture of w * h pixels with four bytes each, so frames share
    // nothing. The name is what getPicture() reports later, and the tests tell frames apart by it.
    auto f = std::make_shared<SpriteFrame>();
    f->texture = std::make_shared<Texture>(w, h, std::vector<uint8_t>(size_t(w * h * 4), 255));
    f->rect = Rect(0, 0, float(w), float(h));
    f->originalSize = Size(float(w), float(h));
    f->name = name;
    return f;
}

std::vector<std::shared_ptr<SpriteFrame>> cookFrames() {
    return {makeFrame("cook1.png"), makeFrame("cook2.png"), makeFrame("cook3.png")};
}

TEST_F(ActionTest, AnimateShowsEachFrameForItsDelay) {
    struct Case {
        bool restore;
        const char* endPicture;
    };
    for (const Case& c : {Case{true, "cook0.png"}, Case{false, "cook3.png"}}) {
        SCOPED_TRACE(c.restore ? "restore" : "keep last");
        // The starting frame is 8 by 8 while the animation's frames are 4 by 6, so the content
        // size also shows whether the old frame came back.
        auto sprite = Sprite::createWithFrame(makeFrame("cook0.png", 8, 8));
        scene_->addChild(sprite);
        sprite->runAction(act::animate(cookFrames(), 0.1f, c.restore));
        const struct {
            float time;
            const char* picture;
        } samples[] = {{0.05f, "cook1.png"}, {0.15f, "cook2.png"}, {0.25f, "cook3.png"}};
        float now = 0.f;
        for (const auto& s : samples) {
            step(s.time - now);
            now = s.time;
            EXPECT_EQ(sprite->getPicture(), s.picture) << "at " << s.time;
        }
        // Brings the total to 0.3 s, the end of the third frame, where the restore flag decides
        // which picture stays.
        step(0.05f);
        EXPECT_EQ(sprite->getPicture(), c.endPicture);
        EXPECT_EQ(sprite->getContentSize(), c.restore ? Size(8, 8) : Size(4, 6));
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0);
    }
}

TEST_F(ActionTest, AnimateRestoresAPictureSprite) {
    auto picture = std::make_shared<Texture>(10, 12, std::vector<uint8_t>(10 * 12 * 4, 255));
    // A sprite made from a whole texture was given no named frame. Its picture is reported by the
    // texture's path, and restoring has to bring back that same texture and its size.
    picture->setPath("pattycookingscene/flame.png");
    auto sprite = Sprite::createWithTexture(picture);
    scene_->addChild(sprite);
    sprite->runAction(act::animate(cookFrames(), 0.1f, true));
    step(0.15f);
    ASSERT_EQ(sprite->getPicture(), "cook2.png");
    step(0.15f);
    EXPECT_EQ(sprite->getPicture(), "pattycookingscene/flame.png");
    EXPECT_EQ(sprite->getTexture(), picture);
    EXPECT_EQ(sprite->getContentSize(), Size(10, 12));
}

TEST_F(ActionTest, AnimateForeverCyclesItsFrames) {
    auto sprite = Sprite::createWithFrame(makeFrame("mixer0.png"));
    scene_->addChild(sprite);
    // One round is 2/24 s, so 2.5/24 s is half a frame into the second round and shows the first
    // picture again. The action has no end of its own; the fixture's reset clears it away.
    sprite->runAction(act::repeatForever(
        act::animate({makeFrame("mixer1.png"), makeFrame("mixer2.png")}, 1.f / 24.f, false)));
    const struct {
        float time;
        const char* picture;
    } samples[] = {{0.5f / 24, "mixer1.png"},
                   {1.5f / 24, "mixer2.png"},
                   {2.5f / 24, "mixer1.png"},
                   {3.5f / 24, "mixer2.png"}};
    float now = 0.f;
    for (const auto& s : samples) {
        step(s.time - now);
        now = s.time;
        EXPECT_EQ(sprite->getPicture(), s.picture) << "at " << s.time;
    }
}

TEST_F(ActionTest, AnimateSkipsMissingFramesAndOddTargets) {
    auto sprite = Sprite::createWithFrame(makeFrame("cook0.png"));
    scene_->addChild(sprite);
    // A name not in the frame cache comes back as nullptr.
    sprite->runAction(act::animate({makeFrame("cook1.png"), nullptr}, 0.1f, false));
    step(0.05f);
    EXPECT_EQ(sprite->getPicture(), "cook1.png");
    step(0.1f);
    EXPECT_EQ(sprite->getPicture(), "cook1.png");
    // Now 0.25 s have passed, more than two frames of 0.1 s. The null entry must neither blank the
    // sprite nor take its texture away, so the last real picture stays.
    step(0.1f);
    EXPECT_EQ(sprite->getPicture(), "cook1.png");
    EXPECT_NE(sprite->getTexture(), nullptr);

    // On a node that is no sprite the time still passes.
    int calls = 0;
    // The three frames last 0.3 s even with nothing to draw them on, and the callback behind them
    // runs in the step that reaches that time.
    node_->runAction(
        act::seq(act::animate(cookFrames(), 0.1f, true), act::callFunc([&] { ++calls; })));
    step(0.3f);
    EXPECT_EQ(calls, 1);
}

// What comes back is the picture from before the animation, cook0, and not the animation's own
// first frame, cook1. Stopping has to do the same clean-up as running to the end.
TEST_F(ActionTest, StoppedRestoringAnimatePutsTheFirstFrameBack) {
    auto sprite = Sprite::createWithFrame(makeFrame("cook0.png"));
    scene_->addChild(sprite);
    sprite->runAction(act::animate(cookFrames(), 0.1f, true));
    step(0.15f);
    ASSERT_EQ(sprite->getPicture(), "cook2.png");
    sprite->stopAllActions();
    EXPECT_EQ(sprite->getPicture(), "cook0.png");
}

TEST_F(ActionTest, SpriteDestroyedMidAnimationIsLeftAlone) {
    // Released with its parent, never removed: its actions stop in its destructor,
    // when there is no sprite left to put a frame back into.
    auto first = makeFrame("cook0.png");
    auto holder = Node::create();
    {
        // The block drops the local reference, so the test itself keeps the sprite alive only
        // through its parent.
        auto sprite = Sprite::createWithFrame(first);
        holder->addChild(sprite);
        sprite->runAction(act::animate(cookFrames(), 0.1f, true));
        sprite->resume();  // off stage, so it starts paused
        step(0.15f);
        ASSERT_EQ(sprite->getPicture(), "cook2.png");
    }
    holder.reset();
    // The test's own pointer must be the last one to the frame, and the frame the last owner of
    // its texture. A higher count would mean that the sprite or its action still holds on to them.
    EXPECT_EQ(first.use_count(), 1);
    EXPECT_EQ(first->texture.use_count(), 1);
}

// --- progress ---------------------------------------------------------------------------

TEST_F(ActionTest, ProgressActionsMoveThePercentage) {
    struct Case {
        const char* name;
        float startAt;
        std::function<ActionPtr()> make;
        float halfWay, end;
    };
    // progressTo starts from the bar's current value: 30 to 90 is at 60 half way. progressFromTo
    // brings its own start, so a bar at 70 still runs from 0 to 100 and is at 50 half way.
    const Case cases[] = {
        {"to, from where it is", 30, [] { return act::progressTo(1.f, 90); }, 60, 90},
        {"from-to ignores where it is", 70, [] { return act::progressFromTo(1.f, 0, 100); }, 50,
         100},
        {"down", 100, [] { return act::progressTo(1.f, 0); }, 50, 0},
        {"ten more", 40, [] { return act::progressFromTo(1.f, 40, 50); }, 45, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bar = ProgressTimer::create(Sprite::createWithFrame(makeFrame("bar.png")));
        scene_->addChild(bar);
        bar->setPercentage(c.startAt);
        bar->runAction(c.make());
        step(0.5f);
        EXPECT_NEAR(bar->getPercentage(), c.halfWay, 1e-3f);
        step(0.5f);
        EXPECT_EQ(bar->getPercentage(), c.end);
    }
}

TEST_F(ActionTest, ProgressOnAPlainNodeOnlyTakesItsTime) {
    int calls = 0;
    // With no percentage to move, the callback is the one sign that the time was kept: not after
    // 0.2 s, but after 0.3 s.
    node_->runAction(act::seq(act::progressTo(0.3f, 100), act::callFunc([&] { ++calls; })));
    step(0.2f);
    EXPECT_EQ(calls, 0);
    step(0.1f);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace eng
