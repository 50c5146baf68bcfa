#pragma once
// What the donut scene tests share: the game's placeholder pictures (drawn
// from the resource manifest, so every size and hit box is the game's own), a
// headless renderer for the suite (the eating scene bites a canvas), a
// recorder that also keeps stop-all and log lines, and touch helpers that
// follow one finger.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PizzaLineEndTestKit.h"
#include "PizzaSceneTestKit.h"
#include "SelectionTestKit.h"
#include "ShellTestSupport.h"
#include "donut/DonutExtraToppingScene.h"
#include "engine/Director.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace donuttest {

using eng::Vec2;

// Sounds, stop-all, log lines and scene changes, and the host's calls.
using Recorder = pizzatest::HostCallRecorder;

class DonutSceneTest : public shelltest::SceneTest {
protected:
    static void SetUpTestSuite() {
        eng::PlatformConfig config;
        config.headless = true;
        platform_() = eng::Platform::create(config);
        // Frames are drawn only when a test reads them.
        eng::Director::getInstance().setDrawsEveryFrame(false);
        savedRoots_() = eng::FileUtils::getInstance().searchRoots();
    }
    static void TearDownTestSuite() {
        eng::Director::getInstance().reset();
        eng::Director::getInstance().setDrawsEveryFrame(true);
        eng::TextureCache::getInstance().removeAll();
        eng::SpriteFrameCache::getInstance().removeAll();
        platform_().reset();
        eng::FileUtils::getInstance().setSearchRoots(savedRoots_());
    }

    void SetUp() override {
        ASSERT_NE(platform_(), nullptr) << "no headless renderer";
        SceneTest::SetUp();
        eng::FileUtils::getInstance().setSearchRoots({OVF_GENERATED_RESOURCES_DIR});
        eng::setObserver(&events);
        DonutExtraToppingScene::toppingSelected = 1;
        DonutExtraToppingScene::decorationSelected = 1;
    }
    void TearDown() override {
        eng::Director::getInstance().reset();
        DonutExtraToppingScene::toppingSelected = 1;
        DonutExtraToppingScene::decorationSelected = 1;
        SceneTest::TearDown();
    }

    // Runs the scene for a frame and returns its layer.
    template <class L>
    L& start(std::shared_ptr<eng::Scene> scene) {
        run(std::move(scene));
        frames(1);
        L* layer = kit::runningLayer<L>();
        EXPECT_NE(layer, nullptr);
        events.clear();
        return *layer;
    }

    void press(Vec2 p) {
        last_ = p;
        down(p);
    }
    void move(Vec2 p) {
        eng::Director::getInstance().queueTouchMoved(1, view(p));
        last_ = p;
        frames(1);
    }
    void moveBy(Vec2 d) { move(last_ + d); }
    void release() { up(last_); }
    // Down at `from`, moves in `steps` to `to`; the finger stays down.
    void drag(Vec2 from, Vec2 to, int steps = 8) {
        press(from);
        for (int i = 1; i <= steps; ++i) move(from + (to - from) * (float(i) / float(steps)));
    }
    // Strokes back and forth by `d`, `count` move events in all.
    void strokes(Vec2 d, int count) {
        for (int i = 0; i < count; ++i) moveBy(i % 2 == 0 ? d : -d);
    }
    // The centre of a node in design space.
    static Vec2 worldOf(const eng::Node& node) {
        const eng::Size s = node.getContentSize();
        return node.convertToWorldSpace({s.width / 2.f, s.height / 2.f});
    }

    // Opens the quit dialogue with the back key and releases on yes.
    template <class Frame>
    void quitThroughYes(const Frame& frame) {
        back();
        wait(0.3f);
        tap(frame.quitPanel()->convertToWorldSpace(frame.yesButton()->getPosition()));
    }

    Recorder events;
    Vec2 last_{};

private:
    static std::unique_ptr<eng::Platform>& platform_() {
        static std::unique_ptr<eng::Platform> platform;
        return platform;
    }
    static std::vector<std::string>& savedRoots_() {
        static std::vector<std::string> roots;
        return roots;
    }
};

}  // namespace donuttest
