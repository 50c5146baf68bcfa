// The title screen: pop-in, music, the sound toggle, the car, the buttons.

#include <gtest/gtest.h>

#include <cmath>

#include "ShellTestSupport.h"
#include "app/LaterFiles.h"
#include "app/MenuScene.h"
#include "engine/Audio.h"
#include "engine/Director.h"

using eng::Vec2;

namespace {

constexpr const char* kButtonSound = "sounds/btnsound.mp3";
// Both pictures are on the title at the same time, each on a sprite of its own, and the tests tell
// the state of the sound toggle by which of the two is visible. The lookup finds hidden sprites
// too.
constexpr const char* kSoundOn = "mainscene/volumebtn.png";
constexpr const char* kSoundOff = "mainscene/volumebtn-off.png";

// Tests find sprites by picture path, tap their centres, let game time pass, then read the
// sprites, the engine's volumes and the recorded events. Each test starts its own menu, so it can
// prepare other state first or run the scene bare. Pictures outside the list in startMenu need a
// size from sizeOf before they are tapped.
class MenuSceneTest : public shelltest::SceneTest {
protected:
    // Runs a new menu and gives its buttons the size of their pictures.
    void SetUp() override {
        SceneTest::SetUp();
        // The music must really play for the menu to see it playing later.
        provideFiles({MenuScene::kMusic});
    }

