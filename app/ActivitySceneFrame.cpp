#include "app/ActivitySceneFrame.h"

#include "app/MenuScene.h"
#include "app/Random.h"
#include "app/SceneElement.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"

using eng::Vec2;
namespace act = eng::act;

namespace {

// Positions of the frame's pieces. The buttons' z comes from the scene; yes and
// no sit in the panel's own space; the banner's y depends on its picture.
constexpr const char* kBannerPicture = "common/IngameInterface_AdmobBanner.jpg";
constexpr int kBannerZ = 11;
constexpr Vec2 kBackgroundPosition{320.f, 480.f};
constexpr int kBackgroundTag = 1;
constexpr SceneElement kProgressBar{
    .picture = "common/minigames_bar.png", .position = {320.f, 900.f}, .z = 1};
constexpr const char* kProgressFillPicture = "common/minigames_bar_fill.png";
constexpr const char* kButtonPicture = "selection/back button.png";
constexpr Vec2 kBackButtonPosition{60.884857f, 156.82153f};
constexpr Vec2 kNextButtonPosition{573.99927f, 156.82153f};
constexpr SceneElement kDimmer{
    .picture = "common/black_bg.png", .position = {320.f, 480.f}, .z = 3};
constexpr SceneElement kQuitPanel{
    .picture = "common/quitedialogue/dialogue.png", .position = {327.f, 550.14087f}, .z = 4};
constexpr SceneElement kYesButton{
    .picture = "common/quitedialogue/yes_button.png", .position = {138.f, 25.352203f}, .z = 1};
constexpr SceneElement kNoButton{
    .picture = "common/quitedialogue/no_button.png", .position = {349.f, 25.352173f}, .z = 1};
constexpr const char* kHandPicture = "common/hand.png";
// While the quit dialogue is open its dimmer and panel are drawn above all
// else of the scene (instruction cards at 4 to 7, a tool carried at 11, the
// banner at 11), so a finger can only press a button the child sees.
constexpr int kOpenDimmerZ = 100;
constexpr int kOpenPanelZ = 101;

constexpr float kPressedScale = 0.9f;
constexpr float kDialogueOpenSeconds = 0.2f;
constexpr float kDialogueCloseSeconds = 0.1f;
// Opening and closing replace each other: a no during the opening must not be
// undone when the opening ends (the panel would stand open with no dimmer).
constexpr int kPanelScaleTag = 41;
constexpr float kNextPopInSeconds = 0.2f;
constexpr float kNextShowDelay = 1.f;
constexpr float kHandDragSeconds = 1.f;

constexpr float kStarStartSize = 15.f;
constexpr float kStarEndSize = 45.f;
constexpr float kStarStartSpin = 100.f;
constexpr float kStarEndSpin = 300.f;

constexpr const char* kCompletionSounds[3] = {
    "sounds/Activity Complete_1.mp3",
    "sounds/Activity Complete_2.mp3",
    "sounds/Activity Complete_3.mp3",
};

eng::AudioEngine& audio() {
    return eng::AudioEngine::getInstance();
}

// Tells the frame when its layer leaves the stage: a child's exit hook runs
// with its parent's. It draws nothing and takes no touches.
class StageExitHook : public eng::Node {
public:
    explicit StageExitHook(std::function<void()> onExit) : onExit_(std::move(onExit)) {}
    void onExit() override {
        eng::Node::onExit();
        if (onExit_) onExit_();
    }

private:
    std::function<void()> onExit_;
};

}  // namespace

// --- building ---------------------------------------------------------------

ActivitySceneFrame::~ActivitySceneFrame() {
    // The layer that owns the frame usually dies with it, but must not keep
    // asking a frame that has gone.
    if (layer_ && layer_->touchClaim() == this) layer_->setTouchClaim(nullptr);
}

