// The action manager and scheduler while callbacks change what they are
// stepping; pausing and resuming sets of targets; interval timing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace eng {
namespace {

// Steps the engine one simulated frame at a time and records what actions, updates and interval
// callbacks did while those same callbacks add, stop, pause or destroy what is being stepped. The
// fixture resets the shared Director around each test and starts a fresh scene; a test then
// attaches counting work to nodes, advances with frames() and compares counters or logs. Where a
// node has to die, a weak pointer watches it, so the test must give up its own strong reference
// before the frames or the stop that are meant to free it.
constexpr float kFrame = 1.f / 60.f;

// Runs `body` on every step until it has run `steps` times.
class TickAction : public Action {
public:
    TickAction(int steps, std::function<void(Node*)> body) : left_(steps), body_(std::move(body)) {}
    // Copies the steps still left, not the starting number: a clone taken after 2 of 5 steps runs
    // 3 more.
    ActionPtr clone() const override { return std::make_unique<TickAction>(left_, body_); }
    float step(float) override {
        if (left_ > 0) {
            // The count drops before the body runs, so with one step left isDone() is already true
            // inside the body. Nothing of this object is read after the body returns, because the
            // body may stop this action or destroy its node.
            --left_;
            Node* target = target_;
            if (body_) body_(target);
        }
        return 0.f;
    }
    bool isDone() const override { return left_ <= 0; }

private:
    int left_;
    std::function<void(Node*)> body_;
};

ActionPtr tick(int steps, std::function<void(Node*)> body) {
    return std::make_unique<TickAction>(steps, std::move(body));
}

class StepSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The Director is one instance shared by the whole process, so state left from elsewhere
        // has to go before this test's scene is started.
        d().reset();
        scene_ = Scene::create("S");
        d().runWithScene(scene_);
    }
    void TearDown() override { d().reset(); }
    static Director& d() { return Director::getInstance(); }
    static ActionManager& actions() { return d().getActionManager(); }
    // The caller gets a strong reference besides the scene's own; removing the node from the scene
    // does not free it while that reference lives.
    Ref<Node> add() {
        auto n = Node::create();
        scene_->addChild(n);
        return n;
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) d().mainLoop(kFrame);
    }
    // Keeps the first scene reachable after a test has replaced it as the running one.
    Ref<Scene> scene_;
};

TEST_F(StepSafetyTest, ACallbackMayRemoveAndDestroyItsOwnNode) {
    int others = 0;
    auto doomed = add();
    auto sibling = add();
    std::weak_ptr<Node> watch = doomed;
    doomed->runAction(tick(5, [](Node* n) { n->removeFromParent(); }));
    doomed->runAction(tick(5, [&others](Node*) { ++others; }));  // stopped with its node
    sibling->runAction(tick(5, [&others](Node*) { ++others; }));
    doomed.reset();  // the scene holds the last reference
    frames(3);
    EXPECT_TRUE(watch.expired());
    // Three frames give the sibling three steps. The doomed node's second action adds none, even
    // in frame 1, where the node was removed just before that action's turn.
    EXPECT_EQ(others, 3);  // only the sibling's
}

TEST_F(StepSafetyTest, ACallbackMayReplaceTheSceneAndStopEverything) {
    auto a = add();
    auto b = add();
    int bSteps = 0;
    // The locals a and b keep both nodes alive, so this checks stopping rather than destruction: b
    // must lose its turn in the very frame in which a empties the old scene.
    a->runAction(tick(1, [this](Node*) {
        d().replaceScene(Scene::create("Next"));
        scene_->removeAllChildren();
    }));
    b->runAction(tick(10, [&bSteps](Node*) { ++bSteps; }));
    frames(3);
    EXPECT_EQ(bSteps, 0);
    EXPECT_EQ(d().getRunningScene()->getName(), "Next");
}

TEST_F(StepSafetyTest, ActionsAddedWhileSteppingStartNextFrame) {
    auto a = add();
    auto b = add();
    std::vector<std::string> seen;
    a->runAction(tick(1, [&](Node*) {
        seen.push_back("a");
        // b is stepped after a within the frame; its new action still waits.
        b->runAction(tick(1, [&](Node*) { seen.push_back("b new"); }));
        a->runAction(tick(1, [&](Node*) { seen.push_back("a new"); }));
    }));
    b->runAction(tick(1, [&](Node*) { seen.push_back("b"); }));
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
    frames(1);
    // "b new" was queued first yet runs second: the order follows the targets, a before b, not the
    // order of the runAction calls.
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "a new", "b new"}));
}

