#include "pizza/DoughRollingScene.h"

#include <cmath>

#include "app/SceneRegistry.h"
#include "engine/Action.h"
#include "engine/Audio.h"

using eng::Vec2;
namespace act = eng::act;

namespace {

constexpr const char* kBackground = "doughmakingscene/pizzadoughrolling/bg.jpg";
constexpr const char* kPickSound = "sounds/birthday_candle pick up.mp3";
constexpr const char* kRollingSound = "sounds/Rolling Pin_on Dough.mp3";

struct Element {
    const char* picture;  // nullptr: an untextured marker of `size`
    eng::Size size;
    Vec2 position;  // in the parent
    int z;
};

constexpr Element kDough{"doughmakingscene/pizzadoughrolling/pizza dough_rolling ping_big.png",
                         {},
                         {323.6144f, 479.06815f},
                         1};
constexpr Element kRollingArea{nullptr, {345.f, 345.f}, {253.f, 264.2048f}, 1};
constexpr Element kRollingPin{
    "doughmakingscene/pizzadoughrolling/rolling pin.png", {}, {320.32904f, 737.2235f}, 1};
constexpr Element kPinMarker{nullptr, {50.f, 50.f}, {245.67618f, 43.781494f}, 1};

constexpr float kStartScale = 0.4f;
constexpr float kFullScale = 1.f;
constexpr float kGrowthPerStroke = 0.003f;
// A move of more than this many points in x or y per event counts as rolling.
constexpr float kBriskDelta = 7.f;
constexpr Vec2 kFingerClear{-60.f, 60.f};
constexpr float kPinBackSeconds = 0.2f;

std::shared_ptr<eng::Sprite> addElement(eng::Node& parent, const Element& e) {
    std::shared_ptr<eng::Sprite> sprite;
    if (e.picture) {
        sprite = eng::Sprite::create(e.picture);
    } else {
        sprite = eng::Sprite::createEmpty();
        sprite->setTextureRect({0.f, 0.f, e.size.width, e.size.height});
        sprite->setVisible(false);
    }
    sprite->setPosition(e.position);
    parent.addChild(sprite, e.z);
    return sprite;
}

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
    config.nextScene = [] { return makeSceneByName("PizzaSauceScene"); };
    config.nextChange = SceneChange::fade(1.f);
    config.nextButtonMode = ActivitySceneFrameConfig::NextButtonMode::HiddenUntilCompletion;
    config.popInNextButton = true;
    config.buttonsZ = 0;
    config.progressBar = ActivitySceneFrameConfig::ProgressBar::Shown;
    config.starBurstZ = 1;
    return config;
}

void DoughRollingScene::addDough() {
    dough_ = addElement(*this, kDough);
    dough_->setScale(kStartScale);
    // A child of the dough, so the area that counts grows with it.
    rollingArea_ = addElement(*dough_, kRollingArea);
}

void DoughRollingScene::addRollingPin() {
    rollingPin_ = addElement(*this, kRollingPin);
    pinMarker_ = addElement(*rollingPin_, kPinMarker);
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
    audio().playEffect(kRollingSound, true);
}

void DoughRollingScene::roll(const eng::Touch& touch) {
    rollingPin_->setPosition(touch.getLocation() + kFingerClear);
    const Vec2 delta = touch.getDelta();
    const bool brisk = std::fabs(delta.x) > kBriskDelta || std::fabs(delta.y) > kBriskDelta;
    if (isPinOnDough() && dough_->getScale() < kFullScale && brisk) {
        dough_->setScale(dough_->getScale() + kGrowthPerStroke);
        frame_.setProgress((dough_->getScale() - kStartScale) / (kFullScale - kStartScale) * 100.f);
    }
    if (dough_->getScale() >= kFullScale && rollingOpen_) completeRolling();
}

bool DoughRollingScene::isPinOnDough() const {
    const Vec2 world = rollingPin_->convertToWorldSpace(pinMarker_->getPosition());
    return rollingArea_->boundingBox().containsPoint(dough_->convertToNodeSpace(world));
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
    audio().stopAllEffects();
}
