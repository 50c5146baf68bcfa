#include "pizza/DoughMakingScene.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/SceneElement.h"
#include "bridge/AnalyticsManager.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "pizza/DoughRollingScene.h"

using eng::Vec2;
namespace act = eng::act;

namespace {

constexpr const char* kBackground = "doughmakingscene/bg.jpg";
constexpr const char* kPickSound = "sounds/birthday_candle pick up.mp3";
constexpr const char* kSpoonComesSound = "sounds/tool_comes in-1.mp3";
constexpr const char* kStirSound = "sounds/Big_Spoon_Stir_Sound.mp3";

// --- the bowl -------------------------------------------------------------------

constexpr SceneElement kBowl{.picture = "doughmakingscene/dough making_bowl.png",
                             .position = {347.40854f, 421.81903f},
                             .z = 1};
// In the bowl's space.
constexpr SceneElement kPourTarget{
    .position = {233.71097f, 264.99857f}, .z = 1, .markerSize = {100.f, 100.f}};
constexpr SceneElement kMixingArea{
    .position = {233.71097f, 264.99857f}, .z = 1, .markerSize = {300.f, 300.f}};
constexpr SceneElement kBowlContents{.picture = "doughmakingscene/dough making_bowl_water.png",
                                     .position = {237.10489f, 265.20892f},
                                     .z = 0};

// What the bowl holds, in the order of the ingredients, then the finished dough.
// A layer without a position sits at the centre of the contents container.
struct BowlLayer {
    const char* picture;
    std::optional<Vec2> position;
    int z;
    float scale;
};

constexpr int kFinishedDough = DoughMakingScene::kIngredientCount;

constexpr BowlLayer kBowlLayers[] = {
    {"doughmakingscene/dough making_bowl_water.png", std::nullopt, 0, 0.f},
    {"doughmakingscene/dough making_bowl_flour.png", Vec2{194.92163f, 201.f}, 1, 1.f},
    {"doughmakingscene/dough making_bowl_oil.png", std::nullopt, 1, 1.f},
    {"doughmakingscene/dough making_bowl_sugar.png", Vec2{248.7103f, 164.64133f}, 1, 1.f},
    {"doughmakingscene/dough making_bowl_salt.png", Vec2{111.959595f, 260.82654f}, 1, 1.f},
    {"doughmakingscene/dough making_bowl_Dough Completed.png", std::nullopt, 0, 1.f},
};

// The stirring animations, in the order they are paused: water, oil, flour,
// sugar, salt, finished dough.
constexpr int kMixingOrder[] = {0, 2, 1, 3, 4, kFinishedDough};

constexpr float kPourSeconds = 1.5f;
constexpr float kToolFadeSeconds = 0.25f;
constexpr float kMixingDelay = 1.f;
constexpr float kMixingSeconds = 5.f;
constexpr float kTurnDegrees = 359.f;
constexpr float kTurnSeconds = 1.f;
constexpr int kTurns = 5;

// --- the shelf and the tools ---------------------------------------------------

// Settings that override the particle description of a tool's stream.
struct StreamLook {
    float scale = 1.f;
    std::optional<float> duration;
    std::optional<eng::Color4F> colour;
    const char* texture = nullptr;
    std::optional<float> angle;
};

struct Ingredient {
    const char* icon;
    const char* tool;
    Vec2 shelfPosition;  // the icon's, and the hidden tool's over it
    float tilt;          // degrees while carried far from the bowl
    Vec2 carryOffset;    // from the finger, so that it does not hide the tool
    const char* stream;
    Vec2 streamPosition;  // in the tool
    int streamZ;
    StreamLook look;
    Vec2 pourPosition;
    std::array<Vec2, 6> pourMotion;  // the first pourSteps points are used
    int pourSteps;
    float pourStepSeconds;
    bool streamBlinks;  // the salt spray shows only on the downward shakes
    const char* pourSound;
    void (DoughMakingScene::*poured)();
};

constexpr const char* kWaterParticle = "doughmakingscene/particles/waterparticle.plist";
constexpr const char* kSprayParticle = "doughmakingscene/particles/saltparticle.plist";
constexpr Vec2 kFingerClear{-60.f, 60.f};
constexpr Vec2 kHighPour{422.44135f, 545.21045f};
constexpr Vec2 kHighPourEnd{422.44135f, 650.21045f};
constexpr Vec2 kSaltShakeDown{337.f, 570.f};
constexpr Vec2 kSaltShakeUp{397.f, 630.f};

constexpr Ingredient kIngredients[DoughMakingScene::kIngredientCount] = {
    {"doughmakingscene/tools/dough making_jug small.png",
     "doughmakingscene/dough making_jug big.png",
     {83.99223f, 848.2144f},
     45.f,
     {0.f, 0.f},
     kWaterParticle,
     {4.082672f, 139.94736f},
     1,
     {0.7f, std::nullopt, std::nullopt, nullptr, std::nullopt},
     kHighPour,
     {kHighPourEnd},
     1,
     kPourSeconds,
     false,
     "sounds/pouring_sound.mp3",
     &DoughMakingScene::WaterjugMoveCompleted},
    {"doughmakingscene/tools/dough making_flour small.png",
     "doughmakingscene/dough making_flour big.png",
     {217.91931f, 855.9191f},
     45.f,
     {0.f, 0.f},
     kSprayParticle,
     {8.083008f, 149.4711f},
     0,
     {1.f, 5.f, std::nullopt, nullptr, std::nullopt},
     kHighPour,
     {kHighPourEnd},
     1,
     kPourSeconds,
     false,
     "sounds/grain_flour_pouring sound.mp3",
     &DoughMakingScene::FlourBagMoveCompleted},
    {"doughmakingscene/tools/dough making_cooking out small.png",
     "doughmakingscene/dough making_cooking oil big.png",
     {338.77835f, 859.1569f},
     45.f,
     kFingerClear,
     kWaterParticle,
     {3.109924f, 151.f},
     1,
     {0.7f, std::nullopt, eng::Color4F{1.f, 1.f, 0.2f, 1.f}, nullptr, std::nullopt},
     kHighPour,
     {kHighPourEnd},
     1,
     kPourSeconds,
     false,
     "sounds/pouring_sound.mp3",
     &DoughMakingScene::CookingoilBottleMoveCompleted},
    {"doughmakingscene/tools/dough making_sugar small.png",
     "doughmakingscene/dough making_sugar big.png",
     {458.73352f, 850.79376f},
     45.f,
     kFingerClear,
     kSprayParticle,
     {4.963989f, 121.36447f},
     1,
     {1.f, 15.f, std::nullopt, nullptr, std::nullopt},
     {472.44135f, 490.21045f},
     {Vec2{472.44135f, 550.21045f}},
     1,
     kPourSeconds,
     false,
     "sounds/grain_flour_pouring sound.mp3",
     &DoughMakingScene::SugarBagMoveCompleted},
    {"doughmakingscene/tools/dough making_salt small.png",
     "doughmakingscene/dough making_salt big.png",
     {575.5926f, 841.5469f},
     133.f,
     kFingerClear,
     kSprayParticle,
     {29.72461f, 35.13527f},
     1,
     {1.f, 15.f, std::nullopt, "doughmakingscene/particles/saltparticletexture2.png", -133.f},
     kSaltShakeDown,
     {kSaltShakeUp, kSaltShakeDown, kSaltShakeUp, kSaltShakeDown, kSaltShakeUp, kSaltShakeDown},
     6,
     0.25f,
     true,
     "sounds/salt shaker_sound.mp3",
     &DoughMakingScene::SaltBottleMoveCompleted},
};

constexpr int kShelfZ = 1;
constexpr int kToolZ = 1;
constexpr float kPickedScale = 0.3f;
constexpr float kPickSeconds = 0.2f;
constexpr float kWiggleDegrees = 7.f;
constexpr float kWiggleStepSeconds = 0.1f;
// From the salt on, a touch on the shelf leaves every icon still.
constexpr int kLastWiggleStep = 4;

// --- the spoon --------------------------------------------------------------------

// Placed off screen to the left once its width is known.
constexpr SceneElement kSpoon{.picture = "doughmakingscene/dough making_cooking spoon.png", .z = 1};
constexpr SceneElement kSpoonTip{
    .position = {37.036377f, 239.40501f}, .z = 1, .markerSize = {50.f, 50.f}};
constexpr float kSpoonRestHeight = 0.75f;  // of the screen
constexpr float kSpoonInSeconds = 0.5f;
constexpr float kSpoonBackSeconds = 0.2f;
constexpr float kSpoonOutSeconds = 0.3f;
// A move of more than this many points in x or y per event counts as stirring.
constexpr float kBriskDelta = 7.f;

Vec2 centreOf(const eng::Node& node) {
    const eng::Size s = node.getContentSize();
    return {s.width / 2.f, s.height / 2.f};
}

eng::ActionPtr wiggle() {
    return act::seq(
        act::rotateTo(kWiggleStepSeconds, kWiggleDegrees), act::rotateTo(kWiggleStepSeconds, 0.f),
        act::rotateTo(kWiggleStepSeconds, -kWiggleDegrees), act::rotateTo(kWiggleStepSeconds, 0.f));
}

// hide, then three times: wait, show, wait, hide; in step with the six shakes.
eng::ActionPtr blinkWithShakes(float shakeSeconds) {
    std::vector<eng::ActionPtr> steps;
    steps.push_back(act::hide());
    for (int i = 0; i < 3; ++i) {
        steps.push_back(act::delay(shakeSeconds));
        steps.push_back(act::show());
        steps.push_back(act::delay(shakeSeconds));
        steps.push_back(act::hide());
    }
    return act::sequence(std::move(steps));
}

bool isBrisk(Vec2 delta) {
    return std::fabs(delta.x) > kBriskDelta || std::fabs(delta.y) > kBriskDelta;
}

eng::AudioEngine& audio() {
    return eng::AudioEngine::getInstance();
}

eng::ActionManager& actionManager() {
    return eng::Director::getInstance().getActionManager();
}

}  // namespace