void ActivitySceneFrame::addBanner(eng::Layer& layer) {
    layer_ = &layer;
    if (banner_) return;
    const eng::Size screen = eng::Director::getInstance().getWinSize();
    banner_ = eng::Sprite::create(kBannerPicture);
    banner_->setPosition(screen.width / 2.f, banner_->getContentSize().height / 2.f);
    layer.addChild(banner_, kBannerZ);
}

std::shared_ptr<eng::Sprite> ActivitySceneFrame::addBackground(const std::string& picture, int z) {
    if (!layer_) {
        eng::log("ActivitySceneFrame: addBackground before addBanner; background not added");
        return nullptr;
    }
    background_ = eng::Sprite::create(picture);
    background_->setPosition(kBackgroundPosition);
    layer_->addChild(background_, z, kBackgroundTag);
    return background_;
}

void ActivitySceneFrame::build(eng::Layer& layer, Config config) {
    if (layer_ && layer_ != &layer) {
        eng::log("ActivitySceneFrame: build on another layer than the banner's; frame not built");
        return;
    }
    layer_ = &layer;
    build(std::move(config));
}

void ActivitySceneFrame::build(Config config) {
    if (!layer_) {
        eng::log("ActivitySceneFrame: build without a layer; call addBanner(layer) first");
        return;
    }
    if (built_) {
        eng::log("ActivitySceneFrame: built twice; the second build is ignored");
        return;
    }
    built_ = true;
    config_ = std::move(config);
    addBanner(*layer_);
    // The hand is one of the scene's own objects: first, so that at equal z
    // the buttons and the quit dialogue's dimmer still cover it.
    if (config_.hand.enabled) addHand();
    if (config_.progressBar != Config::ProgressBar::None) addProgressBar();
    if (config_.hasStarBurst) addStarBurst();
    addButtons();
    addQuitDialogue();
    if (config_.dishModel.destroy) addExitHook();
    audio().preloadEffect(kButtonSound);
    layer_->setKeypadEnabled(true);
    layer_->setTouchEnabled(true);
    layer_->setTouchClaim(this);
}

void ActivitySceneFrame::addProgressBar() {
    auto [bar, fill] = addTurnedBar(*layer_, kProgressBar, kProgressFillPicture, 0.f);
    progressBar_ = std::move(bar);
    progressFill_ = std::move(fill);
    progressBar_->setVisible(config_.progressBar == Config::ProgressBar::Shown);
}

void ActivitySceneFrame::addStarBurst() {
    starBurst_ = eng::ParticleSystem::create(kStarParticle);
    starBurst_->setPosition(config_.starBurstPosition);
    starBurst_->setStartSize(kStarStartSize);
    starBurst_->setEndSize(kStarEndSize);
    starBurst_->setStartSpin(kStarStartSpin);
    starBurst_->setEndSpin(kStarEndSpin);
    starBurst_->setBlendAdditive(true);
    starBurst_->stopSystem();
    layer_->addChild(starBurst_, config_.starBurstZ);
}

void ActivitySceneFrame::addButtons() {
    backButton_ = eng::Sprite::create(kButtonPicture);
    backButton_->setPosition(kBackButtonPosition);
    layer_->addChild(backButton_, config_.buttonsZ);

    nextButton_ = eng::Sprite::create(kButtonPicture);
    nextButton_->setFlipX(true);
    nextButton_->setPosition(kNextButtonPosition);
    layer_->addChild(nextButton_, config_.buttonsZ);

    using Mode = Config::NextButtonMode;
    switch (config_.nextButtonMode) {
        case Mode::HiddenUntilCompletion:
            nextButton_->setVisible(false);
            startNextPulse();
            break;
        case Mode::HiddenNoPulse:
            nextButton_->setVisible(false);
            break;
        case Mode::VisibleFromStart:
            break;
        case Mode::ShownAfterOneSecond:
            nextButton_->setVisible(false);
            startNextPulse();
            nextButton_->runAction(act::seq(act::delay(kNextShowDelay), act::show()));
            break;
    }
}

