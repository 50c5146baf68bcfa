// The game's host calls through a real Java VM, against stand-ins of the host
// activity and the engine's activity that record what they receive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostListener.h"
#include "JavaVmEnvironment.h"
#include "app/Random.h"
#include "bridge/AdManager.h"
#include "bridge/AnalyticsManager.h"
#include "bridge/StoreLinks.h"
#include "engine/HostChannel.h"

namespace {

using Calls = std::vector<std::vector<std::string>>;

// Class names in the slash form that FindClass takes, not the dotted Java form.
constexpr const char* kHost = "com/sunnyquill/ovenfrolic/OvenFrolicAndroid";
constexpr const char* kEngine = "org/ovenfrolic/engine/EngineActivity";

// Registers the environment during static initialisation, before the tests run; gtest then owns
// the object and deletes it. The variable exists only to make that call happen.
const auto* const kVm =
    ::testing::AddGlobalTestEnvironment(new jnitest::JavaVmEnvironment(OVF_JNI_CLASS_PATH));

AdManager& ads() {
    return *AdManager::getinstance();
}

class JniHostTest : public jnitest::HostListener {
protected:
    // The VM and its static Java state outlive each test, so calls left over from an earlier test
    // are taken and thrown away first. Listening starts last, which keeps the singletons' creation
    // lines out of logs_.
    void SetUp() override {
        ASSERT_NE(jnitest::env(), nullptr);
        jnitest::takeCalls(kHost);
        jnitest::takeCalls(kEngine);
        // Their creation lines are not what these tests listen for.
        AdManager::getinstance();
        AnalyticsManager::getinstance();
        listen();
    }
    // Stops observing before the final check. A test that provokes an exception must therefore
    // clear it itself.
    void TearDown() override {
        HostListener::TearDown();
        EXPECT_FALSE(jnitest::env()->ExceptionCheck()) << "a Java exception was left pending";
    }
};

// Two placements take different routes: "activitystart" arrives as ShowInterstitial without
// arguments, while the pizza placement arrives with its name as the argument.
TEST_F(JniHostTest, EveryOperationReachesItsJavaMethodWithExactStrings) {
    ads().showBannerAdd();
    ads().hideBannerAdd();
    ads().ShowAddatPlacement("activitystart");
    ads().ShowAddatPlacement("Pizza_CatchIngredientsMG_NextBtn");
    ads().showUnityAds("place");
    ads().ShowRatingDialogue();
    ads().ShowRateButtonDialogue();
    AnalyticsManager::getinstance()->SendAnalyticsInfo("ActivitySelection_Screen_Load");
    const std::string message =
        "If you enjoy using Oven Frolic, would you mind taking a moment to rate it? It would not "
        "take more than a minute.\n\nThanks for your support!";
    // Order matters as well as content, since the whole recorded list is compared at once.
    const Calls expected = {
        {"ShowBanner"},
        {"HideBanner"},
        {"ShowInterstitial"},
        {"ShowChartboost", "Pizza_CatchIngredientsMG_NextBtn"},
        {"showUnityAdForPlace", "place"},
        {"ShowRatingDialogue", "Oven Frolic", message, "RATE", "REMIND ME LATER"},
        {"ShowRateButtonDialogue", "Oven Frolic", message, "RATE", "REMIND ME LATER"},
        {"SendAnalyticsInfo", "ActivitySelection_Screen_Load"},
    };
    EXPECT_EQ(jnitest::takeCalls(kHost), expected);
    // The observer must have seen the same eight calls that Java recorded.
    EXPECT_EQ(traced_.size(), expected.size());
    EXPECT_TRUE(jnitest::takeCalls(kEngine).empty());
}

// Checks both directions: the links reach the engine's activity in order, and the host activity
// receives nothing.
TEST_F(JniHostTest, LinksGoToTheEngineActivity) {
    ads().OpenUrl(StoreLinks::siblingAppUrl(3));
    ads().OpenUrl(ads().developerPageUrl);
    EXPECT_EQ(jnitest::takeCalls(kEngine),
              (Calls{{"openURL", StoreLinks::siblingAppUrl(3)},
                     {"openURL", "https://play.google.com/store/apps/developer?id=Sunnyquill"}}));
    EXPECT_TRUE(jnitest::takeCalls(kHost).empty());
}

// Exact comparison is right here because a float crosses JNI unchanged, so even 0.99f must come
// back bit for bit.
TEST_F(JniHostTest, RandomIsTheHostsValue) {
    Utilities::Random* random = Utilities::Random::getInstance();
    for (const float v : {0.f, 0.3125f, 0.99f}) {
        jnitest::setStaticFloat(kHost, "nextRandom", v);
        EXPECT_EQ(random->getRandomZerotoOne(), v);
    }
    // Three copies of a one-element call: each draw asks Java once, with no caching between draws.
    EXPECT_EQ(jnitest::takeCalls(kHost), Calls(3, {"getRandomZerotoOne"}));
}

// Each accented letter takes two bytes in UTF-8 and has the same form in JNI's modified UTF-8, so
// the bytes can be compared directly.
TEST_F(JniHostTest, TextsKeepTheirNonAsciiCharacters) {
    AnalyticsManager::getinstance()->SendAnalyticsInfo("Crème brûlée");
    EXPECT_EQ(jnitest::takeCalls(kHost), (Calls{{"SendAnalyticsInfo", "Crème brûlée"}}));
}

// Covers a wrong name, a wrong signature and a wrong class. Each failed lookup raises a Java error
// inside the VM, which the host has to clear before it returns.
TEST_F(JniHostTest, MissingMethodOrSignatureIsSkippedSilently) {
    eng::HostChannel& host = eng::HostChannel::get();
    host.callStaticVoid(kHost, "ShowNothing", "()V");
    host.callStaticVoid(kHost, "ShowBanner", "(I)V", {7});  // the host has only ()V
    host.callStaticVoid("com/sunnyquill/ovenfrolic/NoSuchClass", "ShowBanner", "()V");
    EXPECT_FALSE(host.callStaticFloat(kHost, "getRandomOther", "()F").has_value());
    EXPECT_FALSE(jnitest::env()->ExceptionCheck());
    // A skipped call is not reported to the observer either, so traced_ holds only calls that went
    // through.
    EXPECT_TRUE(traced_.empty());
    EXPECT_TRUE(logs_.empty());
    // The host works on afterwards.
    ads().showBannerAdd();
    EXPECT_EQ(jnitest::takeCalls(kHost), Calls{{"ShowBanner"}});
}

TEST_F(JniHostTest, LocalReferencesAreReleasedOnEveryCall) {
    // The counter itself: references left behind do show.
    const int start = jnitest::localReferenceCount();
    ASSERT_GE(start, 0);
    std::vector<jstring> kept;
    for (int i = 0; i < 10; ++i) {
        kept.push_back(jnitest::env()->NewStringUTF("kept"));
        ASSERT_FALSE(jnitest::env()->ExceptionCheck());
    }
    // Ten strings kept on purpose must raise the count by exactly ten; otherwise the equality at
    // the end would prove nothing.
    EXPECT_EQ(jnitest::localReferenceCount(), start + 10);
    for (jstring s : kept) jnitest::env()->DeleteLocalRef(s);
    ASSERT_EQ(jnitest::localReferenceCount(), start);

    // Switched off for the long loop and back on afterwards, because the flag is static and later
    // tests share it.
    jnitest::setStaticBool(kHost, "recording", false);
    // Seven calls per round, one of them to a method that does not exist, so the failed lookup
    // path is measured too. A single reference leaked per round would end at start + 3000.
    for (int i = 0; i < 3000; ++i) {
        ads().showBannerAdd();
        ads().ShowAddatPlacement("Burger_BuyIngredientMG_NextBtn");
        ads().ShowRatingDialogue();
        ads().OpenUrl(ads().appStoreUrl);
        AnalyticsManager::getinstance()->SendAnalyticsInfo("MM_VoloumeBtn");
        Utilities::Random::getInstance()->getRandomZerotoOne();
        eng::HostChannel::get().callStaticVoid(kHost, "ShowNothing", "()V");
    }
    jnitest::setStaticBool(kHost, "recording", true);
    EXPECT_EQ(jnitest::localReferenceCount(), start);
}

// The host leaves a Java exception pending for its caller, and until it is cleared further calls
// do not reach Java.
TEST_F(JniHostTest, HostExceptionIsLeftToTheJavaCallerAndLaterCallsWait) {
    jnitest::setStaticBool(kHost, "throwNext", true);
    ads().showBannerAdd();
    ASSERT_TRUE(jnitest::env()->ExceptionCheck());
    // No JNI call is safe with the exception pending: the next call is dropped.
    ads().hideBannerAdd();
    // Zero is the answer when the call is dropped, not a value read from Java.
    EXPECT_EQ(Utilities::Random::getInstance()->getRandomZerotoOne(), 0.f);
    ASSERT_TRUE(jnitest::env()->ExceptionCheck());
    jnitest::env()->ExceptionClear();  // what the Java caller would do

    ads().hideBannerAdd();
    // hideBannerAdd ran twice but is recorded once: the first was dropped, the second came after
    // the exception was cleared. The throwing ShowBanner still counts as received.
    EXPECT_EQ(jnitest::takeCalls(kHost), (Calls{{"ShowBanner"}, {"HideBanner"}}));
    // One line for the throw, one for the dropped hideBannerAdd and one for the dropped random
    // draw; the last hideBannerAdd adds none.
    EXPECT_EQ(logs_.size(), 3u);  // the throw and the two calls dropped
}

}  // namespace
