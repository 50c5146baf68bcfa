/*
 * Lets the player drag a rolling pin over a small ball of dough, which grows until it is rolled
 * out. The pin's tag holds the drag state, 1 while held and 0 at rest, and moves and releases
 * leave the pin alone unless it is 1. A move places the pin, lets dough_rolling::stroke decide
 * whether the dough grows, and passes the new percentage to the frame's bar. A finished dough
 * clears rollingOpen_, which blocks further pick-ups and makes the celebration run once.
 */
#include "pizza/DoughRollingScene.h"

#include "app/SceneElement.h"
#include "app/SceneRegistry.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "kitchen/DoughRolling.h"

using eng::Vec2;
namespace act = eng::act;

namespace {

constexpr const char* kBackground = "doughmakingscene/pizzadoughrolling/bg.jpg";
constexpr const char* kPickSound = "sounds/birthday_candle pick up.mp3";
constexpr const char* kRollingSound = "sounds/Rolling Pin_on Dough.mp3";

// Pizza draws the same picture at the same position, so the two have to change together or the
// doughs no longer line up.
constexpr SceneElement kDough{
    .picture = "doughmakingscene/pizzadoughrolling/pizza dough_rolling ping_big.png",
    .position = {323.6144f, 479.06815f},
    .z = 1,
    .scale = 0.4f};
// In the dough's space.
constexpr SceneElement kRollingArea{
    .position = {253.f, 264.2048f}, .z = 1, .markerSize = {345.f, 345.f}};
constexpr SceneElement kRollingPin{.picture = "doughmakingscene/pizzadoughrolling/rolling pin.png",
                                   .position = {320.32904f, 737.2235f},
                                   .z = 1};
// In the pin's space.
constexpr SceneElement kPinMarker{
    .position = {245.67618f, 43.781494f}, .z = 1, .markerSize = {50.f, 50.f}};

// percentRolled measures from this scale, so it has to be the one the dough is created with.
constexpr float kStartScale = kDough.scale;
// Holds the pin up and to the left of the finger: a touch at (300, 400) puts it at (240, 460).
constexpr Vec2 kFingerClear{-60.f, 60.f};
constexpr float kPinBackSeconds = 0.2f;

eng::AudioEngine& audio() {
    return eng::AudioEngine::getInstance();
}

}  // namespace

std::shared_ptr<eng::Scene> DoughRollingScene::scene() {
    return eng::Scene::withLayer<DoughRollingScene>("DoughRollingScene");
}

bool DoughRollingScene::init() {
    if (!eng::Layer::init()) return false;
    frame_.addBanner(*this);
    frame_.addBackground(kBackground);
    addDough();
    addRollingPin();
    frame_.build(frameConfig());
    return true;
}

ActivitySceneFrameConfig DoughRollingScene::frameConfig() const {
    ActivitySceneFrameConfig config;
    // Written by another part of the line; found by name once it is there.
    config.nextScene = findScene("PizzaSauceScene");
    config.nextChange = SceneChange::fade(1.f);
    config.nextButtonMode = ActivitySceneFrameConfig::NextButtonMode::HiddenUntilCompletion;
    config.popInNextButton = true;
    config.buttonsZ = 0;
    config.progressBar = ActivitySceneFrameConfig::ProgressBar::Shown;
    config.starBurstZ = 1;
    return config;
}

void DoughRollingScene::addDough() {
    dough_ = addSceneElement(*this, kDough);
    // A child of the dough, so the area that counts grows with it.
    rollingArea_ = addSceneElement(*dough_, kRollingArea);
}

void DoughRollingScene::addRollingPin() {
    rollingPin_ = addSceneElement(*this, kRollingPin);
    pinMarker_ = addSceneElement(*rollingPin_, kPinMarker);
}

// --- touches ----------------------------------------------------------------------

void DoughRollingScene::onTouchBegan(const eng::Touch& touch) {
    frame_.touchBegan(touch.getLocation());
    pickRollingPin(touch.getLocation());
}

void DoughRollingScene::onTouchMoved(const eng::Touch& touch) {
    if (rollingPin_->getTag() == 1) roll(touch);
}

void DoughRollingScene::onTouchEnded(const eng::Touch& touch) {
    // The pin goes first because its release stops all effects, which would cut off a sound the
    // frame starts for this touch.
    if (rollingPin_->getTag() == 1) releaseRollingPin();
    frame_.touchEnded(touch.getLocation());
}

void DoughRollingScene::onKeyBack() {
    frame_.keyBack();
}

// --- rolling ------------------------------------------------------------------------

void DoughRollingScene::pickRollingPin(Vec2 p) {
    if (!rollingPin_->boundingBox().containsPoint(p) || !rollingOpen_) return;
    rollingPin_->setTag(1);
    audio().playEffect(kPickSound);
    // Loops until releaseRollingPin, even if the dough is finished while the pin is still held.
    audio().playEffect(kRollingSound, true);
}

void DoughRollingScene::roll(const eng::Touch& touch) {
    // The marker is the pin's child, so the pin has to move before the stroke is tested.
    rollingPin_->setPosition(touch.getLocation() + kFingerClear);
    if (dough_rolling::stroke(*dough_, *rollingArea_, *rollingPin_, *pinMarker_, touch.getDelta()))
        frame_.setProgress(dough_rolling::percentRolled(*dough_, kStartScale));
    // The tag stays 1 after completion, so moves keep coming here until the finger lifts.
    if (dough_rolling::isRolledOut(*dough_) && rollingOpen_) completeRolling();
}

void DoughRollingScene::completeRolling() {
    rollingOpen_ = false;
    // Star burst, completion sound, next button popping in.
    frame_.celebrateCompletion();
}

void DoughRollingScene::releaseRollingPin() {
    rollingPin_->setTag(0);
    rollingPin_->stopAllActions();
    rollingPin_->runAction(act::moveTo(kPinBackSeconds, kRollingPin.position));
    // No handle to the loop is kept, so it is ended by stopping all effects.
    audio().stopAllEffects();
}