void ActivitySceneFrame::addQuitDialogue() {
    dimmer_ = addSceneElement(*layer_, kDimmer);
    dimmer_->setVisible(false);
    quitPanel_ = addSceneElement(*layer_, kQuitPanel);
    yesButton_ = addSceneElement(*quitPanel_, kYesButton);
    noButton_ = addSceneElement(*quitPanel_, kNoButton);
    // Closed: at scale 0 no point converts into the panel, so yes and no take no hits.
    quitPanel_->setScale(0.f);
    quitPanel_->setOpacity(255);
}

void ActivitySceneFrame::addHand() {
    const auto& h = config_.hand;
    if (h.motion == Config::HandPointer::Motion::Tap) {
        startHandTapHint(h.from, h.to, h.stepSeconds);
    } else {
        startHandDragHint(h.from, h.to);
    }
    hand_->setVisible(h.visible);
}

void ActivitySceneFrame::startNextPulse() {
    // Runs while the button is hidden too, so it is mid-pulse when it appears.
    nextButton_->runAction(buttonPulse());
    pulseRunning_ = true;
}

eng::ActionPtr ActivitySceneFrame::buttonPulse() {
    return act::repeatForever(act::seq(act::delay(1.f), act::scaleTo(0.5f, 0.8f),
                                       act::scaleTo(0.2f, 1.f), act::scaleTo(0.2f, 0.9f),
                                       act::scaleTo(0.2f, 1.f)));
}

// --- input ------------------------------------------------------------------

bool ActivitySceneFrame::hits(const eng::Sprite& button, Vec2 p) {
    return button.isVisible() && button.boundingBox().containsPoint(p);
}

bool ActivitySceneFrame::hitsInPanel(const eng::Sprite& button, Vec2 p) const {
    return button.boundingBox().containsPoint(quitPanel_->convertToNodeSpace(p));
}

bool ActivitySceneFrame::isYesHit(Vec2 p) const {
    return built_ && hitsInPanel(*yesButton_, p);
}

bool ActivitySceneFrame::isNoHit(Vec2 p) const {
    return built_ && hitsInPanel(*noButton_, p);
}

bool ActivitySceneFrame::isBackHit(Vec2 p) const {
    return built_ && hits(*backButton_, p);
}

bool ActivitySceneFrame::isNextHit(Vec2 p) const {
    return built_ && hits(*nextButton_, p);
}

bool ActivitySceneFrame::touchBegan(Vec2 p) {
    if (!built_) return false;
    bool taken = false;
    for (auto* button : {backButton_.get(), nextButton_.get()}) {
        if (hits(*button, p)) {
            button->setScale(kPressedScale);
            audio().playEffect(kButtonSound);
            taken = true;
        }
    }
    if (isOnQuitButton(p)) {
        pressQuitButtons(p);
        taken = true;
    }
    return taken;
}

void ActivitySceneFrame::pressQuitButtons(Vec2 p) {
    for (auto* button : {yesButton_.get(), noButton_.get()}) {
        if (hitsInPanel(*button, p)) {
            button->setScale(kPressedScale);
            audio().playEffect(kButtonSound);
        }
    }
}

void ActivitySceneFrame::releaseQuitButtons(Vec2 p) {
    if (hitsInPanel(*yesButton_, p)) {
        yesButton_->setScale(1.f);
        leaveToMenu();
    }
    if (hitsInPanel(*noButton_, p)) {
        noButton_->setScale(1.f);
        if (config_.onNo) {
            config_.onNo();
        } else {
            closeDialogue();
        }
    }
}

bool ActivitySceneFrame::claimTouchBegan(const eng::Touch& t) {
    if (!isUnderOpenPanel(t.getLocation())) return false;
    pressQuitButtons(t.getLocation());
    return true;
}

bool ActivitySceneFrame::claimTouchEnded(const eng::Touch& t) {
    if (!isUnderOpenPanel(t.getLocation())) return false;
    releaseQuitButtons(t.getLocation());
    return true;
}

