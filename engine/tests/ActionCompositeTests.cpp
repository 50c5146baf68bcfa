// Actions made of actions (sequence, spawn, repeat, speed), clones, callbacks
// that stop or remove, and pausing through the action manager.
#include <algorithm>
#include <string>
#include <vector>

#include "ActionTestFixture.h"

namespace eng {
namespace {

using CompositeActionTest = ActionTest;

// --- sequences and spawns ---------------------------------------------------------

TEST_F(CompositeActionTest, SequenceCarriesLeftoverTimeToTheNextAction) {
    // The second step finishes the first move with 0.2 s and gives the other 0.1 s to the second
    // move, hence 120. The last step overshoots the total of 1 s and stops at 200.
    node_->runAction(act::seq(act::moveBy(0.5f, {100, 0}), act::moveBy(0.5f, {100, 0})));
    const float expected[] = {60, 120, 180, 200};
    for (float x : expected) {
        step(0.3f);
        EXPECT_NEAR(node_->getPositionX(), x, 1e-3f);
    }
    // Compared exactly: a finished move has to land on its end value, not near it.
    EXPECT_EQ(node_->getPositionX(), 200.f);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0);
}

TEST_F(CompositeActionTest, SequenceRunsInstantActionsWhenReached) {
    std::vector<std::string> events;
    node_->runAction(act::seq(
        act::callFunc([&] { events.push_back("start"); }), act::delay(0.5f), act::hide(),
        act::callFuncN([&](Node* n) { events.push_back(n->isVisible() ? "shown" : "hidden"); }),
        act::moveTo(0.f, {40, 40}), act::show(),
        act::callFuncN([&](Node* n) { events.push_back(n == node_.get() ? "me" : "other"); })));
    // The first callback needs no time, so it runs at once and the delay gets the whole 0.25 s.
    step(0.25f);
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    EXPECT_TRUE(node_->isVisible());
    // The delay ends exactly here with nothing left over, yet all the instant actions after it run
    // in this same step. The node is hidden and shown again within it, which only the recorded
    // events reveal.
    step(0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "hidden", "me"}));
    EXPECT_TRUE(node_->isVisible());
    EXPECT_EQ(node_->getPosition(), Vec2(40, 40));
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0);
}

TEST_F(CompositeActionTest, SequenceOfInstantsFinishesInOneStep) {
    int calls = 0;
    node_->runAction(act::seq(act::hide(), act::callFunc([&] { ++calls; }), act::delay(0.f),
                              act::callFunc([&] { ++calls; })));
    // A step of no time is enough, because a delay of 0 s ends as soon as it is reached.
    step(0.f);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(node_->isVisible());
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0);
}

TEST_F(CompositeActionTest, MoveInZeroSecondsJumpsBackAtOnce) {
    // The drag hint: there in 1 s, back in 0 s, forever.
    node_->setPosition(0, 0);
    node_->runAction(
        act::repeatForever(act::seq(act::moveTo(1.f, {100, 0}), act::moveTo(0.f, {0, 0}))));
    step(0.5f);
    EXPECT_NEAR(node_->getPositionX(), 50, 1e-3f);
    // The move out ends and the zero-second move back runs in the same step, so the node is never
    // left at 100 between steps.
    step(0.5f);
    EXPECT_EQ(node_->getPositionX(), 0.f);
    // The next round starts from 0 with this step: a quarter of the way is 25.
    step(0.25f);
    EXPECT_NEAR(node_->getPositionX(), 25, 1e-3f);
}

TEST_F(CompositeActionTest, SpawnEndsWithItsLongestAction) {
    int calls = 0;
    node_->runAction(act::seq(act::together(act::moveBy(1.f, {100, 0}), act::rotateBy(0.5f, 90)),
                              act::callFunc([&] { ++calls; }), act::moveBy(1.f, {0, 100})));
    // The rotation is done but the move is only halfway, so the callback must still wait.
    step(0.5f);
    EXPECT_EQ(node_->getRotation(), 90.f);
    EXPECT_EQ(calls, 0);
    step(0.75f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node_->getPositionX(), 100.f);
    // The spawn used 0.5 of the 0.75; the rest went to the last move.
    EXPECT_NEAR(node_->getPositionY(), 25, 1e-3f);
}

