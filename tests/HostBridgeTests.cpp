// The game's calls into the host activity, seen by a recording host: names,
// signatures and exact arguments, the ad placements, the random source and the
// screenshot handed to the gallery.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "app/Random.h"
#include "bridge/AdManager.h"
#include "bridge/AnalyticsManager.h"
#include "bridge/StoreLinks.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Observer.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace {

using hosttest::HostCall;

// Class names are in JNI form, with slashes in place of dots. openURL belongs to the engine's
// activity class, the other calls checked here to the game's own.
constexpr const char* kHost = "com/sunnyquill/ovenfrolic/OvenFrolicAndroid";
constexpr const char* kEngine = "org/ovenfrolic/engine/EngineActivity";
// JNI signatures: the argument types stand in brackets and the return type follows, V for void. A
// method is looked up by name and signature together, so a wrong signature is as bad as a wrong
// name.
constexpr const char* kNoArgs = "()V";
constexpr const char* kOneString = "(Ljava/lang/String;)V";
constexpr const char* kFourStrings =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
// Adjacent literals are joined into one string, so the space at the end of each piece is part of
// the text.
constexpr const char* kMessage =
    "If you enjoy using Oven Frolic, would you mind taking a moment to rate it? It would not "
    "take more than a minute.\n\nThanks for your support!";

AdManager& ads() {
    return *AdManager::getinstance();
}

class HostBridgeTest : public ::testing::Test {
protected:
    // Made anew for each test, so recorded calls, queued random numbers and lacking methods do not
    // carry over.
    hosttest::HostScope host_;
};

TEST_F(HostBridgeTest, EachOperationCallsItsHostMethodWithExactlyItsArguments) {
    struct Case {
        const char* name;
        // Kept as a function so that the call runs inside the loop, after the record has been
        // cleared.
        std::function<void()> operation;
        HostCall expected;
    };
    const std::vector<Case> cases = {
        {"showBannerAdd", [] { ads().showBannerAdd(); }, {kHost, "ShowBanner", kNoArgs, {}}},
        {"hideBannerAdd", [] { ads().hideBannerAdd(); }, {kHost, "HideBanner", kNoArgs, {}}},
        {"showadmobinterstitial",
         [] { ads().showadmobinterstitial(); },
         {kHost, "ShowInterstitial", kNoArgs, {}}},
        {"showchartboostinterstitial",
         [] { ads().showchartboostinterstitial("Cake_IcingMinigame_NextBtn"); },
         {kHost, "ShowChartboost", kOneString, {"Cake_IcingMinigame_NextBtn"}}},
        {"showUnityAds",
         [] { ads().showUnityAds("rewardedVideo"); },
         {kHost, "showUnityAdForPlace", kOneString, {"rewardedVideo"}}},
        {"ShowRatingDialogue",
         [] { ads().ShowRatingDialogue(); },
         {kHost,
          "ShowRatingDialogue",
          kFourStrings,
          {"Oven Frolic", kMessage, "RATE", "REMIND ME LATER"}}},
        {"ShowRateButtonDialogue",
         [] { ads().ShowRateButtonDialogue("t", "m", "a", "l"); },
         {kHost, "ShowRateButtonDialogue", kFourStrings, {"t", "m", "a", "l"}}},
        {"OpenUrl",
         [] { ads().OpenUrl(ads().appStoreUrl); },
         {kEngine, "openURL", kOneString, {StoreLinks::kAppStoreUrl}}},
        {"SendAnalyticsInfo",
         [] { AnalyticsManager::getinstance()->SendAnalyticsInfo("MM_CrossProm_HealHut1"); },
         {kHost, "SendAnalyticsInfo", kOneString, {"MM_CrossProm_HealHut1"}}},
    };
    for (const Case& c : cases) {
        host_->calls.clear();
        // The whole list is compared afterwards, so an extra call fails the case just as a wrong
        // argument does.
        c.operation();
        EXPECT_EQ(host_->calls, std::vector<HostCall>{c.expected}) << c.name;
    }
}

TEST_F(HostBridgeTest, RatingMessageHasABlankLineBeforeTheThanks) {
    // Called without arguments to check the defaults, while the case above passes its own four
    // strings.
    ads().ShowRateButtonDialogue();
    ASSERT_EQ(host_->calls.size(), 1u);
    // The message is the second of the four strings, after the title.
    const std::string& message = host_->calls[0].args.at(1);
    EXPECT_NE(message.find("minute.\n\nThanks for your support!"), std::string::npos);
    // Turned into a std::string so that the text is compared rather than the pointers.
    EXPECT_EQ(std::string(ads().ratingMessage), kMessage);
}