bool ActivitySceneFrame::touchEnded(Vec2 p) {
    if (!built_) return false;
    bool taken = false;
    if (hits(*backButton_, p)) {
        backButton_->setScale(1.f);
        openDialogue();
        taken = true;
    }
    if (hits(*nextButton_, p)) {
        nextButton_->setScale(1.f);
        goToNextScene();
        taken = true;
    }
    if (isOnQuitButton(p)) {
        releaseQuitButtons(p);
        taken = true;
    }
    return taken;
}

void ActivitySceneFrame::keyBack() {
    if (built_) openDialogue();
}

void ActivitySceneFrame::scalePanel(float seconds, float scale) {
    quitPanel_->stopActionByTag(kPanelScaleTag);
    auto action = act::scaleTo(seconds, scale);
    action->setTag(kPanelScaleTag);
    quitPanel_->runAction(std::move(action));
}

void ActivitySceneFrame::openDialogue() {
    raiseDialogue();
    dimmer_->setVisible(true);
    scalePanel(kDialogueOpenSeconds, 1.f);
    audio().playEffect(kDialogueSound);
}

void ActivitySceneFrame::closeDialogue() {
    dimmer_->setVisible(false);
    shutQuitPanel();
}

void ActivitySceneFrame::shutQuitPanel() {
    if (!built_) return;
    scalePanel(kDialogueCloseSeconds, 0.f);
    lowerDialogue();
}

void ActivitySceneFrame::raiseDialogue() {
    if (raised_) return;
    raised_ = true;
    dimmerRestZ_ = dimmer_->getLocalZOrder();
    panelRestZ_ = quitPanel_->getLocalZOrder();
    // The dimmer may be a scene's own (shared with its instructions) and so
    // lie elsewhere in the tree; it rises only where the panel is.
    if (dimmer_->getParent() == layer_) layer_->reorderChild(dimmer_.get(), kOpenDimmerZ);
    layer_->reorderChild(quitPanel_.get(), kOpenPanelZ);
}

void ActivitySceneFrame::lowerDialogue() {
    // Back where the scene put them: a dimmer the instructions still need
    // must not stand above their card once the quit panel has gone.
    if (!raised_) return;
    raised_ = false;
    if (dimmer_->getParent() == layer_) layer_->reorderChild(dimmer_.get(), dimmerRestZ_);
    layer_->reorderChild(quitPanel_.get(), panelRestZ_);
}

bool ActivitySceneFrame::isDialogueOpen() const {
    return dimmer_ && dimmer_->isVisible() && quitPanel_->getScale() > 0.f;
}

bool ActivitySceneFrame::isOnQuitButton(Vec2 p) const {
    return isYesHit(p) || isNoHit(p);
}

bool ActivitySceneFrame::isUnderOpenPanel(Vec2 p) const {
    // Raised is what the child sees on top; shut, the panel goes back to its
    // own z and may lie under the scene's pictures again.
    if (!built_ || !raised_ || !quitPanel_->isVisible() || quitPanel_->getScale() <= 0.f)
        return false;
    const eng::Size size = quitPanel_->getContentSize();
    const eng::Rect picture{{0.f, 0.f}, size};
    return picture.containsPoint(quitPanel_->convertToNodeSpace(p)) || isOnQuitButton(p);
}

// --- leaving ----------------------------------------------------------------

void ActivitySceneFrame::addExitHook() {
    // The frame lives as long as the layer that owns it, and the hook no
    // longer than that layer: the pointer stays good.
    layer_->addChild(std::make_shared<StageExitHook>([this] { sceneLeftStage(); }));
}

void ActivitySceneFrame::sceneLeftStage() {
    if (!leaveFlag_) return;
    const auto& model = config_.dishModel;
    if (model.exists && !model.exists()) return;
    if (model.destroyingLog) eng::log("%s", model.destroyingLog);
    if (model.destroy) model.destroy();
}