std::shared_ptr<eng::Scene> DoughMakingScene::scene() {
    return eng::Scene::withLayer<DoughMakingScene>("DoughMakingScene");
}

bool DoughMakingScene::init() {
    if (!eng::Layer::init()) return false;
    AnalyticsManager::getinstance()->SendAnalyticsInfo("PizzaMakingActivity_Start");
    screen_ = eng::Director::getInstance().getWinSize();

    frame_.addBanner(*this);
    frame_.addBackground(kBackground);
    addBowl();
    addShelf();
    addTools();
    addSpoon();
    frame_.build(frameConfig());
    return true;
}

ActivitySceneFrameConfig DoughMakingScene::frameConfig() const {
    ActivitySceneFrameConfig config;
    config.nextScene = &DoughRollingScene::scene;
    config.nextChange = SceneChange::immediate();
    config.nextButtonMode = ActivitySceneFrameConfig::NextButtonMode::HiddenNoPulse;
    config.buttonsZ = 0;
    config.progressBar = ActivitySceneFrameConfig::ProgressBar::Hidden;
    config.starBurstZ = 2;
    return config;
}

void DoughMakingScene::addBowl() {
    bowl_ = addSceneElement(*this, kBowl);
    bowl_->setOpacity(255);
    pourTargetMarker_ = addSceneElement(*bowl_, kPourTarget);
    mixingArea_ = addSceneElement(*bowl_, kMixingArea);

    // Only the container's children show; it turns them all while stirring.
    bowlContents_ = addSceneElement(*bowl_, kBowlContents);
    bowlContents_->setOpacity(0);
    for (size_t i = 0; i < inBowl_.size(); ++i) {
        const BowlLayer& l = kBowlLayers[i];
        inBowl_[i] = addSceneElement(*bowlContents_,
                                     {.picture = l.picture,
                                      .position = l.position.value_or(centreOf(*bowlContents_)),
                                      .z = l.z,
                                      .scale = l.scale});
        inBowl_[i]->setOpacity(0);
    }
}