// --- repeats ---------------------------------------------------------------------

TEST_F(CompositeActionTest, RepeatRunsTheGivenNumberOfTimesCarryingTimeOver) {
    node_->runAction(act::repeat(act::moveBy(0.3f, {10, 0}), 3));
    // One full move takes 0.3 s and the remaining 0.1 s covers a third of the second one.
    step(0.4f);
    EXPECT_NEAR(node_->getPositionX(), 10 + 10.f / 3.f, 1e-3f);
    // 0.9 s in all is exactly three rounds, so the repeat has to end in this step.
    step(0.5f);
    EXPECT_EQ(node_->getPositionX(), 30.f);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0);
}

TEST_F(CompositeActionTest, RepeatCountsCallbacks) {
    struct Case {
        int times;
        float runFor;
        int calls;
    };
    // The callbacks fall due every 0.25 s: 0.6 s has room for two of them, and a limit of three
    // stops the count although 1 s has room for four. Zero repeats must not run the action even
    // once.
    for (const Case& c : {Case{3, 1.f, 3}, Case{3, 0.6f, 2}, Case{1, 0.3f, 1}, Case{0, 1.f, 0}}) {
        SCOPED_TRACE(testing::Message() << c.times << " times for " << c.runFor << " s");
        auto n = addNode();
        int calls = 0;
        n->runAction(
            act::repeat(act::seq(act::delay(0.25f), act::callFunc([&] { ++calls; })), c.times));
        // Adding one half rounds to whole frames, so a product just under 36 does not lose a
        // frame.
        frames(int(c.runFor * 60.f + 0.5f));
        EXPECT_EQ(calls, c.calls);
        n->removeFromParent();  // its callbacks refer to this loop's counter
    }
}

TEST_F(CompositeActionTest, RepeatedRotationEndsAfterExactlyItsFrames) {
    // Stirring: rotate by 359 in 1 s, five times, then the completion callback.
    int completed = 0;
    node_->runAction(
        act::seq(act::repeat(act::rotateBy(1.f, 359), 5), act::callFunc([&] { ++completed; })));
    // Five turns of 1 s are 300 frames. Checking at 299 and again at 300 shows that rounding,
    // built up over many small steps, neither ends the repeat early nor costs an extra frame.
    frames(299);
    EXPECT_EQ(completed, 0);
    frames(1);
    EXPECT_EQ(completed, 1);
    // The angle is the full 1795 degrees, not brought back below 360.
    EXPECT_EQ(node_->getRotation(), 5.f * 359.f);
}

TEST_F(CompositeActionTest, RepeatForeverKeepsGoingAndNeverLoopsWithinAStep) {
    int slow = 0, instant = 0;
    node_->runAction(
        act::repeatForever(act::seq(act::delay(0.25f), act::callFunc([&] { ++slow; }))));
    auto other = addNode();
    // An action without length, repeated forever, would never return if the repeat kept looping
    // while time was left. It has to run once per step, which gives 60 calls in 60 frames.
    other->runAction(act::repeatForever(act::callFunc([&] { ++instant; })));
    frames(60);
    EXPECT_EQ(slow, 4);
    EXPECT_EQ(instant, 60);
    // The endless repeat is still there after four rounds.
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1);
}

TEST_F(CompositeActionTest, EyelidsBlinkForever) {
    node_->setOpacity(0);
    node_->runAction(act::repeatForever(
        act::seq(act::delay(3.f), act::fadeIn(0.1f), act::delay(0.5f), act::fadeOut(0.1f))));
    // One round lasts 3.7 s. The sample at 6.75 is 3.05 s into the second round, halfway through
    // its fade in, so about 128; 7.4 is the end of that round.
    const struct {
        float time;
        uint8_t opacity;
    } samples[] = {{2.9f, 0}, {3.1f, 255}, {3.6f, 255}, {3.7f, 0}, {6.75f, 128}, {7.4f, 0}};
    float now = 0.f;
    for (const auto& s : samples) {
        step(s.time - now);
        now = s.time;
        // Allows one level of difference for rounding the opacity to a whole number.
        EXPECT_NEAR(node_->getOpacity(), s.opacity, 1) << "at " << s.time;
    }
}

