#pragma once
// Ads, the rating prompt, links and the gallery, all handed to the host
// activity. Fire-and-forget: nothing comes back and nothing is awaited; a host
// method that cannot be found is skipped.

#include <string>

class AdManager {
public:
    // The one instance, created on first use and never deleted.
    static AdManager* getinstance();

    void showBannerAdd();
    void hideBannerAdd();
    void showadmobinterstitial();
    void showchartboostinterstitial(const std::string& location);
    void showUnityAds(const std::string& place);
    void ShowRatingDialogue(const std::string& title, const std::string& message,
                            const std::string& acceptLabel, const std::string& laterLabel);
    void ShowRateButtonDialogue(const std::string& title, const std::string& message,
                                const std::string& acceptLabel, const std::string& laterLabel);
    // The same prompts with this object's four rating texts.
    void ShowRatingDialogue();
    void ShowRateButtonDialogue();
    // A screenshot of the running scene, saved as a PNG and handed to the
    // host's gallery (even when the file could not be written).
    void savetoGallery();
    // Opens the address through the engine's activity.
    void OpenUrl(const std::string& url);
    // Shows the ad, if any, that belongs to a named moment of the game.
    void ShowAddatPlacement(std::string placement);

    // The path the host is given for the screenshot.
    static constexpr const char* kScreenshotPath = "/sdcard/FernwickScreenShot.png";
    // Where the screenshot file is written: kScreenshotPath unless a desktop
    // program (which has no /sdcard) points it elsewhere.
    static void setScreenshotSavePath(std::string path);
    static const std::string& screenshotSavePath();

    const char* const appStoreUrl;
    const char* const ratingTitle;
    const char* const ratingMessage;
    const char* const ratingAcceptLabel;
    const char* const ratingLaterLabel;
    const char* const developerPageUrl;

    AdManager(const AdManager&) = delete;
    AdManager& operator=(const AdManager&) = delete;

private:
    AdManager();
};
