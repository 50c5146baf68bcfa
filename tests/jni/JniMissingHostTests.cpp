// A Java VM without the host activity or the engine's activity: every call is
// skipped silently and the random source answers 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostListener.h"
#include "JavaVmEnvironment.h"
#include "app/Random.h"
#include "bridge/AdManager.h"
#include "bridge/AnalyticsManager.h"

namespace {

const auto* const kVm =
    ::testing::AddGlobalTestEnvironment(new jnitest::JavaVmEnvironment(OVF_JNI_EMPTY_CLASS_PATH));

class MissingHostTest : public jnitest::HostListener {
protected:
    void SetUp() override {
        ASSERT_NE(jnitest::env(), nullptr);
        listen();
    }
};

TEST_F(MissingHostTest, EveryBridgeCallIsANoOpAndRandomIsZero) {
    AdManager& ads = *AdManager::getinstance();
    ads.showBannerAdd();
    ads.hideBannerAdd();
    ads.showadmobinterstitial();
    ads.showchartboostinterstitial("Cake_IcingMinigame_NextBtn");
    ads.showUnityAds("place");
    ads.ShowRatingDialogue();
    ads.ShowRateButtonDialogue();
    ads.ShowAddatPlacement("activitystart");
    ads.OpenUrl(ads.appStoreUrl);
    AnalyticsManager::getinstance()->SendAnalyticsInfo("MainMenu_Screen_Load");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Utilities::Random::getInstance()->getRandomZerotoOne(), 0.f);
    }
    EXPECT_FALSE(jnitest::env()->ExceptionCheck()) << "a lookup's exception was left pending";
    EXPECT_TRUE(traced_.empty());
    // The instances' creation lines aside, nothing was said.
    for (const std::string& line : logs_) {
        EXPECT_TRUE(line == "CREATING SHARED INSTACNE..." ||
                    line == "creating shared instance.........")
            << line;
    }
}

}  // namespace