void DoughMakingScene::addShelf() {
    for (size_t i = 0; i < icons_.size(); ++i) {
        const Ingredient& in = kIngredients[i];
        icons_[i] = addSceneElement(
            *this,
            {.picture = in.icon, .position = in.shelfPosition, .z = kShelfZ, .tag = int(i) + 1});
    }
    pickedIcon_ = icons_[0].get();
}

void DoughMakingScene::addTools() {
    for (size_t i = 0; i < tools_.size(); ++i) {
        const Ingredient& in = kIngredients[i];
        tools_[i] = addSceneElement(
            *this,
            {.picture = in.tool, .position = in.shelfPosition, .z = kToolZ, .visible = false});

        auto stream = eng::ParticleSystem::create(in.stream);
        stream->setPosition(in.streamPosition);
        stream->setScale(in.look.scale);
        if (in.look.duration) stream->setDuration(*in.look.duration);
        if (in.look.colour) {
            stream->setStartColor(*in.look.colour);
            stream->setEndColor(*in.look.colour);
        }
        if (in.look.texture) stream->setTexture(std::string(in.look.texture));
        if (in.look.angle) stream->setAngle(*in.look.angle);
        stream->stopSystem();
        tools_[i]->addChild(stream, in.streamZ);
        streams_[i] = stream;
    }
}

void DoughMakingScene::addSpoon() {
    spoon_ = addSceneElement(*this, kSpoon);
    spoon_->setPosition(-spoon_->getContentSize().width, kSpoonRestHeight * screen_.height);
    spoonTip_ = addSceneElement(*spoon_, kSpoonTip);
}