TEST_F(HostBridgeTest, PlacementsShowTheirAdAndOthersNothing) {
    struct Case {
        const char* placement;
        std::vector<HostCall> expected;
    };
    // For these placements the name itself is passed on as the Chartboost location, so one string
    // serves as input and expected argument.
    auto chartboost = [](const char* where) {
        return std::vector<HostCall>{{kHost, "ShowChartboost", kOneString, {where}}};
    };
    const std::vector<Case> cases = {
        {"activitystart", {{kHost, "ShowInterstitial", kNoArgs, {}}}},
        {"ActivitySelectScreen_MoreAppsBtn", {}},
        {"Cake_IcingMinigame_NextBtn", chartboost("Cake_IcingMinigame_NextBtn")},
        {"Pizza_CatchIngredientsMG_NextBtn", chartboost("Pizza_CatchIngredientsMG_NextBtn")},
        {"Burger_BuyIngredientMG_NextBtn", chartboost("Burger_BuyIngredientMG_NextBtn")},
        // Exact, case-sensitive names only.
        {"ActivityStart", {}},
        {"activitystart ", {}},
        {"pizza_catchingredientsmg_nextbtn", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        host_->calls.clear();
        ads().ShowAddatPlacement(c.placement);
        // The quotes in the failure text make the trailing space and the empty name visible.
        EXPECT_EQ(host_->calls, c.expected) << "\"" << c.placement << "\"";
    }
}

TEST_F(HostBridgeTest, EveryRequestIsPassedOnWithoutLimit) {
    // The same placement twice in a row gives two calls, so nothing here spaces the ads out or
    // drops repeats.
    ads().ShowAddatPlacement("activitystart");
    ads().ShowAddatPlacement("activitystart");
    EXPECT_EQ(host_->calls.size(), 2u);
}

TEST_F(HostBridgeTest, RandomNumbersComeFromTheHostOneCallEach) {
    // The recording host hands these out in order. Both ends of the range are covered, with 0 as a
    // real answer.
    host_->randoms = {0.25f, 0.f, 0.999f};
    Utilities::Random* random = Utilities::Random::getInstance();
    EXPECT_EQ(random, Utilities::Random::getInstance());
    // Exact comparison is right here, as the host's float is to come through unchanged.
    EXPECT_EQ(random->getRandomZerotoOne(), 0.25f);
    EXPECT_EQ(random->getRandomZerotoOne(), 0.f);
    EXPECT_EQ(random->getRandomZerotoOne(), 0.999f);
    const HostCall expected{kHost, "getRandomZerotoOne", "()F", {}};
    // Three calls for three numbers: nothing is fetched ahead, and getInstance() does not ask the
    // host.
    EXPECT_EQ(host_->calls, std::vector<HostCall>(3, expected));
}

TEST_F(HostBridgeTest, HostWithoutTheMethodsIsSkippedAndRandomIsZero) {
    for (const char* m : {"ShowBanner", "ShowInterstitial", "ShowChartboost", "SendAnalyticsInfo",
                          "ShowRatingDialogue", "openURL", "getRandomZerotoOne"}) {
        // The recording host then acts as if it did not have these methods.
        host_->lacking.insert(m);
    }
    // A number is waiting, so the 0 returned below shows the fallback and not an empty queue.
    host_->randoms = {0.5f};
    ads().showBannerAdd();
    ads().ShowAddatPlacement("activitystart");
    ads().ShowAddatPlacement("Burger_BuyIngredientMG_NextBtn");
    ads().ShowRatingDialogue();
    ads().OpenUrl(ads().developerPageUrl);
    AnalyticsManager::getinstance()->SendAnalyticsInfo("MM_RateBtn");
    EXPECT_EQ(Utilities::Random::getInstance()->getRandomZerotoOne(), 0.f);
    // Each request was dropped without a crash and without reaching another method.
    EXPECT_TRUE(host_->calls.empty());
}

TEST(StoreLinksTest, AddressesUseTheStorePathsAndQueryKeys) {
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    auto startsWith = [](const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; };
    const std::string details = "https://play.google.com/store/apps/details?id=";
    EXPECT_TRUE(startsWith(AdManager::getinstance()->appStoreUrl, details));
    EXPECT_TRUE(startsWith(AdManager::getinstance()->developerPageUrl,
                           "https://play.google.com/store/apps/developer?id="));
    for (int tag = 1; tag <= 5; ++tag) {
        // Has to stop the test on null, because the next line builds a std::string from the
        // pointer.
        ASSERT_NE(StoreLinks::siblingAppUrl(tag), nullptr) << tag;
        EXPECT_TRUE(startsWith(StoreLinks::siblingAppUrl(tag), details)) << tag;
        // A sibling's address must differ from this game's own, or the promotion would lead back
        // to the same app.
        EXPECT_STRNE(StoreLinks::siblingAppUrl(tag), StoreLinks::kAppStoreUrl) << tag;
    }
    EXPECT_EQ(StoreLinks::siblingAppUrl(0), nullptr);
    EXPECT_EQ(StoreLinks::siblingAppUrl(6), nullptr);
}

// The screenshot needs a renderer: a headless window.
class GalleryTest : public HostBridgeTest, public eng::EngineObserver {
protected:
    void SetUp() override {
        // The platform comes first because the screenshot needs its renderer. The ASSERT leaves
        // SetUp early without one, and the test body is then not run.
        platform_ = eng::Platform::create(eng::PlatformConfig{
            .headless = true, .windowWidth = 640, .windowHeight = 960, .resizable = false});
        ASSERT_TRUE(platform_) << "no headless renderer";
        // The process id in the name keeps test runs going on at the same time out of each other's
        // folders.
        dir_ = std::filesystem::temp_directory_path() / ("ovf-gallery-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        eng::setObserver(this);
    }
    void TearDown() override {
        // The observer is this fixture, so it must be unhooked before the object goes away.
        eng::setObserver(nullptr);
        // The save path is static and would otherwise still point into the removed folder for
        // later tests.
        AdManager::setScreenshotSavePath(AdManager::kScreenshotPath);
        // The scene and its texture are let go while the platform they were drawn with still
        // exists.
        eng::Director::getInstance().reset();
        platform_.reset();
        std::filesystem::remove_all(dir_);
    }
    void onLog(const std::string& line) override { logs_.push_back(line); }

    // A running scene with one opaque red square of 100 x 100 at (200, 300).
    void runRedSquareScene() {
        auto scene = eng::Scene::create("GalleryScene");
        std::vector<uint8_t> red;
        // Four bytes a pixel, red, green, blue and alpha: 100 * 100 * 4 = 40000 bytes.
        for (int i = 0; i < 100 * 100; ++i) red.insert(red.end(), {255, 0, 0, 255});
        auto square = eng::Sprite::createWithTexture(
            std::make_shared<eng::Texture>(100, 100, std::move(red)));
        square->setPosition(200.f, 300.f);
        scene->addChild(square);
        eng::Director::getInstance().runWithScene(scene);
        // Runs one frame, so that the scene is up when the screenshot is asked for.
        eng::Director::getInstance().mainLoop(1.f / 60.f);
    }

    std::unique_ptr<eng::Platform> platform_;
    std::filesystem::path dir_;
    std::vector<std::string> logs_;
};

TEST_F(GalleryTest, SavesTheRunningSceneAsAPngAndHandsTheDevicePathToTheHost) {
    runRedSquareScene();
    const std::string file = (dir_ / "shot.png").string();
    // Changes where the file is written but not the path told to the host, which stays the fixed
    // one on the device.
    AdManager::setScreenshotSavePath(file);
    ads().savetoGallery();

    EXPECT_EQ(host_->calls,
              (std::vector<HostCall>{
                  {kHost, "addImageToGallery", kOneString, {"/sdcard/FernwickScreenShot.png"}}}));
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Converted so that the bytes lie in the order red, green, blue, alpha, whatever layout the
    // PNG was loaded in.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 640);
    EXPECT_EQ(shot->h, 960);
    // Design y is up, image rows go down.
    auto pixel = [shot](int x, int designY) {
        // Design y 300 is image row 959 - 300 = 659. Rows are stepped by pitch, the row's length
        // in bytes, which may include padding beyond 640 * 4.
        const auto* row = static_cast<const uint8_t*>(shot->pixels) + (959 - designY) * shot->pitch;
        const uint8_t* p = row + x * 4;
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(pixel(200, 300), (std::vector<int>{255, 0, 0, 255}));
    // Where nothing was drawn the alpha is 0, so the shot keeps a transparent background instead
    // of a filled one.
    EXPECT_EQ(pixel(400, 600)[3], 0);
    SDL_FreeSurface(shot);
}

TEST_F(GalleryTest, HostIsAskedEvenWhenTheFileCannotBeWritten) {
    runRedSquareScene();
    // The folder in the middle of the path is not created, so writing the file has to fail.
    AdManager::setScreenshotSavePath((dir_ / "no-such-folder" / "shot.png").string());
    ads().savetoGallery();
    // The failure is logged but does not hold back the call to the host.
    EXPECT_EQ(host_->calls.size(), 1u);
    EXPECT_FALSE(logs_.empty());
}

}  // namespace
