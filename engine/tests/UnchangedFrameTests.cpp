// A frame is drawn only when something shown changed since the frame drawn
// last. Each single change of the table must cause a draw; setting what is
// already there, or changing what cannot be seen, must not.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CountingRenderer.h"
#include "engine/Action.h"
#include "engine/Canvas.h"
#include "engine/Director.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"

namespace eng {
namespace {

constexpr float kFrame = 1.f / 60.f;

// Every byte gets the same value, alpha included, so a grey of 200 is also an alpha of 200: colour
// equals alpha and the texture is partly see-through.
std::shared_ptr<Texture> plainTexture(int w, int h, uint8_t grey) {
    return std::make_shared<Texture>(w, h, std::vector<uint8_t>(size_t(w) * h * 4, grey));
}

// Each call builds a new SpriteFrame, so two calls with equal arguments give equal contents at
// different addresses. The case for setting the same frame leans on that.
std::shared_ptr<SpriteFrame> frameOf(const std::shared_ptr<Texture>& t, Rect r, const char* name) {
    auto f = std::make_shared<SpriteFrame>();
    f->texture = t;
    f->rect = r;
    f->originalSize = r.size;
    f->name = name;
    return f;
}

// A still scene with one of every kind of drawable node.
struct Stage {
    std::shared_ptr<Scene> scene = Scene::create("Stage");
    // Must stay declared before framed, whose initialiser already reads it: members are
    // initialised in the order they are declared.
    std::shared_ptr<Texture> sheet = plainTexture(64, 64, 200);
    std::shared_ptr<Node> group = Node::create();
    std::shared_ptr<Sprite> sprite = Sprite::createWithTexture(plainTexture(20, 20, 120));
    std::shared_ptr<Sprite> framed = Sprite::createWithFrame(frameOf(sheet, {0, 0, 32, 32}, "a"));
    std::shared_ptr<Sprite> other = Sprite::createWithTexture(plainTexture(10, 10, 60));
    std::shared_ptr<Canvas> canvas = Canvas::create(640, 960);
    std::shared_ptr<ParticleSystem> particles = ParticleSystem::createEmpty();
    std::shared_ptr<ProgressTimer> bar =
        ProgressTimer::create(Sprite::createWithTexture(plainTexture(40, 8, 255)));
    // A view 200 wide onto content 600 wide, so the horizontal offset can run from 200 - 600 =
    // -400 up to 0. The scrolling cases pick their offsets by this range.
    std::shared_ptr<ScrollView> strip = ScrollView::create({200, 50}, {600, 50});
    std::shared_ptr<Node> hiddenGroup = Node::create();
    std::shared_ptr<Sprite> underHidden = Sprite::createWithTexture(plainTexture(8, 8, 30));

    // Builds the tree but does not run it; the tests hand the scene to the Director. The distinct
    // z orders 1, 2 and 3 in the group let a case change the drawing order: the sprite at z 5, for
    // one, passes both siblings.
    Stage() {
        scene->addChild(group);
        group->addChild(sprite, 1);
        group->addChild(framed, 2);
        group->addChild(other, 3);
        scene->addChild(canvas);
        particles->setTotalParticles(10);
        // At a rate of zero nothing is emitted, so the system can be part of a stage that stands
        // still. Cases start it by raising the rate.
        particles->setEmissionRate(0.f);
        particles->setLife(0.5f);
        scene->addChild(particles);
        bar->setPercentage(50.f);
        scene->addChild(bar);
        strip->getContainer()->addChild(Sprite::createWithTexture(plainTexture(600, 50, 80)));
        scene->addChild(strip);
        hiddenGroup->setVisible(false);
        hiddenGroup->addChild(underHidden);
        scene->addChild(hiddenGroup);
        sprite->setPosition(100, 100);
        framed->setPosition(200, 200);
    }
};

// The Director is a singleton shared by all these tests, so each one begins and ends by resetting
// it. The helpers step it by fixed frames and read from mainLoop's result whether a frame was
// drawn.
class UnchangedFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        d().reset();
        d().setRenderer(std::make_unique<test::CountingRenderer>());
        // With this on, mainLoop draws by itself and its result can be counted; with it off, a
        // frame waits for drawPendingFrame.
        d().setDrawsEveryFrame(true);
        d().setSkipsUnchangedFrames(true);
    }
    void TearDown() override {
        d().reset();
        d().setRenderer(nullptr);
    }
    static Director& d() { return Director::getInstance(); }
    // Frames drawn out of n.
    static int drawn(int n) {
        int count = 0;
        // Each call also steps the stage by a sixtieth of a second, so drawn(30) covers half a
        // second of actions and particles, drawn or not.
        for (int i = 0; i < n; ++i) count += d().mainLoop(kFrame) ? 1 : 0;
        return count;
    }
    // Runs the stage until it stands still; false if it never does.
    static bool settle() {
        // Three frames in a row without a draw count as standing still. Ten rounds give the stage
        // at most 30 frames, half a second, to get there.
        for (int i = 0; i < 10; ++i)
            if (drawn(3) == 0) return true;
        return false;
    }
};