Vec2 DoughMakingScene::pourTarget() const {
    return bowl_->convertToWorldSpace(pourTargetMarker_->getPosition());
}

Vec2 DoughMakingScene::spoonRestPosition() const {
    return {spoon_->getContentSize().width, kSpoonRestHeight * screen_.height};
}

// --- touches ----------------------------------------------------------------------

void DoughMakingScene::onTouchBegan(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    pickIngredient(p);
    pickSpoon(p);
    frame_.touchBegan(p);
}

void DoughMakingScene::onTouchMoved(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    for (size_t i = 0; i < tools_.size(); ++i) {
        if (tools_[i]->getTag() == 1) carryTool(int(i), p);
    }
    if (spoon_->getTag() == 1) stir(touch);
}

void DoughMakingScene::onTouchEnded(const eng::Touch& touch) {
    frame_.touchEnded(touch.getLocation());
    for (size_t i = 0; i < tools_.size(); ++i) {
        if (tools_[i]->getTag() == 1) dropTool(int(i));
    }
    if (spoon_->getTag() == 1) releaseSpoon();
}

void DoughMakingScene::onKeyBack() {
    frame_.keyBack();
}

// --- pouring ------------------------------------------------------------------------

void DoughMakingScene::pickIngredient(Vec2 p) {
    for (size_t i = 0; i < icons_.size(); ++i) {
        eng::Sprite& icon = *icons_[i];
        if (!icon.boundingBox().containsPoint(p)) continue;
        if (icon.getTag() == step_ && toolsEnabled_ && icon.isVisible()) {
            icon.setVisible(false);
            pickedIcon_ = &icon;
            toolStartPosition_ = icon.getPosition();
            audio().playEffect(kPickSound);
            eng::Sprite& tool = *tools_[i];
            tool.setRotation(kIngredients[i].tilt);
            tool.setScale(kPickedScale);
            tool.runAction(act::scaleTo(kPickSeconds, 1.f));
            tool.setVisible(true);
            tool.setTag(1);
        } else if (step_ <= kLastWiggleStep) {
            wiggleCurrentIcon();
        }
    }
}

void DoughMakingScene::wiggleCurrentIcon() {
    icons_[size_t(step_ - 1)]->runAction(wiggle());
}

void DoughMakingScene::carryTool(int index, Vec2 p) {
    const Ingredient& in = kIngredients[size_t(index)];
    eng::Sprite& tool = *tools_[size_t(index)];
    tool.setPosition(p + in.carryOffset);

    // Tilted at the shelf, upright over the bowl.
    const Vec2 target = pourTarget();
    dragDistance_ = toolStartPosition_.distance(target);
    if (dragDistance_ > 0.f) {
        tool.setRotation(in.tilt * tool.getPosition().distance(target) / dragDistance_);
    }
    if (tool.boundingBox().containsPoint(target) && toolsEnabled_) pourTool(index);
}

void DoughMakingScene::pourTool(int index) {
    const Ingredient& in = kIngredients[size_t(index)];
    eng::Sprite& tool = *tools_[size_t(index)];
    eng::ParticleSystem& stream = *streams_[size_t(index)];
    tool.setRotation(0.f);
    toolsEnabled_ = false;
    stream.resetSystem();
    tool.setTag(0);
    tool.setPosition(in.pourPosition);

    std::vector<eng::ActionPtr> motion;
    for (int s = 0; s < in.pourSteps; ++s) {
        motion.push_back(act::moveTo(in.pourStepSeconds, in.pourMotion[size_t(s)]));
    }
    motion.push_back(act::callFunc([this, done = in.poured] { (this->*done)(); }));
    tool.runAction(act::sequence(std::move(motion)));
    if (in.streamBlinks) stream.runAction(blinkWithShakes(in.pourStepSeconds));

    // Water also spreads out from the middle; the others are at full size already.
    inBowl_[size_t(index)]->runAction(
        act::together(act::fadeIn(kPourSeconds), act::scaleTo(kPourSeconds, 1.f)));
    audio().playEffect(in.pourSound);
}

void DoughMakingScene::dropTool(int index) {
    eng::Sprite& tool = *tools_[size_t(index)];
    tool.setTag(0);
    tool.setVisible(false);
    tool.setPosition(toolStartPosition_);
    pickedIcon_->setVisible(true);
}

void DoughMakingScene::ingredientPoured(int index) {
    streams_[size_t(index)]->stopSystem();
    tools_[size_t(index)]->runAction(act::fadeOut(kToolFadeSeconds));
    step_ = index + 2;
    toolsEnabled_ = true;
}

