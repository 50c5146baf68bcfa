// The frame loop: when scenes are swapped, when their hooks run, and where
// touches and the back key go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CountingRenderer.h"
#include "RecordingObserver.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

namespace eng {
namespace {

// The tests play the host: they queue touches and back keys, step the loop by this fixed time and
// compare what the probe layers wrote down with the expected order. No real clock is involved, so
// a transition of half a second is 30 steps.
constexpr float kFrame = 1.f / 60.f;

// Everything that happens, in order, as "who what".
using Journal = std::vector<std::string>;

// Writes each hook and input it receives into a journal shared with the other probes, so the order
// between layers and scenes can be compared as one list. The touches are also kept whole, for
// checks of their points.
class ProbeLayer : public Layer {
public:
    ProbeLayer(std::string name, Journal& j) : name_(std::move(name)), journal_(j) {
        // Both kinds of input are on from the start; a test that wants a deaf layer turns them off
        // itself.
        setTouchEnabled(true);
        setKeypadEnabled(true);
    }
    void onEnter() override {
        // The base class has to run as well, or the layer would not be entered as far as the
        // engine is concerned. The note comes after it.
        Layer::onEnter();
        note("enter");
    }
    void onExit() override {
        Layer::onExit();
        note("exit");
    }
    void onTouchBegan(const Touch& t) override {
        touches.push_back(t);
        note("began");
        // Called after the note, so whatever the callback causes stands later in the journal than
        // the touch itself.
        if (onBegan) onBegan();
    }
    void onTouchMoved(const Touch& t) override {
        touches.push_back(t);
        note("moved");
    }
    void onTouchEnded(const Touch& t) override {
        touches.push_back(t);
        note("ended");
    }
    void onKeyBack() override { note("back"); }
    // Reached only in tests that schedule the update on the layer.
    void update(float) override {
        note("update");
        if (onUpdate) onUpdate();
    }

    void note(const std::string& what) { journal_.push_back(name_ + " " + what); }

    std::vector<Touch> touches;
    std::function<void()> onBegan;
    std::function<void()> onUpdate;

private:
    std::string name_;
    // Not owned: the journal must outlive every layer that writes to it.
    Journal& journal_;
};

// Records scene names from the moment it is made. Tests create it after the first scene is
// running, so that one is missing from the list on purpose.
class SceneObserver : public test::RecordingObserver {
public:
    void onScene(const std::string& name) override { scenes.push_back(name); }
    std::vector<std::string> scenes;
};

class DirectorTest : public ::testing::Test {
protected:
    // The Director is one object for the whole program, so each test starts from a reset one and
    // leaves a reset one behind.
    void SetUp() override { d().reset(); }
    void TearDown() override {
        // Done here, while the journal still exists, because scenes let go by the reset may still
        // write to it.
        d().reset();
        // One test changes the frame size, and the view helper counts on 640 x 960.
        d().setFrameSize({640, 960});
    }
    static Director& d() { return Director::getInstance(); }

    // A scene named `name` holding one probe layer.
    std::shared_ptr<Scene> makeScene(const std::string& name, ProbeLayer** layer = nullptr) {
        auto scene = Scene::create(name);
        auto l = std::make_shared<ProbeLayer>(name, journal);
        scene->addChild(l);
        // A plain pointer into the scene, good only as long as something holds the scene.
        if (layer) *layer = l.get();
        return scene;
    }
    static void frames(int n) {
        // 30 frames are half a second of game time.
        for (int i = 0; i < n; ++i) d().mainLoop(kFrame);
    }
    // Window pixels for a design point, with the default 640 x 960 frame.
    static Vec2 view(float x, float y) { return {x, 960.f - y}; }