// --- speed -----------------------------------------------------------------------

TEST_F(CompositeActionTest, SpeedFoundByTagChangesPaceMidRun) {
    ActionPtr fall = act::speed(act::moveBy(1.f, {100, 0}), 1.f);
    // The tag goes on the outer speed action, since that is what the lookup below has to find.
    fall->setTag(11);
    node_->runAction(std::move(fall));
    step(0.5f);
    EXPECT_NEAR(node_->getPositionX(), 50, 1e-3f);

    auto* speed = dynamic_cast<SpeedAction*>(node_->getActionByTag(11));
    ASSERT_NE(speed, nullptr);
    speed->setSpeed(5.f);
    // At pace 5, 0.05 s counts as 0.25 s of the move and takes it from 50 to 75.
    step(0.05f);
    EXPECT_NEAR(node_->getPositionX(), 75, 1e-3f);
    // This step is worth 0.5 s of the move, of which only 0.25 s remain, so it ends at 100 and the
    // tag finds nothing any more.
    step(0.1f);
    EXPECT_EQ(node_->getPositionX(), 100.f);
    EXPECT_EQ(node_->getActionByTag(11), nullptr);
}

TEST_F(CompositeActionTest, SpeedHandsOnLeftoverInRealTime) {
    node_->runAction(act::seq(act::speed(act::delay(1.f), 2.f), act::moveBy(1.f, {100, 0})));
    // At pace 2 the delay is over after 0.5 s, which leaves 0.5 s for the move. Handing on the
    // leftover in the delay's own time, 1 s, would put the node at 100.
    step(1.f);
    EXPECT_NEAR(node_->getPositionX(), 50, 1e-3f);
}

TEST_F(CompositeActionTest, SpeedOfRepeatForeverSpin) {
    ActionPtr spin = act::speed(act::repeatForever(act::rotateBy(1.f, 359)), 1.f);
    spin->setTag(12);
    node_->runAction(std::move(spin));
    step(0.5f);
    dynamic_cast<SpeedAction&>(*node_->getActionByTag(12)).setSpeed(3.f);
    step(0.5f);
    // 0.5 s at pace 1, then 1.5 s at pace 3: two turns in all.
    EXPECT_NEAR(node_->getRotation(), 2.f * 359.f, 1e-2f);
}

// --- clones ------------------------------------------------------------------------

TEST_F(CompositeActionTest, CloneOfARunningActionStartsFresh) {
    ActionPtr proto = act::repeat(
        act::seq(act::moveBy(0.5f, {10, 0}), act::together(act::rotateBy(0.5f, 90))), 2);
    Action* running = node_->runAction(std::move(proto));
    // Stops 0.25 s into the second round, so the action has both a round count and a half-done
    // move that a clone could wrongly copy.
    step(1.25f);
    // running is a plain pointer to an action handed over to the node, so it may be cloned below
    // only while that action still runs.
    ASSERT_NE(node_->getNumberOfRunningActions(), 0);

    auto other = addNode();
    other->runAction(running->clone());
    // 120 frames are 2 s, the length of both rounds. The full 20 and 180 degrees are reached only
    // if the clone began at its first round.
    frames(120);
    EXPECT_EQ(other->getPositionX(), 20.f);
    EXPECT_EQ(other->getRotation(), 180.f);
}

// --- callbacks that stop or remove ---------------------------------------------------

TEST_F(CompositeActionTest, CallbackStoppingItsOwnSequenceEndsIt) {
    // The action stops the very sequence that is being stepped. The zero-second move after it
    // would run in the same step if the sequence carried on, and the node would show it.
    node_->runAction(
        act::seq(act::callFunc([&] { node_->stopAllActions(); }), act::moveTo(0.f, {100, 100})));
    step(kFrame);
    EXPECT_EQ(node_->getPosition(), Vec2(0, 0));
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0);
}