TEST_F(StepSafetyTest, StoppingAnotherTargetsActionsMidFrame) {
    auto a = add();
    auto b = add();
    int bSteps = 0;
    a->runAction(tick(1, [&b](Node*) { b->stopAllActions(); }));
    b->runAction(tick(3, [&bSteps](Node*) { ++bSteps; }));
    frames(3);
    // Zero rather than one, because a is stepped first and b's action is gone before its turn in
    // frame 1.
    EXPECT_EQ(bSteps, 0);
    EXPECT_EQ(b->getNumberOfRunningActions(), 0);
}

TEST_F(StepSafetyTest, PauseAllReturnsExactlyWhatItPausedAndResumeGivesItBack) {
    auto moving = add();
    auto alsoMoving = add();
    auto pausedBefore = add();
    auto idle = add();  // no actions: not part of the set
    int steps = 0;
    for (auto& n : {moving, alsoMoving, pausedBefore})
        n->runAction(tick(100, [&steps](Node*) { ++steps; }));
    // Already paused, so it must be missing from the returned list; otherwise resuming that list
    // would wake a node that someone else had paused.
    pausedBefore->pause();

    std::vector<Node*> paused = actions().pauseAllRunningActions();
    // Both lists are sorted so that the comparison does not depend on the order in which targets
    // are returned.
    std::sort(paused.begin(), paused.end());
    std::vector<Node*> expected{moving.get(), alsoMoving.get()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(paused, expected);
    frames(2);
    EXPECT_EQ(steps, 0);

    actions().resumeTargets(paused);
    frames(1);
    // One frame with two resumed nodes adds 2; a total of 3 would mean pausedBefore had been woken
    // as well.
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(actions().isTargetPaused(pausedBefore.get()));
    EXPECT_FALSE(actions().isTargetPaused(idle.get()));
}

TEST_F(StepSafetyTest, PausingANodePausesItsActionsAndSchedulesAlone) {
    auto parent = add();
    auto child = Node::create();
    parent->addChild(child);
    int parentTicks = 0, childTicks = 0;
    parent->runAction(tick(100, [&parentTicks](Node*) { ++parentTicks; }));
    parent->schedule("t", [&parentTicks](float) { ++parentTicks; });
    child->runAction(tick(100, [&childTicks](Node*) { ++childTicks; }));
    parent->pause();
    // Stopping its actions keeps the pause for what is run next.
    parent->stopAllActions();
    parent->runAction(tick(100, [&parentTicks](Node*) { ++parentTicks; }));
    frames(2);
    EXPECT_EQ(parentTicks, 0);
    // The child keeps its one step per frame, since pausing does not pass down the tree.
    EXPECT_EQ(childTicks, 2);
    parent->resume();
    frames(1);
    // One tick comes from the action added during the pause and one from the schedule "t", which
    // stopAllActions() left in place.
    EXPECT_EQ(parentTicks, 2);
}

TEST_F(StepSafetyTest, UpdatesRunAfterActionsAndBeforeIntervalCallbacks) {
    struct Updater : Node {
        std::vector<std::string>* seen = nullptr;
        void update(float) override { seen->push_back("update"); }
    };
    std::vector<std::string> seen;
    auto n = std::make_shared<Updater>();
    n->seen = &seen;
    scene_->addChild(n);
    // Registered in the reverse of the expected order, so the result can only come from the fixed
    // phases of a frame.
    n->schedule("every frame", [&seen](float) { seen.push_back("callback"); });
    n->scheduleUpdate();
    n->runAction(tick(1, [&seen](Node*) { seen.push_back("action"); }));
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"action", "update", "callback"}));
}