void DoughMakingScene::WaterjugMoveCompleted() {
    ingredientPoured(0);
}

void DoughMakingScene::FlourBagMoveCompleted() {
    ingredientPoured(1);
}

void DoughMakingScene::CookingoilBottleMoveCompleted() {
    ingredientPoured(2);
}

void DoughMakingScene::SugarBagMoveCompleted() {
    ingredientPoured(3);
}

void DoughMakingScene::SaltBottleMoveCompleted() {
    ingredientPoured(4);
    runAction(act::seq(act::delay(kMixingDelay), act::callFunc([this] { StartMixingDough(); })));
}

// --- mixing ---------------------------------------------------------------------------

void DoughMakingScene::StartMixingDough() {
    for (int i = 0; i < kFinishedDough; ++i)
        inBowl_[size_t(i)]->runAction(act::fadeOut(kMixingSeconds));
    inBowl_[kFinishedDough]->runAction(act::fadeIn(kMixingSeconds));
    bowlContents_->runAction(
        act::seq(act::repeat(act::rotateBy(kTurnSeconds, kTurnDegrees), kTurns),
                 act::callFunc([this] { DoughMixingCompleted(); })));

    // Held from the start: only brisk stirring lets them run.
    mixingList_.clear();
    for (int i : kMixingOrder) mixingList_.push_back({inBowl_[size_t(i)].get(), {}});
    for (MixingLayer& m : mixingList_) m.pausedTargets = pauseSceneActions();

    spoon_->runAction(act::moveTo(kSpoonInSeconds, spoonRestPosition()));
    audio().playEffect(kSpoonComesSound);
}

void DoughMakingScene::StopMixingDough() {
    for (size_t i = 0; i < mixingList_.size(); ++i) pauseSceneActions();
}

void DoughMakingScene::DoughMixingCompleted() {
    mixingDone_ = true;
    toolsEnabled_ = false;
}

std::vector<std::weak_ptr<eng::Node>> DoughMakingScene::pauseSceneActions() {
    // The pause takes every running action of the game. The spoon's own slide
    // and the quit dialogue's opening are let go again: caught mid-move they
    // would stay paused for good, and the spoon would never return or leave.
    const eng::Node* controls[] = {spoon_.get(), frame_.quitPanel().get()};
    std::vector<std::weak_ptr<eng::Node>> paused;
    for (eng::Node* node : actionManager().pauseAllRunningActions()) {
        if (std::find(std::begin(controls), std::end(controls), node) != std::end(controls)) {
            actionManager().resumeTarget(node);
            continue;
        }
        paused.push_back(node->weak_from_this());
    }
    return paused;
}

void DoughMakingScene::resumeMixing() {
    for (const MixingLayer& m : mixingList_) {
        for (const auto& target : m.pausedTargets) {
            if (auto node = target.lock()) actionManager().resumeTarget(node.get());
        }
    }
}

void DoughMakingScene::pickSpoon(Vec2 p) {
    if (!spoon_->boundingBox().containsPoint(p) || !toolsEnabled_) return;
    spoon_->setTag(1);
    audio().playEffect(kPickSound);
    frame_.showProgressBar();
    audio().playEffect(kStirSound, true);
}

void DoughMakingScene::stir(const eng::Touch& touch) {
    spoon_->setPosition(touch.getLocation() + kFingerClear);
    if (isSpoonTipInMixingArea() && isBrisk(touch.getDelta())) {
        resumeMixing();
    } else {
        StopMixingDough();
    }
    frame_.setProgress(float(inBowl_[kFinishedDough]->getOpacity()) / 255.f * 100.f);
}

bool DoughMakingScene::isSpoonTipInMixingArea() const {
    const Vec2 tip =
        bowl_->convertToNodeSpace(spoon_->convertToWorldSpace(spoonTip_->getPosition()));
    return mixingArea_->boundingBox().containsPoint(tip);
}

void DoughMakingScene::releaseSpoon() {
    spoon_->setTag(0);
    StopMixingDough();
    spoon_->runAction(act::moveTo(kSpoonBackSeconds, spoonRestPosition()));
    audio().stopAllEffects();
    if (mixingDone_ && !frame_.nextButton()->isVisible()) completeMixing();
}

void DoughMakingScene::completeMixing() {
    // Star burst, completion sound, and the next button shown with its pulse.
    frame_.celebrateCompletion();
    spoon_->stopAllActions();
    spoon_->runAction(
        act::moveTo(kSpoonOutSeconds, {-spoon_->getContentSize().width, spoon_->getPositionY()}));
    if (frame_.progressBar()) frame_.progressBar()->setVisible(false);
}