TEST_F(UnchangedFrameTest, EverySingleChangeOfWhatShowsDrawsTheNextFrame) {
    struct Case {
        const char* name;
        std::function<void(Stage&)> change;
    };
    // Two entries are subtler than they look. -0.f == 0.f is true in C++, so a position setter
    // that compares with == would miss the "-0 over 0" case. The reorder case gives the sprite z
    // 2, the value framed already has, so the two tie.
    const std::vector<Case> cases = {
        {"position", [](Stage& s) { s.sprite->setPosition(101, 100); }},
        {"position x", [](Stage& s) { s.sprite->setPositionX(99); }},
        {"position y", [](Stage& s) { s.sprite->setPositionY(99); }},
        {"position -0 over 0", [](Stage& s) { s.group->setPositionX(-0.f); }},
        {"scale", [](Stage& s) { s.sprite->setScale(2.f); }},
        {"scale x", [](Stage& s) { s.sprite->setScaleX(0.5f); }},
        {"scale y", [](Stage& s) { s.sprite->setScaleY(0.5f); }},
        {"rotation", [](Stage& s) { s.sprite->setRotation(10.f); }},
        {"anchor",
         [](Stage& s) {
             s.sprite->setAnchorPoint({0.f, 0.f});
         }},
        {"content size",
         [](Stage& s) {
             // The group has no picture of its own, yet a new size on it must count as a change.
             s.group->setContentSize({5, 5});
         }},
        {"opacity", [](Stage& s) { s.sprite->setOpacity(100); }},
        {"colour",
         [](Stage& s) {
             s.sprite->setColor({255, 0, 0});
         }},
        {"hidden", [](Stage& s) { s.sprite->setVisible(false); }},
        {"hidden group shown", [](Stage& s) { s.hiddenGroup->setVisible(true); }},
        {"flip x", [](Stage& s) { s.sprite->setFlipX(true); }},
        {"flip y", [](Stage& s) { s.sprite->setFlipY(true); }},
        {"blend", [](Stage& s) { s.sprite->setBlendFunc(BlendFunc::ADDITIVE); }},
        {"texture", [](Stage& s) { s.sprite->setTexture(plainTexture(20, 20, 121)); }},
        {"frame of the same size",
         [](Stage& s) {
             // Same texture and size, but another part of the sheet. The sheet is one flat grey,
             // so the pixels come out alike: the draw must follow from the changed rect, not from
             // comparing pictures.
             s.framed->setSpriteFrame(frameOf(s.sheet, {32, 0, 32, 32}, "b"));
         }},
        {"texture rect",
         [](Stage& s) {
             s.framed->setTextureRect({0, 32, 32, 32});
         }},
        {"frame animation",
         [](Stage& s) {
             // The 0.01 s is shorter than one step of about 0.0167 s, so the single mainLoop after
             // the change gets past "a", which is already showing, to "c".
             std::vector<std::shared_ptr<SpriteFrame>> frames = {
                 frameOf(s.sheet, {0, 0, 32, 32}, "a"), frameOf(s.sheet, {32, 32, 32, 32}, "c")};
             s.framed->runAction(act::animate(frames, 0.01f, false));
         }},
        {"z order", [](Stage& s) { s.sprite->setLocalZOrder(5); }},
        {"reorder at the same z", [](Stage& s) { s.group->reorderChild(s.sprite.get(), 2); }},
        {"child added", [](Stage& s) { s.group->addChild(Node::create()); }},
        {"child removed", [](Stage& s) { s.other->removeFromParent(); }},
        {"all children removed", [](Stage& s) { s.group->removeAllChildren(); }},
        {"moved to another parent", [](Stage& s) { s.scene->addChild(s.other); }},
        {"canvas drawn into", [](Stage& s) { s.canvas->drawNode(*s.other); }},
        {"canvas stamped",
         [](Stage& s) {
             s.canvas->drawStamps(*s.other, {{5, 5}});
         }},
        {"canvas cleared",
         [](Stage& s) {
             s.canvas->clear({1, 0, 0, 1});
         }},
        {"canvas pixels written",
         [](Stage& s) { s.canvas->writePixels(std::vector<uint8_t>(640 * 960 * 4, 7)); }},
        {"canvas begun",
         [](Stage& s) {
             // Nothing is drawn between the two calls; opening the canvas must count by itself.
             s.canvas->begin();
             s.canvas->end();
         }},
        {"canvas sprite blend",
         [](Stage& s) { s.canvas->getSprite().setBlendFunc(BlendFunc::ERASER); }},
        {"particles started", [](Stage& s) { s.particles->setEmissionRate(100.f); }},
        {"particle texture", [](Stage& s) { s.particles->setTexture(plainTexture(4, 4, 1)); }},
        {"particle blend", [](Stage& s) { s.particles->setBlendAdditive(true); }},
        {"progress", [](Stage& s) { s.bar->setPercentage(60.f); }},
        {"progress midpoint",
         [](Stage& s) {
             s.bar->setMidpoint({0.f, 0.f});
         }},
        {"progress change rate",
         [](Stage& s) {
             s.bar->setBarChangeRate({1.f, 0.f});
         }},
        {"progress sprite",
         [](Stage& s) { s.bar->setSprite(Sprite::createWithTexture(plainTexture(40, 8, 9))); }},
        {"progress sprite's own look", [](Stage& s) { s.bar->getSprite()->setFlipX(true); }},
        {"progress sprite hidden yet drawn",
         [](Stage& s) {
             // A bar draws its sprite even when the sprite's own visible flag is off, so the
             // sprite's changes must not be passed over like those of a hidden node.
             s.bar->getSprite()->setVisible(false);
             s.bar->getSprite()->setOpacity(10);
         }},
        {"scrolled",
         [](Stage& s) {
             // -50 lies inside the range of -400 to 0, so the content really moves.
             s.strip->setContentOffset({-50.f, 0.f});
         }},
        {"scroll view resized",
         [](Stage& s) {
             s.strip->setViewSize({300, 50});
         }},
        {"action moving a node",
         [](Stage& s) {
             // 30 units in one second is half a unit per step, enough for the very next frame to
             // differ.
             s.sprite->runAction(act::moveBy(1.f, {30.f, 0.f}));
         }},
        {"scene replaced", [](Stage&) { d().replaceScene(Scene::create("Next")); }},
        {"transition",
         [](Stage&) { d().replaceScene(Transition::fade(0.5f, Scene::create("Next"))); }},
        {"frame size",
         [](Stage&) {
             d().setFrameSize({320, 480});
         }},
        {"new renderer",
         [](Stage&) { d().setRenderer(std::make_unique<test::CountingRenderer>()); }},
        {"animation restarted",
         [](Stage&) {
             // The scene itself does not change here. One loop runs while stopped, and the first
             // loop after the restart is the one that must draw.
             d().stopAnimation();
             d().mainLoop(kFrame);
             d().startAnimation();
         }},
    };
    for (const Case& c : cases) {
        // A fresh stage for each case, since the changes would otherwise pile up and a later case
        // could start with its change already made.
        Stage stage;
        // The "frame size" case sets another size, so it is set here again to give each case the
        // same start.
        d().setFrameSize({640, 960});
        d().runWithScene(stage.scene);
        // A draw proves something only if the frames before it were not drawn. An unsettled stage
        // therefore ends the test, while a failed EXPECT below lets the remaining cases run.
        ASSERT_TRUE(settle()) << c.name << ": the stage never stands still";
        c.change(stage);
        // Exactly one step is allowed, so a change noticed a frame late fails too.
        EXPECT_TRUE(d().mainLoop(kFrame)) << c.name << " drew nothing";
        EXPECT_TRUE(d().didDrawLastFrame()) << c.name;
        d().reset();
    }
}

