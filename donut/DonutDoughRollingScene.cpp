/*
 * Runs the rolling and the cutting as two phases steered by three flags and by sprite tags, where
 * a tag of 1 means the tool is held. pickTools() sets the tag, onTouchMoved() sends the drag to
 * roll() or moveCutter() by it, and releaseTools() clears it and sends the tool home. When the
 * dough is rolled out, finishRolling() locks the tools, sends the pin away and brings in the
 * cutter, whose last action unlocks them again. cut() then locks them for good and ends in the
 * frame's celebration.
 */
#include "donut/DonutDoughRollingScene.h"

#include "app/SceneElement.h"
#include "app/SceneRegistry.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "kitchen/DoughRolling.h"

using eng::Vec2;
namespace act = eng::act;

namespace {

constexpr const char* kBackground = "doughmakingscene/pizzadoughrolling/bg.jpg";
constexpr const char* kPickSound = "sounds/birthday_candle pick up.mp3";
constexpr const char* kRollingSound = "sounds/Rolling Pin_on Dough.mp3";
constexpr const char* kToolSound = "sounds/tool_comes in-1.mp3";
constexpr const char* kCutSound = "sounds/single_brace_placement_sound.mp3";
constexpr const char* kCutterPicture = "donutdoughmakingscene/Bakewhirl_Donut Cutter.png";

constexpr SceneElement kDough{.picture = "donutdoughmakingscene/donut_dough.png",
                              .position = {323.6144f, 479.06815f},
                              .z = 1,
                              .scale = 0.4f};
// In the dough's space, so the area that counts grows with the dough.
constexpr SceneElement kRollingArea{
    .position = {253.f, 264.2048f}, .z = 1, .markerSize = {345.f, 345.f}};
constexpr SceneElement kRollingPin{.picture = "doughmakingscene/pizzadoughrolling/rolling pin.png",
                                   .position = {320.32904f, 737.2235f},
                                   .z = 1};
// In the pin's space.
constexpr SceneElement kPinMarker{
    .position = {245.67618f, 43.781494f}, .z = 1, .markerSize = {50.f, 50.f}};
// Has the same position as kDough, so cut() can swap the two pictures in place.
constexpr SceneElement kCutDough{.picture = "donutdoughmakingscene/donut_dough_cutting.png",
                                 .position = {323.6144f, 479.06815f},
                                 .z = 1,
                                 .visible = false};
constexpr float kCutterY = 720.f;
constexpr SceneElement kCutterGhost{
    .picture = kCutterPicture, .position = {320.f, 481.6902f}, .z = 1, .scale = 1.05f};
constexpr uint8_t kGhostShown = 125;

// The baseline that percentRolled() measures the dough's growth from, taken from kDough so that
// the two cannot drift apart.
constexpr float kStartScale = kDough.scale;
constexpr float kBackSeconds = 0.2f;
constexpr float kPinOutSeconds = 0.5f;
constexpr float kCutterWaitSeconds = 0.5f;
constexpr float kCutterInSeconds = 0.3f;

eng::AudioEngine& audio() {
    return eng::AudioEngine::getInstance();
}

float screenWidth() {
    return eng::Director::getInstance().getWinSize().width;
}

}  // namespace

std::shared_ptr<eng::Scene> DonutDoughRollingScene::scene() {
    return eng::Scene::withLayer<DonutDoughRollingScene>("DonutDoughRollingScene");
}

bool DonutDoughRollingScene::init() {
    if (!eng::Layer::init()) return false;
    frame_.addBanner(*this);
    frame_.addBackground(kBackground);
    addDough();
    addTools();
    frame_.build(frameConfig());
    return true;
}

ActivitySceneFrameConfig DonutDoughRollingScene::frameConfig() const {
    using Config = ActivitySceneFrameConfig;
    Config config;
    config.nextScene = findScene("DonutCookingScene");
    config.nextButtonMode = Config::NextButtonMode::HiddenUntilCompletion;
    config.buttonsZ = 0;
    config.progressBar = Config::ProgressBar::Shown;
    return config;
}