TEST_F(StepSafetyTest, IntervalCallbacksFireOnTimeAndRescheduleChangesTheInterval) {
    struct Case {
        const char* name;
        float interval;
        int frames;
        std::vector<int> firedAt;  // frame numbers, from 1
    };
    // At 60 frames a second, 0.5 s is 30 frames and 0.1 s is 6. The 30 s case checks that
    // rounding, summed over 1800 steps, does not shift a callback by a frame.
    const Case cases[] = {
        {"every frame", 0.f, 3, {1, 2, 3}},
        {"half a second", 0.5f, 61, {30, 60}},
        {"a tenth", 0.1f, 20, {6, 12, 18}},
        {"half a minute", 30.f, 3601, {1800, 3600}},
    };
    for (const auto& c : cases) {
        auto n = add();
        std::vector<int> fired;
        // Declared outside the loop because the callback captures it by reference to log the
        // current frame number.
        int frame = 0;
        n->schedule(
            "k", [&](float) { fired.push_back(frame); }, c.interval);
        for (frame = 1; frame <= c.frames; ++frame) d().mainLoop(kFrame);
        EXPECT_EQ(fired, c.firedAt) << c.name;
        // Ends the timer before fired and frame, which its callback refers to, go out of scope.
        n->removeFromParent();
    }

    auto n = add();
    int count = 0;
    n->schedule(
        "k", [&count](float) { ++count; }, 1.f);
    n->schedule(
        "k", [&count](float) { ++count; }, 0.25f);  // same key: new interval, one timer
    frames(60);
    // 60 frames make 1 s, so 0.25 s fires 4 times; a surviving 1 s timer would make it 5.
    EXPECT_EQ(count, 4);
}

TEST_F(StepSafetyTest, ACallbackMayUnscheduleOrRescheduleItselfAndItsNode) {
    auto n = add();
    int once = 0, other = 0;
    n->schedule("once", [&](float) {
        ++once;
        n->unschedule("once");
        n->schedule("other", [&other](float) { ++other; });
    });
    frames(3);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(other, 2);  // scheduled during frame 1, runs from frame 2

    auto doomed = add();
    std::weak_ptr<Node> watch = doomed;
    int ticks = 0;
    // Captures a raw pointer, since a strong one stored in the node's own callback would keep the
    // node alive and watch would never expire.
    doomed->schedule("bye", [&ticks, raw = doomed.get()](float) {
        ++ticks;
        raw->removeFromParent();
    });
    doomed.reset();
    frames(2);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(watch.expired());
}

// Actions and callbacks often hold nodes by value. When stopping them drops the
// last reference to a node the managers know (one that has left a scene), its
// destructor reaches the managers while they are still walking their lists.
TEST_F(StepSafetyTest, StoppingWhatHoldsTheLastReferenceToAnotherNode) {
    struct Case {
        const char* name;
        std::function<void(Node& holder, Ref<Node> held)> hold;
        std::function<void(Node& holder)> stop;
    };
    const Case cases[] = {
        {"actions stopped",
         [](Node& holder, Ref<Node> held) {
             // The 5 s delay is never reached in these few frames; the closure matters only for
             // the reference it holds.
             holder.runAction(
                 act::seq(act::delay(5.f), act::callFunc([held] { held->setTag(1); })));
             holder.runAction(act::delay(5.f));
         },
         [](Node& holder) { holder.stopAllActions(); }},
        {"callbacks unscheduled",
         [](Node& holder, Ref<Node> held) {
             holder.schedule(
                 "a", [held](float) { held->setTag(1); }, 5.f);
             holder.schedule(
                 "b", [](float) {}, 5.f);
         },
         [](Node& holder) { holder.unscheduleAllCallbacks(); }},
        {"holder removed",
         [](Node& holder, Ref<Node> held) {
             holder.runAction(
                 act::seq(act::delay(5.f), act::callFunc([held] { held->setTag(1); })));
             // Here an action and a schedule each hold a reference, so the node is freed only once
             // removal has dropped both.
             holder.schedule(
                 "a", [held](float) { held->setTag(2); }, 5.f);
         },
         [](Node& holder) { holder.removeFromParent(); }},
    };
    for (const auto& c : cases) {
        auto holder = add();
        auto held = add();
        held->runAction(act::delay(10.f));
        held->removeFromParent();  // paused and known to both managers
        std::weak_ptr<Node> watch = held;
        // Moving leaves the stored closures as the only owners, so the node's destructor runs
        // inside the stop call below.
        c.hold(*holder, std::move(held));
        frames(1);
        c.stop(*holder);
        EXPECT_TRUE(watch.expired()) << c.name;
        EXPECT_EQ(holder->getNumberOfRunningActions(), 0) << c.name;
        frames(1);
        // The managers still work for everyone else.
        auto other = add();
        int ticks = 0;
        other->runAction(tick(2, [&ticks](Node*) { ++ticks; }));
        frames(3);
        EXPECT_EQ(ticks, 2) << c.name;
    }
}

}  // namespace
}  // namespace eng