TEST_F(UnchangedFrameTest, SettingWhatIsThereOrWhatCannotShowDrawsNothing) {
    struct Case {
        const char* name;
        std::function<void(Stage&)> change;
    };
    const std::vector<Case> cases = {
        {"the same position", [](Stage& s) { s.sprite->setPosition(100, 100); }},
        {"the same look",
         [](Stage& s) {
             // These are the values the sprite already has, so each setter has to see that nothing
             // differs.
             s.sprite->setScale(1.f);
             s.sprite->setRotation(0.f);
             s.sprite->setOpacity(255);
             s.sprite->setColor({255, 255, 255});
             s.sprite->setVisible(true);
             s.sprite->setFlipX(false);
             s.sprite->setBlendFunc(BlendFunc::NORMAL);
         }},
        {"the same frame",
         [](Stage& s) {
             // An equal frame in a new object: comparing pointers would take it for a change.
             s.framed->setSpriteFrame(frameOf(s.sheet, {0, 0, 32, 32}, "a"));
         }},
        {"the same percentage", [](Stage& s) { s.bar->setPercentage(50.f); }},
        {"an action holding still",
         [](Stage& s) {
             // The target is where the sprite stands, so the action runs for a second and writes
             // the same position at each step.
             s.sprite->runAction(act::moveTo(1.f, {100.f, 100.f}));
         }},
        {"a hidden group's child pulsing",
         [](Stage& s) {
             // One pulse takes 0.2 s, so the 30 counted frames hold two and a half of them. The
             // scale really changes, but the parent is hidden.
             s.underHidden->runAction(
                 act::repeatForever(act::seq(act::scaleTo(0.1f, 0.9f), act::scaleTo(0.1f, 1.f))));
         }},
        {"a hidden sprite moving",
         [](Stage& s) {
             // Hiding is itself a visible change. The loop that follows takes up that draw, so the
             // count covers the movement alone.
             s.other->setVisible(false);
             d().mainLoop(kFrame);
             s.other->runAction(act::moveBy(1.f, {50.f, 0.f}));
         }},
        {"a scroll clamped where it is",
         [](Stage& s) {
             // An offset of 10 is past the upper end of the range and is clamped to 0, where the
             // strip already is.
             s.strip->setContentOffset({10.f, 0.f});
         }},
        {"particles emitting none", [](Stage& s) { s.particles->resetSystem(); }},
    };
    for (const Case& c : cases) {
        Stage stage;
        d().runWithScene(stage.scene);
        ASSERT_TRUE(settle()) << c.name << ": the stage never stands still";
        c.change(stage);
        // Half a second rather than one frame, so that running actions get many chances to cause a
        // draw.
        EXPECT_EQ(drawn(30), 0) << c.name;
        d().reset();
    }
}

