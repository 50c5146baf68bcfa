/*
 * Sets up the director and runs the first scene, then halts and restarts animation and sound
 * together as the app leaves and regains the foreground.
 */
#include "app/AppDelegate.h"

#include "app/SplashScene.h"
#include "engine/Audio.h"
#include "engine/Director.h"

bool AppDelegate::applicationDidFinishLaunching() {
    auto& director = eng::Director::getInstance();
    director.setDisplayStats(false);
    // Exact fit: the design space is stretched over the whole surface.
    director.setDesignResolution({kDesignWidth, kDesignHeight});
    director.setAnimationInterval(kFrameSeconds);
    // The maker is called only here, so setFirstScene must come before launch; left empty, the
    // splash runs.
    director.runWithScene(firstScene_ ? firstScene_() : SplashScene::scene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director::getInstance().stopAnimation();
    auto& audio = eng::AudioEngine::getInstance();
    audio.pauseBackgroundMusic();
    audio.pauseAllEffects();
}

// Mirrors applicationDidEnterBackground call for call: whatever is paused there needs its resume
// here.
void AppDelegate::applicationWillEnterForeground() {
    eng::Director::getInstance().startAnimation();
    auto& audio = eng::AudioEngine::getInstance();
    audio.resumeBackgroundMusic();
    audio.resumeAllEffects();
}
