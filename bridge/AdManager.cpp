/*
 * Turns the game's requests for ads, rating prompts and gallery saves into calls to static Java
 * methods of the host activity. The ad and rating methods choose a method name, a JNI signature
 * and the strings to pass, and callHost sends them. ShowAddatPlacement sits a level higher and
 * maps a named moment of the game to one of the ad methods. Links take another way, through the
 * engine's own openURL. The one value that can change at run time is the screenshot save path,
 * kept behind savePath().
 */
#include "bridge/AdManager.h"

#include <memory>

#include "bridge/HostActivity.h"
#include "bridge/StoreLinks.h"
#include "engine/Canvas.h"
#include "engine/Director.h"
#include "engine/HostChannel.h"
#include "engine/Log.h"

namespace {

// JNI signatures: the parameter types in brackets, then V for a void return. A signature has to
// agree with the number of strings sent along with it, so kFourStrings goes with four arguments.
constexpr const char* kNoArgs = "()V";
constexpr const char* kOneString = "(Ljava/lang/String;)V";
constexpr const char* kFourStrings =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

void callHost(const char* method, const char* signature, const std::vector<eng::HostArg>& args) {
    eng::HostChannel::get().callStaticVoid(kHostActivityClass, method, signature, args);
}

// Placements that show the chartboost interstitial under their own name.
constexpr const char* kChartboostPlacements[] = {
    "Cake_IcingMinigame_NextBtn",
    "Pizza_CatchIngredientsMG_NextBtn",
    "Burger_BuyIngredientMG_NextBtn",
};

// A function-local static is built on the first call, so the path is ready even when it is first
// used during another file's static initialisation.
std::string& savePath() {
    static std::string path = AdManager::kScreenshotPath;
    return path;
}

}  // namespace

AdManager* AdManager::getinstance() {
    // The lambda runs for the first call only, so the log line appears once.
    static AdManager* instance = [] {
        eng::log("CREATING SHARED INSTACNE...");
        static AdManager manager;
        return &manager;
    }();
    return instance;
}

AdManager::AdManager()
    : appStoreUrl(StoreLinks::kAppStoreUrl),
      ratingTitle("Oven Frolic"),
      ratingMessage(
          "If you enjoy using Oven Frolic, would you mind taking a moment to rate it? It would "
          "not take more than a minute.\n\nThanks for your support!"),
      ratingAcceptLabel("RATE"),
      ratingLaterLabel("REMIND ME LATER"),
      developerPageUrl(StoreLinks::kDeveloperPageUrl) {}

void AdManager::showBannerAdd() {
    callHost("ShowBanner", kNoArgs, {});
}

void AdManager::hideBannerAdd() {
    callHost("HideBanner", kNoArgs, {});
}

void AdManager::showadmobinterstitial() {
    callHost("ShowInterstitial", kNoArgs, {});
}

void AdManager::showchartboostinterstitial(const std::string& location) {
    callHost("ShowChartboost", kOneString, {location});
}

void AdManager::showUnityAds(const std::string& place) {
    callHost("showUnityAdForPlace", kOneString, {place});
}

void AdManager::ShowRatingDialogue(const std::string& title, const std::string& message,
                                   const std::string& acceptLabel, const std::string& laterLabel) {
    callHost("ShowRatingDialogue", kFourStrings, {title, message, acceptLabel, laterLabel});
}

void AdManager::ShowRateButtonDialogue(const std::string& title, const std::string& message,
                                       const std::string& acceptLabel,
                                       const std::string& laterLabel) {
    callHost("ShowRateButtonDialogue", kFourStrings, {title, message, acceptLabel, laterLabel});
}

void AdManager::ShowRatingDialogue() {
    ShowRatingDialogue(ratingTitle, ratingMessage, ratingAcceptLabel, ratingLaterLabel);
}

void AdManager::ShowRateButtonDialogue() {
    ShowRateButtonDialogue(ratingTitle, ratingMessage, ratingAcceptLabel, ratingLaterLabel);
}

void AdManager::setScreenshotSavePath(std::string path) {
    savePath() = std::move(path);
}

const std::string& AdManager::screenshotSavePath() {
    return savePath();
}

void AdManager::savetoGallery() {
    eng::Director& director = eng::Director::getInstance();
    const eng::Size size = director.getWinSize();
    std::shared_ptr<eng::Canvas> canvas = eng::Canvas::create(int(size.width), int(size.height));
    canvas->setPosition(size.width / 2, size.height / 2);
    canvas->begin();
    // With no running scene nothing is drawn, but the canvas is still saved and the host still
    // called.
    if (eng::Scene* scene = director.getRunningScene()) canvas->drawNode(*scene);
    canvas->end();
    // No external storage is a normal case (the canvas logs it): the host
    // still gets the path.
    canvas->saveToFile(savePath());
    callHost("addImageToGallery", kOneString, {std::string(kScreenshotPath)});
}

void AdManager::OpenUrl(const std::string& url) {
    eng::openURL(url);
}

void AdManager::ShowAddatPlacement(std::string placement) {
    if (placement == "activitystart") showadmobinterstitial();
    // "ActivitySelectScreen_MoreAppsBtn" is a known placement that shows no ad.
    for (const char* name : kChartboostPlacements) {
        // The text is compared, not the pointer. The matching name doubles as the chartboost
        // location, and a placement that matches nothing shows no ad.
        if (placement == name) showchartboostinterstitial(name);
    }
}