// Skipping the draw must not lose the change: the new scale has to be in the geometry once the
// group is shown.
TEST_F(UnchangedFrameTest, AChangeWhileHiddenShowsWhenShown) {
    Stage stage;
    d().runWithScene(stage.scene);
    ASSERT_TRUE(settle());
    stage.underHidden->setScale(3.f);
    EXPECT_EQ(drawn(5), 0);
    stage.hiddenGroup->setVisible(true);
    EXPECT_TRUE(d().mainLoop(kFrame));
    // The cast holds because SetUp installed a CountingRenderer and this test does not replace it.
    auto& batches = static_cast<test::CountingRenderer*>(d().getRenderer())->batches;
    // The 8-texel sprite is drawn three times as wide.
    bool found = false;
    // Looks for a quad whose second corner lies 8 * 3 = 24 to the right of its first, with a small
    // tolerance for float rounding.
    for (const auto& b : batches)
        if (b.vertices.size() == 4 &&
            std::abs(b.vertices[1].pos.x - b.vertices[0].pos.x - 24.f) < 1e-3f)
            found = true;
    EXPECT_TRUE(found);
}

TEST_F(UnchangedFrameTest, LivingParticlesDrawEveryFrameUntilTheLastDies) {
    Stage stage;
    d().runWithScene(stage.scene);
    ASSERT_TRUE(settle());
    // 100 a second for 0.1 s makes about 10 particles, which is also the total the stage allows.
    stage.particles->setEmissionRate(100.f);
    stage.particles->setDuration(0.1f);
    stage.particles->resetSystem();
    // Emission lasts about 6 frames and a particle 30, so some are alive through all 20 frames.
    EXPECT_EQ(drawn(20), 20);  // emitting, then living out half a second
    // The last particle is born near 0.1 s and dies near 0.6 s, about frame 36. settle() can run
    // on to frame 50, which leaves room for that.
    EXPECT_TRUE(settle());
    EXPECT_EQ(stage.particles->getParticleCount(), 0);
}

