// Start-up through the native entry, the splash, and the lifecycle hooks.

#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "app/NativeEntry.h"
#include "app/SplashScene.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Layer.h"

using eng::Vec2;

namespace {

class AppStartupTest : public shelltest::SceneTest {};

// The application object lives for the process, so the whole start-up story is
// one test: the first surface starts the game, a recreated one must not.
TEST_F(AppStartupTest, SecondNativeInitReloadsWithoutRestartingTheSplash) {
    auto& director = eng::Director::getInstance();
    ASSERT_EQ(eng::Application::getInstance(), nullptr) << "another test started the app";

    nativeInit(1080, 1920);
    eng::Application* app = eng::Application::getInstance();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(director.getWinSize(), (eng::Size{640.f, 960.f}));
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(director.getFrameSize(), (eng::Size{1080.f, 1920.f}));
    EXPECT_EQ(runningSceneName(), "SplashScene");
    EXPECT_EQ(recorder_.count("host", "HideBanner"), 1);

    wait(1.5f);
    nativeInit(1080, 1920);
    EXPECT_EQ(eng::Application::getInstance(), app);
    EXPECT_EQ(recorder_.count("scene", "SplashScene"), 1);
    EXPECT_EQ(recorder_.count("host", "HideBanner"), 1);

    // The splash keeps its own clock: the menu fades in 3 s after the start.
    wait(1.4f);
    EXPECT_EQ(runningSceneName(), "SplashScene");
    wait(0.2f);
    EXPECT_EQ(runningSceneName(), "MenuScene");
    EXPECT_TRUE(director.isInTransition());
    wait(0.5f);
    EXPECT_FALSE(director.isInTransition());
    EXPECT_EQ(recorder_.count("scene", "MenuScene"), 1);

    // Exact fit: the design space covers the whole surface, whatever its shape.
    for (eng::Size surface :
         {eng::Size{1080.f, 1920.f}, eng::Size{768.f, 1024.f}, eng::Size{1200.f, 1000.f}}) {
        director.setFrameSize(surface);
        const Vec2 centre = director.convertToGL({surface.width / 2.f, surface.height / 2.f});
        EXPECT_NEAR(centre.x, 320.f, 1e-3f);
        EXPECT_NEAR(centre.y, 480.f, 1e-3f);
        const Vec2 topRight = director.convertToGL({surface.width, 0.f});
        EXPECT_NEAR(topRight.x, 640.f, 1e-3f);
        EXPECT_NEAR(topRight.y, 960.f, 1e-3f);
        const Vec2 bottomLeft = director.convertToGL({0.f, surface.height});
        EXPECT_NEAR(bottomLeft.x, 0.f, 1e-3f);
        EXPECT_NEAR(bottomLeft.y, 0.f, 1e-3f);
    }
    director.setFrameSize({640.f, 960.f});

    // Background and back.
    recorder_.clear();
    app->applicationDidEnterBackground();
    EXPECT_FALSE(director.isAnimating());
    EXPECT_EQ(recorder_.count("music-pause", ""), 1);
    EXPECT_EQ(recorder_.count("sound-pause-all", ""), 1);
    app->applicationWillEnterForeground();
    EXPECT_TRUE(director.isAnimating());
    EXPECT_EQ(recorder_.count("music-resume", ""), 1);
    EXPECT_EQ(recorder_.count("sound-resume-all", ""), 1);
}

TEST_F(AppStartupTest, SplashIgnoresTapsAndTheBackKey) {
    run(SplashScene::scene());
    frames(1);
    auto* layer = dynamic_cast<eng::Layer*>(
        eng::Director::getInstance().getRunningScene()->getChildren().front().get());
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->isTouchEnabled());
    EXPECT_FALSE(layer->isKeypadEnabled());
    tap({320.f, 480.f});
    back();
    wait(2.5f);
    EXPECT_EQ(runningSceneName(), "SplashScene");
    EXPECT_FALSE(eng::Director::getInstance().hasEnded());
    wait(0.5f);
    EXPECT_EQ(runningSceneName(), "MenuScene");
}

}  // namespace