void ActivitySceneFrame::detachDishModel() {
    if (config_.dishModel.detach) config_.dishModel.detach();
}

void ActivitySceneFrame::goToNextScene() {
    // A second release in the same frame must not build a second next scene.
    if (!built_ || leaving_) return;
    // Known before anything is touched: without a next scene the player stays
    // in this one as it was, model and quit dialogue included.
    if (!config_.nextScene) {
        eng::log("no next scene to go to; staying");
        return;
    }
    leaving_ = true;
    // The next step's work may need the model in its place in this scene.
    if (config_.beforeNext) config_.beforeNext();
    detachDishModel();
    config_.nextChange.replaceWith(config_.nextScene);
}

void ActivitySceneFrame::leaveToMenu() {
    if (leaving_) return;
    leaving_ = true;
    leaveFlag_ = true;
    detachDishModel();
    config_.quitChange.replaceWith(&MenuScene::scene);
    if (config_.onQuit) config_.onQuit();
}

// --- completion -------------------------------------------------------------

const char* ActivitySceneFrame::completionSoundFor(float r) {
    const int pick = static_cast<int>(r * 99.f) % 3;
    // A value outside [0, 1) breaks the host's contract; a negative one would
    // index before the table, so it falls back to the first sound.
    return kCompletionSounds[pick < 0 ? 0 : pick];
}

void ActivitySceneFrame::resetStarBurst() {
    if (starBurst_) starBurst_->resetSystem();
}

void ActivitySceneFrame::playCompletionSound() {
    const float r = Utilities::Random::getInstance()->getRandomZerotoOne();
    audio().playEffect(completionSoundFor(r));
}

void ActivitySceneFrame::revealNextButton() {
    if (!nextButton_) return;
    if (config_.popInNextButton) {
        nextButton_->setScale(0.f);
        nextButton_->runAction(act::scaleTo(kNextPopInSeconds, 1.f));
    }
    if (config_.nextButtonMode == Config::NextButtonMode::HiddenNoPulse && !pulseRunning_) {
        startNextPulse();
    }
    nextButton_->setVisible(true);
}

void ActivitySceneFrame::celebrateCompletion() {
    resetStarBurst();
    playCompletionSound();
    revealNextButton();
}

// --- progress bar -----------------------------------------------------------

void ActivitySceneFrame::setProgress(float percent) {
    if (progressFill_) progressFill_->setPercentage(percent);
}

void ActivitySceneFrame::showProgressBar() {
    if (progressBar_) progressBar_->setVisible(true);
}

// --- hand pointer -----------------------------------------------------------

std::shared_ptr<eng::Sprite> ActivitySceneFrame::ensureHand() {
    if (!hand_ && layer_) {
        hand_ = eng::Sprite::create(kHandPicture);
        hand_->setRotation(config_.hand.rotation);
        layer_->addChild(hand_, config_.hand.z);
    }
    return hand_;
}

void ActivitySceneFrame::startHandTapHint(Vec2 a, Vec2 b, float stepSeconds) {
    auto hand = ensureHand();
    if (!hand) return;
    hand->stopAllActions();
    hand->setPosition(a);
    hand->runAction(
        act::repeatForever(act::seq(act::moveTo(stepSeconds, a), act::moveTo(stepSeconds, b))));
}

void ActivitySceneFrame::startHandDragHint(Vec2 start, Vec2 target) {
    auto hand = ensureHand();
    if (!hand) return;
    hand->stopAllActions();
    hand->setPosition(start);
    hand->runAction(act::repeatForever(
        act::seq(act::moveTo(kHandDragSeconds, target), act::moveTo(0.f, start))));
}

void ActivitySceneFrame::showHand() {
    if (hand_) hand_->setVisible(true);
}

void ActivitySceneFrame::hideHand() {
    if (hand_) hand_->setVisible(false);
}