TEST_F(UnchangedFrameTest, ATransitionDrawsEachOfItsFramesThenSettles) {
    Stage stage;
    d().runWithScene(stage.scene);
    ASSERT_TRUE(settle());
    // Half a second is 30 steps; with the frame of the swap itself that makes the 31 draws
    // expected below.
    d().replaceScene(Transition::fade(0.5f, Scene::create("Next")));
    // Its steps start on the frame after the swap.
    EXPECT_EQ(drawn(31), 31);
    EXPECT_FALSE(d().isInTransition());
    EXPECT_TRUE(settle());
}

TEST_F(UnchangedFrameTest, UpdatesRunOnFramesNotDrawn) {
    Stage stage;
    int updates = 0;
    stage.group->schedule("count", [&updates](float) { ++updates; });
    d().runWithScene(stage.scene);
    ASSERT_TRUE(settle());
    // settle() runs a number of frames that depends on the stage, so the updates are counted from
    // here.
    const int before = updates;
    EXPECT_EQ(drawn(10), 0);
    // Ten steps without a draw still give ten updates: only drawing is skipped, not game logic.
    EXPECT_EQ(updates, before + 10);
}

TEST_F(UnchangedFrameTest, ReadBackFramesAreDrawnOnlyWhenSomethingChanged) {
    // From here mainLoop only steps the stage, and drawPendingFrame does the drawing when a frame
    // is asked for.
    d().setDrawsEveryFrame(false);
    Stage stage;
    d().runWithScene(stage.scene);
    EXPECT_FALSE(d().mainLoop(kFrame)) << "headless frames wait for a read";
    EXPECT_TRUE(d().drawPendingFrame());
    d().mainLoop(kFrame);
    EXPECT_FALSE(d().drawPendingFrame()) << "nothing changed";
    // A change after the step still shows in the frame read back.
    d().mainLoop(kFrame);
    stage.sprite->setPosition(5, 5);
    EXPECT_TRUE(d().drawPendingFrame());
    EXPECT_FALSE(d().drawPendingFrame()) << "no step since";
    // redrawFrame draws even though nothing has changed and no step is pending, so the count must
    // rise by exactly one.
    const unsigned count = d().getDrawnFrameCount();
    d().redrawFrame();
    EXPECT_EQ(d().getDrawnFrameCount(), count + 1);
    // With skipping off every stepped frame is drawn again.
    d().setSkipsUnchangedFrames(false);
    d().mainLoop(kFrame);
    EXPECT_TRUE(d().drawPendingFrame());
    // Skipping is still off, so all three frames are drawn although the stage stands still.
    d().setDrawsEveryFrame(true);
    EXPECT_EQ(drawn(3), 3);
}

}  // namespace
}  // namespace eng