    void startMenu() {
        run(MenuScene::scene());
        frames(1);
        for (const char* picture :
             {kSoundOn, kSoundOff, "mainscene/playbtn.png", "mainscene/ratebtn.png"}) {
            sizeOf(picture, 100.f, 100.f);
        }
    }
    // A missing picture marks the test as failed but does not stop it. The caller then gets a
    // shared empty sprite, so chained calls have something to work on instead of a null pointer.
    eng::Sprite& sprite(const std::string& picture) {
        eng::Sprite* s =
            shelltest::findSprite(*eng::Director::getInstance().getRunningScene(), picture);
        if (!s) {
            ADD_FAILURE() << "no sprite shows " << picture;
            static auto none = eng::Sprite::createEmpty();
            return *none;
        }
        return *s;
    }
    void sizeOf(const std::string& picture, float w, float h) {
        shelltest::giveSize(sprite(picture), w, h);
    }
    // The world box already takes in parents, scale and anchor, so the result can go straight to
    // tap or down. Read it at the moment of the tap, since a moving or popping sprite changes it.
    Vec2 centreOf(const std::string& picture) {
        return sprite(picture).worldBoundingBox().center();
    }
    float musicVolume() const { return eng::AudioEngine::getInstance().getBackgroundMusicVolume(); }
    float effectsVolume() const { return eng::AudioEngine::getInstance().getEffectsVolume(); }
};

TEST_F(MenuSceneTest, LoadingReportsTheScreenHidesTheBannerAndStartsTheMusic) {
    run(MenuScene::scene());
    EXPECT_EQ(recorder_.count("host", "SendAnalyticsInfo MainMenu_Screen_Load"), 1);
    EXPECT_EQ(recorder_.count("host", "HideBanner"), 1);
    // The whole list is compared, so a second start of the music would fail here as well.
    EXPECT_EQ(recorder_.of("music"), std::vector<std::string>{"sounds/bgmusic.mp3 loop"});
    EXPECT_FLOAT_EQ(musicVolume(), 0.3f);
}

TEST_F(MenuSceneTest, ButtonsAndTitlePopInOneAfterAnotherWithTheirSound) {
    startMenu();
    const double start = eng::Director::getInstance().getTotalTime();
    EXPECT_EQ(sprite(kSoundOn).getScale(), 0.f);
    // The last pop is due at 0.4 * 4 = 1.6 s, so after 2 s the scales checked below have settled.
    wait(2.f);
    std::vector<double> popTimes;
    for (const auto& e : recorder_.events)
        if (e.kind == "sound" && e.detail == "sounds/birthday_candle pick up.mp3")
            popTimes.push_back(e.time - start);
    // This must stop the test on a wrong count, because the loop below indexes four entries.
    ASSERT_EQ(popTimes.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(popTimes[i], 0.4 * (i + 1), 0.02) << i;
    EXPECT_FLOAT_EQ(sprite(kSoundOn).getScale(), 0.9f);
    EXPECT_FLOAT_EQ(sprite("mainscene/ratebtn.png").getScale(), 0.9f);
    EXPECT_FLOAT_EQ(sprite("mainscene/txt.png").getScale(), 1.f);
}

TEST_F(MenuSceneTest, MuteSurvivesLeavingAndComingBackButTheMenuShowsSoundOn) {
    startMenu();
    wait(2.f);
    // The recorder is not cleared again in this test, so the empty music list checked after the
    // return covers the whole absence.
    recorder_.clear();
    tap(centreOf(kSoundOn));
    EXPECT_TRUE(sprite(kSoundOff).isVisible());
    EXPECT_FALSE(sprite(kSoundOn).isVisible());
    EXPECT_EQ(musicVolume(), 0.f);
    EXPECT_EQ(effectsVolume(), 0.f);
    EXPECT_EQ(recorder_.count("host", "SendAnalyticsInfo MM_VoloumeBtn"), 1);
    // The tap is heard: its sound starts before the volumes drop.
    EXPECT_LT(recorder_.indexOf("sound", kButtonSound), recorder_.indexOf("volume", "effects 0"));

    // Another scene takes the place of the menu, and startMenu then builds a new one. The volumes
    // belong to the audio engine and outlive the scene, while the toggle's sprites start afresh.
    run(eng::Scene::create("SomewhereElse"));
    frames(1);
    startMenu();
    wait(2.f);
    EXPECT_TRUE(sprite(kSoundOn).isVisible());
    EXPECT_FALSE(sprite(kSoundOff).isVisible());
    EXPECT_EQ(musicVolume(), 0.f);
    EXPECT_EQ(effectsVolume(), 0.f);
    EXPECT_TRUE(recorder_.of("music").empty()) << "coming back must not restart the music";

    // The icon says on while the volumes are already 0, so this tap only brings the icon into
    // line. It takes the next tap, on the off picture, to restore 0.3 and 1.
    tap(centreOf(kSoundOn));
    EXPECT_TRUE(sprite(kSoundOff).isVisible());
    EXPECT_EQ(musicVolume(), 0.f);
    EXPECT_EQ(effectsVolume(), 0.f);

    tap(centreOf(kSoundOff));
    EXPECT_TRUE(sprite(kSoundOn).isVisible());
    EXPECT_FALSE(sprite(kSoundOff).isVisible());
    EXPECT_FLOAT_EQ(musicVolume(), 0.3f);
    EXPECT_EQ(effectsVolume(), 1.f);
}

TEST_F(MenuSceneTest, CarCrossesEveryNineAndAHalfSecondsWithARandomCarAndDirection) {
    startMenu();
    const double start = eng::Director::getInstance().getTotalTime();
    ASSERT_NE(shelltest::findSprite(*eng::Director::getInstance().getRunningScene(),
                                    "mainscene/car1.png"),
              nullptr);
    // First pass: car2 (int(1.485) % 3 + 1), left to right (int(1.58) % 2 = 1).
    forceRandom({0.015f, 0.02f});
    // The forced values must be in place before this wait, because the pass draws them when it
    // begins at 5 s: the first picks the car, the second its direction.
    wait(5.f);
    eng::Sprite& second = sprite("mainscene/car2.png");
    const float half = second.getContentSize().width / 2.f;
    EXPECT_TRUE(second.isFlipX());
    EXPECT_NEAR(second.getPositionX(), -half, 5.f);  // it may have moved one frame
    EXPECT_FLOAT_EQ(second.getPositionY(), 405.6338f);
    EXPECT_EQ(second.getAnchorPoint(), (Vec2{0.5f, 0.f}));
    EXPECT_EQ(shelltest::findSprite(*eng::Director::getInstance().getRunningScene(),
                                    "mainscene/car1.png"),
              nullptr);
    wait(2.5f);
    // The anchor is at the middle of the car's width, so half a width past 640 puts the whole car
    // beyond that edge.
    EXPECT_FLOAT_EQ(second.getPositionX(), 640.f + half);

    // Second pass 9.5 s later: car3 (int(98.01) % 3 + 1), right to left.
    forceRandom({0.99f, 0.f});
    // 5 + 2.5 + 7 = 14.5 s, the moment the second pass begins. 98 % 3 + 1 gives car3, and 0 % 2
    // gives right to left, so the car stands unflipped at the right edge.
    wait(7.f);
    eng::Sprite& third = sprite("mainscene/car3.png");
    EXPECT_FALSE(third.isFlipX());
    EXPECT_NEAR(third.getPositionX(), 640.f + third.getContentSize().width / 2.f, 5.f);

    std::vector<double> carTimes;
    for (const auto& e : recorder_.events)
        if (e.kind == "sound" && e.detail == "sounds/Main Menu_Car 01.mp3")
            carTimes.push_back(e.time - start);
    ASSERT_EQ(carTimes.size(), 2u);
    EXPECT_NEAR(carTimes[0], 5.0, 0.02);
    EXPECT_NEAR(carTimes[1], 14.5, 0.02);
}

TEST_F(MenuSceneTest, EachCrossPromotionIconSendsItsEventAndOpensItsPageEveryTime) {
    struct Case {
        const char* picture;
        const char* event;
        const char* package;
    };
    const Case cases[] = {
        {"mainscene/crosspromotion/icon_sudsy paws.png", "MM_CrossProm_SudsyPaws", "sudsypaws"},
        {"mainscene/crosspromotion/icon_glow parlor.png", "MM_CrossProm_GlowParlor", "glowparlor"},
        {"mainscene/crosspromotion/icon_tidy nest.png", "MM_CrossProm_TidyNest", "tidynest"},
        {"mainscene/crosspromotion/icon_crayon yard.png", "MM_CrossProm_CrayonYard", "crayonyard"},
        {"mainscene/crosspromotion/icon_heal hut.png", "MM_CrossProm_HealHut1", "healhut"},
    };
    startMenu();
    wait(2.f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        recorder_.clear();
        sizeOf(c.picture, 90.f, 90.f);
        tap(centreOf(c.picture));
        // The second tap shows that an icon still works after use, which is why each count below
        // is 2.
        tap(centreOf(c.picture));
        EXPECT_EQ(recorder_.count("sound", kButtonSound), 2);
        EXPECT_EQ(recorder_.count("host", std::string("SendAnalyticsInfo ") + c.event), 2);
        int pages = 0;
        for (const auto& call : recorder_.of("host"))
            if (call.find("/store/apps/details?id=") != std::string::npos &&
                call.find(c.package) != std::string::npos)
                ++pages;
        EXPECT_EQ(pages, 2);
    }
}

TEST_F(MenuSceneTest, RateSendsItsEventThenOpensThisAppsStorePage) {
    startMenu();
    wait(2.f);
    recorder_.clear();
    tap(centreOf("mainscene/ratebtn.png"));
    const auto calls = recorder_.of("host");
    // Exactly two host calls may follow the tap, and the size must hold before calls[1] is read.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "SendAnalyticsInfo MM_RateBtn");
    EXPECT_NE(calls[1].find("/store/apps/details?id=com.sunnyquill.ovenfrolic"), std::string::npos);
    EXPECT_EQ(recorder_.count("sound", kButtonSound), 1);
}

TEST_F(MenuSceneTest, PlayLeavesForTheSelectionAtOnceShowingTheBanner) {
    startMenu();
    wait(2.f);
    recorder_.clear();
    // The finger goes down and is not lifted: the scene has to change on the touch itself, with no
    // transition running.
    down(centreOf("mainscene/playbtn.png"));
    EXPECT_EQ(recorder_.count("host", "ShowBanner"), 1);
    EXPECT_EQ(recorder_.count("sound", kButtonSound), 1);
    EXPECT_EQ(runningSceneName(), "SelectionScene");
    EXPECT_FALSE(eng::Director::getInstance().isInTransition());
}

// In the page the title plays before the rest of the files have come.
TEST_F(MenuSceneTest, PlayBeforeTheLaterFilesHaveComeWaitsForThemOnTheTitle) {
    LaterFiles& later = LaterFiles::getInstance();
    std::vector<bool> waiting;
    later.setWaitingListener([&](bool w) { waiting.push_back(w); });
    // The files count as still to come from here on, so play has to wait until arrived() is
    // called.
    later.expect();
    startMenu();
    wait(2.f);
    recorder_.clear();
    down(centreOf("mainscene/playbtn.png"));
    up(centreOf("mainscene/playbtn.png"));
    EXPECT_EQ(recorder_.count("host", "ShowBanner"), 1);
    EXPECT_EQ(recorder_.count("sound", kButtonSound), 1);
    EXPECT_EQ(waiting, std::vector<bool>{true});
    // A second tap while waiting asks again; the title goes on meanwhile.
    tap(centreOf("mainscene/playbtn.png"));
    // The toggle still answers during the wait, as the effects volume of 0 shows below.
    tap(centreOf(kSoundOn));
    wait(1.f);
    EXPECT_EQ(runningSceneName(), "MenuScene");
    EXPECT_EQ(effectsVolume(), 0.f);

    later.arrived();
    // One true and one false: the second tap on play did not announce the wait again.
    EXPECT_EQ(waiting, (std::vector<bool>{true, false}));
    frames(2);
    EXPECT_EQ(runningSceneName(), "SelectionScene");
    EXPECT_EQ(recorder_.count("scene", "SelectionScene"), 1);
}

TEST_F(MenuSceneTest, ATitleLeftWhileWaitingNeverChangesTheSceneWhenTheFilesCome) {
    LaterFiles& later = LaterFiles::getInstance();
    later.expect();
    startMenu();
    wait(2.f);
    tap(centreOf("mainscene/playbtn.png"));
    // Another title takes the stage (the game started again in the page).
    run(MenuScene::scene());
    frames(1);
    later.arrived();
    // In the test above two frames are enough for the change to the selection, so three would
    // reveal a request left over from the first title.
    frames(3);
    EXPECT_EQ(runningSceneName(), "MenuScene");
    EXPECT_EQ(recorder_.count("scene", "SelectionScene"), 0);
}

TEST_F(MenuSceneTest, BackKeyEndsTheGameWithoutAsking) {
    startMenu();
    back();
    EXPECT_TRUE(eng::Director::getInstance().hasEnded());
}

}  // namespace