TEST_F(CompositeActionTest, CallbackReplacingTheActionsOfItsNode) {
    // The hand pointer: its actions are stopped and it runs a new one; nothing of
    // the old sequence runs after that.
    int stale = 0;
    node_->runAction(act::repeatForever(act::seq(act::delay(0.5f), act::callFunc([&] {
                                                     node_->stopAllActions();
                                                     node_->runAction(act::moveBy(1.f, {100, 0}));
                                                 }),
                                                 act::callFunc([&] { ++stale; }))));
    // The delay ends here; the callback removes the running sequence and starts the move from
    // inside it.
    step(0.5f);
    // The move reaches 50 after this step alone, so it was given no time in the step that started
    // it.
    step(0.5f);
    EXPECT_EQ(stale, 0);
    EXPECT_NEAR(node_->getPositionX(), 50, 1e-3f);
    // Just the new move: the endless repeat must not come back.
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1);
}

TEST_F(CompositeActionTest, RemoveSelfEndsTheActionsOfTheRemovedNode) {
    bool after = false;
    std::weak_ptr<Node> watch = node_;
    node_->runAction(
        act::seq(act::delay(0.1f), act::removeSelf(), act::callFunc([&] { after = true; })));
    node_.reset();  // the scene holds the last reference
    // The step runs past the delay, and removing the node drops its last reference while its own
    // action is being stepped. The node must be gone when the step returns, and the callback after
    // the removal must not have run.
    step(0.2f);
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(after);
    // Another step goes through the manager once more after the node has been destroyed.
    step(0.2f);
}

TEST_F(CompositeActionTest, CallFuncNCanRemoveItsNode) {
    // A caught item destroys itself at the end of its animation.
    std::weak_ptr<Node> watch = node_;
    // The callback uses the node it is given, because node_ is already reset when it runs.
    node_->runAction(act::seq(act::together(act::moveBy(0.2f, {10, 0}), act::fadeOut(0.2f)),
                              act::callFuncN([](Node* n) { n->removeFromParent(); })));
    node_.reset();
    // 12 frames are 0.2 s, so the callback has to run in the very frame that ends the animation.
    frames(12);
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(scene_->getChildren().empty());
}

// --- pausing -----------------------------------------------------------------------

TEST_F(CompositeActionTest, PausedNodeHoldsItsActionsUntilResumed) {
    node_->runAction(act::moveBy(1.f, {100, 0}));
    step(0.25f);
    node_->pause();
    step(0.5f);
    EXPECT_NEAR(node_->getPositionX(), 25, 1e-3f);
    // Time spent paused is not made up: the next 0.25 s lead to 50, not to the end of the move.
    node_->resume();
    step(0.25f);
    EXPECT_NEAR(node_->getPositionX(), 50, 1e-3f);
}

TEST_F(CompositeActionTest, PauseAllReturnsExactlyThePausedTargetsAndResumesThem) {
    auto moving = addNode();
    auto idle = addNode();
    auto alreadyPaused = addNode();
    node_->runAction(act::moveBy(1.f, {100, 0}));
    moving->runAction(act::rotateBy(1.f, 100));
    alreadyPaused->runAction(act::moveBy(1.f, {100, 0}));
    // Paused by hand beforehand, so it must be missing from the returned list; otherwise resuming
    // that list would wake it too.
    alreadyPaused->pause();

    std::vector<Node*> paused = manager().pauseAllRunningActions();
    // Two targets: the idle node has no actions and the third was paused already.
    EXPECT_EQ(paused.size(), 2u);
    EXPECT_NE(std::find(paused.begin(), paused.end(), node_.get()), paused.end());
    EXPECT_NE(std::find(paused.begin(), paused.end(), moving.get()), paused.end());
    // A second call finds nothing left to pause.
    EXPECT_TRUE(manager().pauseAllRunningActions().empty());

    step(0.5f);
    EXPECT_EQ(node_->getPositionX(), 0.f);
    EXPECT_EQ(moving->getRotation(), 0.f);

    // Resuming the list frees just the two nodes that the call had paused. They go on from where
    // they stood, and the node paused by hand stays at 0.
    manager().resumeTargets(paused);
    step(0.5f);
    EXPECT_NEAR(node_->getPositionX(), 50, 1e-3f);
    EXPECT_NEAR(moving->getRotation(), 50, 1e-3f);
    EXPECT_EQ(alreadyPaused->getPositionX(), 0.f);
    (void)idle;
}

}  // namespace
}  // namespace eng