void DonutDoughRollingScene::addDough() {
    dough_ = addSceneElement(*this, kDough);
    rollingArea_ = addSceneElement(*dough_, kRollingArea);
}

void DonutDoughRollingScene::addTools() {
    rollingPin_ = addSceneElement(*this, kRollingPin);
    pinMarker_ = addSceneElement(*rollingPin_, kPinMarker);
    cutDough_ = addSceneElement(*this, kCutDough);

    // Waits off screen on the left until the rolling is done.
    cutter_ = eng::Sprite::create(kCutterPicture);
    // With its centre at minus half its width, the cutter's right edge lies at x = 0: a cutter 200
    // wide would sit at x = -100 and span -200 to 0.
    cutter_->setPosition(-cutter_->getContentSize().width / 2.f, kCutterY);
    addChild(cutter_, 1);
    cutterGhost_ = addSceneElement(*this, kCutterGhost);
    cutterGhost_->setOpacity(0);
}

// Puts the left edge at x = 0, so a cutter 200 wide rests at x = 100. Both the slide in and
// releaseTools() aim here.
Vec2 DonutDoughRollingScene::cutterRestPosition() const {
    return {cutter_->getContentSize().width / 2.f, kCutterY};
}

// --- touches ----------------------------------------------------------------------

void DonutDoughRollingScene::onTouchBegan(const eng::Touch& touch) {
    frame_.touchBegan(touch.getLocation());
    pickTools(touch.getLocation());
}

void DonutDoughRollingScene::onTouchMoved(const eng::Touch& touch) {
    if (rollingPin_->getTag() == 1) roll(touch);
    if (cutter_->getTag() == 1) moveCutter(touch.getLocation());
}

void DonutDoughRollingScene::onTouchEnded(const eng::Touch& touch) {
    frame_.touchEnded(touch.getLocation());
    releaseTools();
}

void DonutDoughRollingScene::onKeyBack() {
    frame_.keyBack();
}

// --- rolling ------------------------------------------------------------------------

void DonutDoughRollingScene::pickTools(Vec2 p) {
    // The rolling sound is started as a loop, so the two places that let go of the pin,
    // releaseTools() and finishRolling(), have to stop it.
    if (rollingPin_->boundingBox().containsPoint(p) && toolsEnabled_) {
        rollingPin_->setTag(1);
        audio().playEffect(kPickSound);
        audio().playEffect(kRollingSound, true);
    }
    // Waiting off screen, the cutter's box still touches the screen's left
    // edge: it answers only once it has come in for the rolled dough.
    if (cutter_->boundingBox().containsPoint(p) && toolsEnabled_ && cutterIn_) {
        cutter_->setTag(1);
        cutterGhost_->setOpacity(kGhostShown);
        audio().playEffect(kPickSound);
    }
}

void DonutDoughRollingScene::roll(const eng::Touch& touch) {
    // The pin follows the finger even when the stroke does not count; the progress moves when
    // stroke() returns true.
    rollingPin_->setPosition(touch.getLocation());
    if (dough_rolling::stroke(*dough_, *rollingArea_, *rollingPin_, *pinMarker_, touch.getDelta()))
        frame_.setProgress(dough_rolling::percentRolled(*dough_, kStartScale));
    if (dough_rolling::isRolledOut(*dough_) && toolsEnabled_) finishRolling();
}