    // Belongs to the fixture, so it outlives the scenes a test makes.
    Journal journal;
};

TEST_F(DirectorTest, ReplacementWaitsForTheEndOfTheFrameAndExitsTheOldScene) {
    ProbeLayer* oldLayer = nullptr;
    auto old = makeScene("Old", &oldLayer);  // kept, to look at it after the swap
    d().runWithScene(old);
    oldLayer->scheduleUpdate();
    frames(1);
    // Drops the entering and the first update, so the list below holds one frame only.
    journal.clear();

    SceneObserver observer;
    ProbeLayer* newLayer = nullptr;
    auto next = makeScene("New", &newLayer);  // built by the caller, as a scene function does
    oldLayer->onUpdate = [&] {
        // Called from the middle of an update, the moment when an immediate swap would pull the
        // running layer out from under its own code.
        d().replaceScene(next);
        oldLayer->note("still running");
        oldLayer->onUpdate = nullptr;
    };
    frames(1);
    // The old layer finishes its update, then exits, and only then does the new one enter, all
    // within the same frame.
    EXPECT_EQ(journal, (Journal{"Old update", "Old still running", "Old exit", "New enter"}));
    EXPECT_EQ(observer.scenes, (std::vector<std::string>{"New"}));
    EXPECT_EQ(d().getRunningScene(), next.get());
    // Can be asked after the swap only because the test still holds the old scene.
    EXPECT_FALSE(oldLayer->isRunning());
}

TEST_F(DirectorTest, TheSceneMadeToRunIsKnownAtOnce) {
    d().runWithScene(makeScene("A"));
    SceneObserver observer;
    auto b = makeScene("B");
    // No frame has run yet when the checks below are made.
    d().replaceScene(Transition::fade(0.5f, b));
    // Before the swap, and named after the incoming scene.
    EXPECT_EQ(d().getRunningScene(), b.get());
    EXPECT_EQ(observer.scenes, (std::vector<std::string>{"B"}));
}

struct TransitionCase {
    const char* name;
    // Puts the next scene into the transition under test.
    std::function<std::shared_ptr<Scene>(std::shared_ptr<Scene>)> wrap;
    int frames;  // of the transition
};

TEST_F(DirectorTest, TransitionsEnterAtOnceExitAtTheEndAndBlockTouches) {
    const TransitionCase cases[] = {
        {"fade 0.5 s", [](auto s) { return Transition::fade(0.5f, s); }, 30},
        {"fade 1 s", [](auto s) { return Transition::fade(1.f, s); }, 60},
        {"slide 1 s", [](auto s) { return Transition::slideInTop(1.f, s); }, 60},
    };
    for (const auto& c : cases) {
        // Reset comes before the clear, so notes left by the previous case's scenes do not leak
        // into this one.
        d().reset();
        journal.clear();
        ProbeLayer* oldLayer = nullptr;
        ProbeLayer* newLayer = nullptr;
        auto old = makeScene("Old", &oldLayer);
        d().runWithScene(old);
        frames(1);
        d().replaceScene(c.wrap(makeScene("New", &newLayer)));
        frames(1);
        // Both scenes are entered after the first frame, and the old one has not exited.
        EXPECT_EQ(journal, (Journal{"Old enter", "New enter"})) << c.name;
        EXPECT_TRUE(d().isInTransition()) << c.name;

        // A whole tap during the transition reaches neither scene.
        d().queueTouchBegan(0, view(100, 100));
        frames(1);
        d().queueTouchEnded(0, view(100, 100));
        d().queueBackKey();
        // With the two frames already run this makes two fewer than the transition lasts: for 30
        // frames, 1 + 1 + 26 = 28. The three frames below then pass the end by one.
        frames(c.frames - 4);
        EXPECT_TRUE(oldLayer->isRunning()) << c.name;
        EXPECT_TRUE(oldLayer->touches.empty() && newLayer->touches.empty()) << c.name;

        frames(3);
        EXPECT_FALSE(d().isInTransition()) << c.name;
        // The new scene does not enter a second time when the transition hands over to it.
        EXPECT_EQ(journal, (Journal{"Old enter", "New enter", "Old exit"})) << c.name;
        // The running scene is the wrapped one itself, not the transition around it.
        EXPECT_EQ(d().getRunningScene(), newLayer->getParent()) << c.name;

        // The same finger id as the blocked tap, now delivered, so nothing of the earlier touch is
        // left over.
        d().queueTouchBegan(0, view(100, 100));
        frames(1);
        EXPECT_EQ(newLayer->touches.size(), 1u) << c.name;
        EXPECT_TRUE(oldLayer->touches.empty()) << c.name;
    }
}

TEST_F(DirectorTest, BothScenesAreDrawnDuringASlide) {
    // Counts how often it is drawn, through a reference to a variable of the test.
    struct Mark : Node {
        explicit Mark(int& n) : count(n) {}
        void draw(Renderer&, const Affine&) override { ++count; }
        int& count;
    };
    int oldDraws = 0, newDraws = 0;
    auto a = makeScene("A");
    a->addChild(std::make_shared<Mark>(oldDraws));
    auto b = makeScene("B");
    b->addChild(std::make_shared<Mark>(newDraws));
    // Without a renderer nothing would be drawn and both counts would stay 0.
    d().setRenderer(std::make_unique<test::CountingRenderer>());
    d().runWithScene(a);
    d().replaceScene(Transition::slideInTop(1.f, b));
    // Half of the 60-frame slide, so both scenes are still on screen at the end. The checks allow
    // one frame without a draw.
    frames(30);
    d().setRenderer(nullptr);
    EXPECT_GE(oldDraws, 29);
    EXPECT_GE(newDraws, 29);
}

TEST_F(DirectorTest, ATouchThatStartedDuringATransitionStaysUnseen) {
    ProbeLayer* newLayer = nullptr;
    d().runWithScene(makeScene("Old"));
    // A fade of 0.1 s lasts 6 frames, so the touch begins inside it and the 10 frames below run
    // past its end.
    d().replaceScene(Transition::fade(0.1f, makeScene("New", &newLayer)));
    frames(1);
    d().queueTouchBegan(0, view(10, 10));
    frames(10);
    ASSERT_FALSE(d().isInTransition());
    // The layer never saw this finger go down, so its move and its lifting must not arrive either,
    // although the transition is over.
    d().queueTouchMoved(0, view(20, 20));
    d().queueTouchEnded(0, view(20, 20));
    frames(1);
    EXPECT_TRUE(newLayer->touches.empty());
}

TEST_F(DirectorTest, OnlyTheFirstFingerIsFollowed) {
    ProbeLayer* layer = nullptr;
    d().runWithScene(makeScene("S", &layer));
    journal.clear();
    d().queueTouchBegan(1, view(100, 100));
    d().queueTouchBegan(2, view(500, 500));  // a second finger: ignored
    d().queueTouchMoved(2, view(510, 510));
    d().queueTouchMoved(1, view(110, 130));
    d().queueTouchEnded(2, view(510, 510));
    d().queueTouchMoved(1, view(120, 140));
    d().queueTouchEnded(1, view(120, 140));
    // Finger 2 counts as new here: it is followed from this beginning on, and nothing it did
    // before is made up for.
    d().queueTouchBegan(2, view(300, 300));  // after the first lifted: followed
    frames(1);
    // The first finger's two moves of the frame arrive as one.
    EXPECT_EQ(journal, (Journal{"S began", "S moved", "S ended", "S began"}));
    ASSERT_EQ(layer->touches.size(), 4u);
    const Touch& first = layer->touches[0];
    EXPECT_EQ(first.getLocation(), Vec2(100, 100));
    // A touch that has just begun has no earlier point, so its previous location is its own.
    EXPECT_EQ(first.getPreviousLocation(), first.getLocation());
    // Measured from the beginning at (100, 100) to (120, 140), with the step through (110, 130)
    // folded in.
    EXPECT_EQ(layer->touches[1].getDelta(), Vec2(20, 40));
    EXPECT_EQ(layer->touches[2].getLocation(), Vec2(120, 140));
    EXPECT_EQ(layer->touches[3].getLocation(), Vec2(300, 300));
}

// What one frame's queue becomes: "b" began, "m" moved, "e" ended (each at a
// point of its own), "k" the back key; the touch's id after the letter.
TEST_F(DirectorTest, MovesQueuedInOneFrameReachTheGameAsOneFromThePointDeliveredLast) {
    struct Case {
        const char* what;
        std::vector<std::string> queue;
        Journal seen;
        std::vector<Vec2> deltas;  // of each move seen, in design points
    };
    // Moves merge only while nothing else of the followed touch or the back key stands between
    // them. With the key in the middle, the first move is (10, -10) and the later two join into
    // (30, -30), because the key took a step of its own.
    const Case cases[] = {
        {"four moves of a fast display", {"b1", "m1", "m1", "m1", "m1"},
         {"S began", "S moved"}, {{40, -40}}},
        {"a tap with moves between", {"b1", "m1", "m1", "e1"},
         {"S began", "S moved", "S ended"}, {{20, -20}}},
        {"lifted and put down again", {"b1", "m1", "m1", "e1", "b1", "m1", "m1"},
         {"S began", "S moved", "S ended", "S began", "S moved"}, {{20, -20}, {20, -20}}},
        {"the back key keeps its place", {"b1", "m1", "k", "m1", "m1"},
         {"S began", "S moved", "S back", "S moved"}, {{10, -10}, {30, -30}}},
        {"a second finger's moves change nothing", {"b1", "m2", "m1", "m2", "m1"},
         {"S began", "S moved"}, {{40, -40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProbeLayer* layer = nullptr;
        d().reset();
        d().runWithScene(makeScene("S", &layer));
        journal.clear();
        // Each event 10 points right and 10 up of the one before it.
        float x = 100, y = 500;
        for (const std::string& e : c.queue) {
            // Every event steps the point, even a key or a second finger, so a delta tells how
            // many events it spans: (40, -40) is four steps.
            x += 10;
            y -= 10;
            // The key has no digit, and its id is not used.
            const int id = e.size() > 1 ? e[1] - '0' : 0;
            if (e[0] == 'b') d().queueTouchBegan(id, view(x, y));
            if (e[0] == 'm') d().queueTouchMoved(id, view(x, y));
            if (e[0] == 'e') d().queueTouchEnded(id, view(x, y));
            if (e[0] == 'k') d().queueBackKey();
        }
        frames(1);
        // Only input is compared here.
        std::erase(journal, "S update");
        EXPECT_EQ(journal, c.seen);
        std::vector<Vec2> deltas;
        size_t touch = 0;
        for (const std::string& seen : journal) {
            // The back key has a journal entry but no stored touch, so it must not advance the
            // index; otherwise later deltas would be read from the wrong touch.
            if (seen == "S back") continue;
            if (seen == "S moved") deltas.push_back(layer->touches[touch].getDelta());
            ++touch;
        }
        EXPECT_EQ(deltas, c.deltas);
    }
}

TEST_F(DirectorTest, AMoveOfTheNextFrameCountsFromTheLastPointDelivered) {
    ProbeLayer* layer = nullptr;
    d().runWithScene(makeScene("S", &layer));
    d().queueTouchBegan(0, view(100, 100));
    d().queueTouchMoved(0, view(110, 100));
    d().queueTouchMoved(0, view(130, 100));
    frames(1);
    d().queueTouchMoved(0, view(135, 100));
    frames(1);
    // One beginning, one joined move to 130 and the move of the second frame.
    ASSERT_EQ(layer->touches.size(), 3u);
    // Neither 110, the point that was folded away, nor 100, where the touch began.
    EXPECT_EQ(layer->touches[2].getPreviousLocation(), Vec2(130, 100));
    EXPECT_EQ(layer->touches[2].getDelta(), Vec2(5, 0));
}

TEST_F(DirectorTest, ViewPointsConvertWithSeparateFactorsAndYUp) {
    struct Case {
        Size frame;
        Vec2 view, design;
    };
    // The scale comes first, then the flip. For a 640 x 480 frame, view y 240 becomes 240 x 960 /
    // 480 = 480 and then 960 - 480 = 480. For 1280 x 960, x 640 halves to 320 and y 240 becomes
    // 720.
    const Case cases[] = {
        {{640, 960}, {0, 0}, {0, 960}},
        {{640, 960}, {640, 960}, {640, 0}},
        {{320, 480}, {160, 120}, {320, 720}},
        {{640, 480}, {320, 240}, {320, 480}},   // y stretched twice, x not
        {{1280, 960}, {640, 240}, {320, 720}},  // x squeezed, y not
    };
    for (const auto& c : cases) {
        // Undone in TearDown.
        d().setFrameSize(c.frame);
        EXPECT_EQ(d().convertToGL(c.view), c.design)
            << c.frame.width << "x" << c.frame.height << " at " << c.view.x << "," << c.view.y;
    }
}

TEST_F(DirectorTest, TouchesReachEveryEnabledLayerTopmostFirstAndThenObservers) {
    auto scene = Scene::create("S");
    auto low = std::make_shared<ProbeLayer>("low", journal);
    auto high = std::make_shared<ProbeLayer>("high", journal);
    auto under = std::make_shared<ProbeLayer>("under", journal);  // negative z, below its parent
    auto nested = std::make_shared<ProbeLayer>("nested", journal);
    auto off = std::make_shared<ProbeLayer>("off", journal);
    // This layer has the highest z of all, so if it were asked at all it would come first.
    off->setTouchEnabled(false);
    off->setKeypadEnabled(false);
    // Touches stay on, so touch and key are seen to be switched separately.
    high->setKeypadEnabled(false);
    scene->addChild(low, 0);
    scene->addChild(high, 5);
    scene->addChild(off, 9);
    low->addChild(nested, 1);
    low->addChild(under, -1);
    struct Watcher : TouchObserver {
        explicit Watcher(Journal& j) : journal(j) {}
        void touchBegan(const Touch&) override { journal.push_back("observer began"); }
        void touchMoved(const Touch&) override {}
        void touchEnded(const Touch&) override { journal.push_back("observer ended"); }
        Journal& journal;
    } watcher(journal);
    // Registered by address, so it has to be removed before it goes out of scope at the end of the
    // test.
    d().addTouchObserver(&watcher);
    d().runWithScene(scene);
    journal.clear();

    d().queueTouchBegan(0, view(5, 5));
    frames(1);
    // The reverse of drawing order: high at z 5, then low's child at z 1, low itself, its child at
    // z -1, and the observer after all layers.
    EXPECT_EQ(journal, (Journal{"high began", "nested began", "low began", "under began",
                                "observer began"}));
    journal.clear();
    d().queueBackKey();
    frames(1);
    // The key travels in the same order but skips the layer whose keypad is off.
    EXPECT_EQ(journal, (Journal{"nested back", "low back", "under back"}));
    d().removeTouchObserver(&watcher);
}

TEST_F(DirectorTest, AClaimedTouchReachesNoLayerButMovesObserversAndDragsBegunElsewhereStill) {
    // The claim sits on the lower layer and takes points left of x 100: even
    // the layer above it must not see them.
    auto scene = Scene::create("S");
    auto low = std::make_shared<ProbeLayer>("low", journal);
    auto high = std::make_shared<ProbeLayer>("high", journal);
    scene->addChild(low, 0);
    scene->addChild(high, 5);
    struct LeftClaim : TouchClaim {
        explicit LeftClaim(Journal& j) : journal(j) {}
        // Returning true takes the touch. A refusal is not noted, so the journal shows claims that
        // succeeded and no others.
        bool take(const Touch& t, const char* what) {
            if (t.location.x >= 100.f) return false;
            journal.push_back(what);
            return true;
        }
        bool claimTouchBegan(const Touch& t) override { return take(t, "claim began"); }
        bool claimTouchEnded(const Touch& t) override { return take(t, "claim ended"); }
        Journal& journal;
    } claim(journal);
    // Set by address like the observer, and taken off again before the test ends.
    low->setTouchClaim(&claim);
    struct Watcher : TouchObserver {
        explicit Watcher(Journal& j) : journal(j) {}
        void touchBegan(const Touch&) override { journal.push_back("observer began"); }
        void touchMoved(const Touch&) override { journal.push_back("observer moved"); }
        void touchEnded(const Touch&) override { journal.push_back("observer ended"); }
        Journal& journal;
    } watcher(journal);
    d().addTouchObserver(&watcher);
    d().runWithScene(scene);
    journal.clear();

    d().queueTouchBegan(0, view(50, 50));
    d().queueTouchMoved(0, view(60, 50));
    // The beginning at x 50 was claimed, but at x 200 the claim refuses, so the layers get an
    // ending without having seen the beginning.
    d().queueTouchEnded(0, view(200, 50));  // lifted outside the claim
    frames(1);
    // There is no claim for moves, so the layers see the move at x 60 even though the touch began
    // inside the claim. The observer sees everything, claimed or not.
    EXPECT_EQ(journal, (Journal{"claim began", "observer began", "high moved", "low moved",
                                "observer moved", "high ended", "low ended", "observer ended"}));
    journal.clear();
    d().queueTouchBegan(0, view(50, 50));
    d().queueTouchEnded(0, view(50, 50));  // begun and lifted inside it
    frames(1);
    // Claimed at both ends, the tap leaves no trace in the layers.
    EXPECT_EQ(journal, (Journal{"claim began", "observer began", "claim ended", "observer ended"}));
    journal.clear();
    // A touch the layers saw begin ends with them, lifted inside the claim too.
    d().queueTouchBegan(0, view(200, 50));
    d().queueTouchEnded(0, view(50, 50));
    frames(1);
    // The claim is not even noted here: where the touch began decides, not where it is lifted.
    EXPECT_EQ(journal, (Journal{"high began", "low began", "observer began", "high ended",
                                "low ended", "observer ended"}));
    journal.clear();
    // A layer with touches off claims nothing either.
    low->setTouchEnabled(false);
    d().queueTouchBegan(0, view(50, 50));
    frames(1);
    // The upper layer now gets a touch at x 50, which the claim took before.
    EXPECT_EQ(journal, (Journal{"high began", "observer began"}));
    // Lifts the finger so that none stays down, while the observer it reports to is still
    // registered.
    d().queueTouchEnded(0, view(50, 50));
    frames(1);
    d().removeTouchObserver(&watcher);
    low->setTouchClaim(nullptr);
}

TEST_F(DirectorTest, ALayerRemovedByAnEarlierHandlerGetsNothingMore) {
    auto scene = Scene::create("S");
    auto top = std::make_shared<ProbeLayer>("top", journal);
    auto bottom = std::make_shared<ProbeLayer>("bottom", journal);
    scene->addChild(bottom, 0);
    scene->addChild(top, 1);
    // Runs while the same touch is still on its way to the lower layer.
    top->onBegan = [&] { bottom->removeFromParent(); };
    d().runWithScene(scene);
    journal.clear();
    d().queueTouchBegan(0, view(1, 1));
    frames(1);
    // The lower layer exits at once and its own beginning never arrives. The test still holds it,
    // so it is skipped because it was removed, not because it is gone.
    EXPECT_EQ(journal, (Journal{"top began", "bottom exit"}));
}

TEST_F(DirectorTest, FramesDrawnOnDemandShowTheLatestState) {
    struct Mark : Node {
        // Keeps the x where each draw placed the node, so both the number of draws and their
        // position can be checked.
        void draw(Renderer&, const Affine& world) override { drawnAt.push_back(world.tx); }
        std::vector<float> drawnAt;
    };
    auto scene = makeScene("S");
    auto mark = std::make_shared<Mark>();
    scene->addChild(mark);
    mark->runAction(act::moveBy(1.f, {60.f, 0.f}));
    d().setRenderer(std::make_unique<test::CountingRenderer>());
    // From here frames move the game on without drawing it.
    d().setDrawsEveryFrame(false);
    d().runWithScene(scene);
    frames(30);
    EXPECT_TRUE(mark->drawnAt.empty());
    d().drawPendingFrame();
    // The second request finds nothing changed since the first, so one draw is expected in all.
    d().drawPendingFrame();  // nothing new to draw
    // The Director is shared, so drawing each frame is switched back on.
    d().setDrawsEveryFrame(true);
    d().setRenderer(nullptr);
    ASSERT_EQ(mark->drawnAt.size(), 1u);
    // 60 points a second for half a second. The tolerance is for adding up thirty steps of 1/60.
    EXPECT_NEAR(mark->drawnAt[0], 30.f, 1e-3f);
}

TEST_F(DirectorTest, StoppedAnimationStepsAndDrawsNothing) {
    ProbeLayer* layer = nullptr;
    d().runWithScene(makeScene("S", &layer));
    int calls = 0;
    // An endless action shows whether frames are stepped: the count stands still exactly when the
    // actions do.
    layer->runAction(act::repeatForever(act::callFunc([&calls] { ++calls; })));
    frames(1);
    const int before = calls;
    const double time = d().getTotalTime();
    d().stopAnimation();
    // Queued while stopped: it must wait and be neither delivered nor lost.
    d().queueTouchBegan(0, view(1, 1));
    frames(5);
    EXPECT_EQ(calls, before);
    // Compared exactly, because no time at all may be added.
    EXPECT_EQ(d().getTotalTime(), time);
    EXPECT_TRUE(layer->touches.empty());
    d().startAnimation();
    frames(1);
    // Only more than before, as the number of calls in one step is not what is tested.
    EXPECT_GT(calls, before);
    EXPECT_EQ(layer->touches.size(), 1u);  // the queued touch was kept
}

TEST_F(DirectorTest, AReplacementDuringATransitionFinishesItFirst) {
    ProbeLayer* a = nullptr;
    d().runWithScene(makeScene("A", &a));
    d().replaceScene(Transition::fade(1.f, makeScene("B")));
    // Only 10 of the fade's 60 frames, so it is well short of its end.
    frames(10);
    auto c = makeScene("C");
    d().replaceScene(c);
    frames(1);
    // The unfinished fade is closed as if it had run out: A exits, B becomes the scene and then
    // leaves for C like any other. B enters once only.
    EXPECT_EQ(journal, (Journal{"A enter", "B enter", "A exit", "B exit", "C enter"}));
    EXPECT_EQ(d().getRunningScene(), c.get());
    EXPECT_FALSE(d().isInTransition());
}

// The dish models go from scene to scene: the next scene is built (and takes
// the model) while the old one still runs, often with its actions paused by a
// dialog, and the old scene exits only when the transition ends.
TEST_F(DirectorTest, AModelTakenByTheNextSceneKeepsWorkingActionsAndSchedules) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Scene>(std::shared_ptr<Scene>)> wrap;
    };
    const Case cases[] = {
        {"straight swap", [](auto s) { return s; }},
        {"fade", [](auto s) { return Transition::fade(0.5f, s); }},
        {"slide", [](auto s) { return Transition::slideInTop(0.5f, s); }},
    };
    for (const auto& c : cases) {
        d().reset();
        auto model = Node::create();
        // A child, so that the actions below are checked deeper in the tree and not only on the
        // node that changes parents.
        auto topping = Node::create();
        model->addChild(topping);
        auto old = makeScene("Old");
        old->addChild(model);
        d().runWithScene(old);
        topping->runAction(act::repeatForever(act::rotateBy(1.f, 360.f)));
        frames(1);
        // Does what a dialog does: it pauses everything that runs and keeps the list for later.
        // The spinning topping is in it.
        const std::vector<Node*> paused = d().getActionManager().pauseAllRunningActions();
        ASSERT_FALSE(paused.empty()) << c.name;

        auto next = makeScene("Next");
        // The model leaves a running scene for one that has not been entered yet, so for now it
        // does not run at all.
        next->addChild(model);  // the next scene's init takes the model
        int ticks = 0;
        model->schedule("tick", [&ticks](float) { ++ticks; });
        // Started while the model stands outside the running scene and after the pause; both
        // actions must still play once the new scene enters.
        model->runAction(act::moveBy(10.f / 60, {10, 0}));
        topping->runAction(act::fadeOut(10.f / 60));
        d().replaceScene(c.wrap(next));
        // The longest transition here takes 30 frames and the actions 10, so everything is over by
        // then.
        frames(40);  // past the end of any transition

        EXPECT_FALSE(d().isInTransition()) << c.name;
        EXPECT_TRUE(model->isRunning()) << c.name;
        EXPECT_NEAR(model->getPositionX(), 10.f, 1e-3f) << c.name;
        EXPECT_EQ(topping->getOpacity(), 0) << c.name;
        // One frame of the 40 may go to the swap itself.
        EXPECT_GE(ticks, 39) << c.name;
        // The pause made in the old scene must not cling to the model in the new one.
        EXPECT_FALSE(d().getActionManager().isTargetPaused(model.get())) << c.name;
        // Resuming nodes that already run must change nothing, and the ticks go on below. The list
        // holds plain pointers, good here because the test holds both nodes.
        d().getActionManager().resumeTargets(paused);  // the dialog's set, now stale
        frames(1);
        EXPECT_GE(ticks, 40) << c.name;
        // The schedule writes to a counter of this loop pass, so the model is taken out of the
        // running scene before the counter goes.
        model->removeFromParent();
    }
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// The title's back key ends the game; a page's Escape may not (it would leave
// a dead canvas), and the game goes on as if it had not been pressed.
TEST(DirectorBackKeyTest, ABackKeyThatMayNotEndTheGameHasItsEndRefused) {
    // A layer whose back key asks the game to end, from inside the handler.
    struct Title : Layer {
        Title() { setKeypadEnabled(true); }
        void onKeyBack() override { Director::getInstance().end(); }
    };
    auto& d = Director::getInstance();
    // There is no fixture here, so the test resets the Director itself.
    d.reset();
    auto scene = Scene::create("Title");
    scene->addChild(std::make_shared<Title>());
    d.runWithScene(scene);
    // False means that this press may not end the game. The layer still gets the key; only the end
    // it asks for is refused.
    d.queueBackKey(false);
    d.mainLoop(1.f / 60.f);
    EXPECT_FALSE(d.hasEnded());
    // The refusal leaves the scene running as it was.
    EXPECT_EQ(d.getRunningScene(), scene.get());
    d.end();  // ended by something else
    // An end asked for outside a back key must not be put down to one.
    EXPECT_FALSE(d.endedByBackKey());
    // Clears the ended state, so the same scene, still held by the test, can run once more.
    d.reset();
    d.runWithScene(scene);
    // Without an argument the key may end the game.
    d.queueBackKey();
    d.mainLoop(1.f / 60.f);
    EXPECT_TRUE(d.hasEnded());
    EXPECT_TRUE(d.endedByBackKey());
    d.reset();
    // The reset forgets the cause of the end as well.
    EXPECT_FALSE(d.endedByBackKey());
}

}  // namespace
}  // namespace eng