void DonutDoughRollingScene::finishRolling() {
    toolsEnabled_ = false;
    if (frame_.progressBar()) frame_.progressBar()->setVisible(false);
    // Without this the rest of the drag would still move the pin, and lifting the finger would
    // make releaseTools() send it back to its start.
    rollingPin_->setTag(0);
    rollingPin_->stopAllActions();
    rollingPin_->runAction(act::moveTo(
        kPinOutSeconds,
        {screenWidth() + rollingPin_->getContentSize().width, rollingPin_->getPositionY()}));
    // Ends the rolling loop before the tool sound starts; the other way round, the tool sound
    // would be cut off too.
    audio().stopAllEffects();
    audio().playEffect(kToolSound);
    // The 0.5 s wait matches the pin's way out and the slide takes 0.3 s, so the cutter can be
    // picked up about 0.8 s after the rolling ends.
    cutter_->runAction(act::seq(act::delay(kCutterWaitSeconds),
                                act::callFunc([this] { PlayToolSound(); }),
                                act::moveTo(kCutterInSeconds, cutterRestPosition()),
                                act::callFunc([this] { EnableToolsDrag(); })));
}

// --- cutting ------------------------------------------------------------------------

void DonutDoughRollingScene::moveCutter(Vec2 p) {
    cutter_->setPosition(p);
    // Cuts while the finger is still down, as soon as the cutter's box covers the ghost's
    // position; an overlap at the edges is not enough.
    if (cutter_->boundingBox().containsPoint(cutterGhost_->getPosition()) && !cutDone_) cut();
}

// Swaps the dough for the cut picture and plays the stamping: press 0.5 s, hold 0.8 s, lift 0.1 s,
// leave 0.5 s, so the stars come after 1.9 s. The turn runs beside it from 0.5 s to 1.0 s, within
// the hold.
void DonutDoughRollingScene::cut() {
    cutDone_ = true;
    cutterGhost_->setOpacity(0);
    toolsEnabled_ = false;
    // Lets go of the cutter, so the finger no longer drags it and releaseTools() does not pull it
    // out of its animation.
    cutter_->setTag(0);
    cutter_->setPosition(cutterGhost_->getPosition());
    cutter_->setScale(1.1f);
    dough_->setVisible(false);
    cutDough_->setVisible(true);
    audio().playEffect(kCutSound);

    // Read after the snap to the ghost, so the cutter leaves level at the ghost's height.
    const Vec2 out{screenWidth() + cutter_->getContentSize().width, cutter_->getPositionY()};
    // Pressed down, held, lifted, then carried off to the right.
    cutter_->runAction(act::seq(act::scaleTo(0.5f, 1.05f), act::delay(0.5f), act::delay(0.3f),
                                act::scaleTo(0.1f, 1.1f),
                                act::callFunc([this] { PlayToolSound(); }), act::moveTo(0.5f, out),
                                act::callFunc([this] { ShowStarsParticle(); })));
    // Turned once while it is pressed in.
    cutter_->runAction(act::seq(act::delay(0.5f), act::rotateBy(0.5f, 359.f)));
}

void DonutDoughRollingScene::releaseTools() {
    if (rollingPin_->getTag() == 1) {
        // The dough keeps the size it reached.
        rollingPin_->setTag(0);
        rollingPin_->stopAllActions();
        rollingPin_->runAction(act::moveTo(kBackSeconds, kRollingPin.position));
        audio().stopAllEffects();
    }
    // Picking up the cutter starts no loop, so no sound is stopped here.
    if (cutter_->getTag() == 1) {
        cutter_->setTag(0);
        cutterGhost_->setOpacity(0);
        cutter_->stopAllActions();
        cutter_->runAction(act::moveTo(kBackSeconds, cutterRestPosition()));
    }
}

// --- the callbacks --------------------------------------------------------------------

void DonutDoughRollingScene::EnableToolsDrag() {
    // toolsEnabled_ alone cannot tell the phases apart, as it is also true during the rolling;
    // cutterIn_ marks the second one.
    toolsEnabled_ = true;
    cutterIn_ = true;
}

void DonutDoughRollingScene::PlayToolSound() {
    audio().playEffect(kToolSound);
}

void DonutDoughRollingScene::ShowStarsParticle() {
    frame_.celebrateCompletion();
}
