/*
 * Runs the meal at the table from set-up to leaving, with the scene passing touches in and the
 * dish acting through hooks. seat stores the layer and layout that build needs, and build makes
 * the buttons, dialogue and confetti that the later steps use. Press and release steps each test
 * their own point and report whether they took it, so the calling scene decides the priority. Done
 * opens the dialogue, and thanks leaves through the activity frame, which is given the dish's
 * detach hook; leaveStage then runs the destroy hook.
 */
#include "kitchen/EatingTable.h"

#include "app/SceneRegistry.h"
#include "app/SelectionScene.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"

using eng::Vec2;
namespace act = eng::act;

namespace {

constexpr float kPressedScale = 0.9f;
constexpr float kDialogueOpenSeconds = 0.2f;
constexpr float kHintFadeSeconds = 0.75f;
constexpr SceneChange kToSelection = SceneChange::slideInTop(1.f);

eng::AudioEngine& audio() {
    return eng::AudioEngine::getInstance();
}

// Sounds in the config default to null, which means silence for that step.
void playIfAny(const char* sound) {
    if (sound) audio().playEffect(sound);
}

}  // namespace

// --- building -----------------------------------------------------------------------

void EatingTable::seat(eng::Layer& layer, const Layout& layout) {
    layer_ = &layer;
    layout_ = layout;
    frame_.addBanner(layer);
    // The table's background carries no tag; only the activity scenes' do.
    if (const auto background = frame_.addBackground(layout.background, layout.backgroundZ))
        background->setTag(-1);
    customer_ = SeatedCustomer::seat(layer, SelectionScene::characterSelected);
    const eng::Size screen = eng::Director::getInstance().getWinSize();
    auto table = eng::Sprite::create(layout.table);
    // Half its own height puts the bottom edge at y 0: a table 200 high is centred at y 100.
    table->setPosition(screen.width / 2.f, table->getContentSize().height / 2.f);
    layer.addChild(table, layout.tableZ);
}

void EatingTable::build(Config config) {
    if (!layer_) {
        eng::log("EatingTable: build before seat; nothing to build on");
        return;
    }
    // Stored before anything else, since frameConfig reads the thanks sound and the detach hook
    // from it. The frame must also be built before its back and next buttons can be taken away.
    config_ = std::move(config);
    addButtonsAndDialogue();
    frame_.build(frameConfig());
    removeFrameButtons();
    addHintConfettiAndEatArea();
}

ActivitySceneFrameConfig EatingTable::frameConfig() {
    using FrameConfig = ActivitySceneFrameConfig;
    FrameConfig frame;
    frame.nextButtonMode = FrameConfig::NextButtonMode::HiddenNoPulse;
    frame.progressBar = FrameConfig::ProgressBar::None;
    frame.starBurstPosition = layout_.starBurstPosition;
    frame.starBurstZ = layout_.starBurstZ;
    // Thanks leaves the way the frame's next button would: once, the dish off
    // the table first.
    frame.nextScene = findScene("SelectionScene");
    frame.nextChange = kToSelection;
    // The pointer is copied, not the text, so the sound's name must stay alive until the scene
    // leaves; a string literal does.
    frame.beforeNext = [sound = config_.thanksSound] { playIfAny(sound); };
    frame.dishModel.detach = config_.dish.detach;
    return frame;
}

void EatingTable::addButtonsAndDialogue() {
    doneButton_ = addSceneElement(*layer_, layout_.doneButton);
    greatJobDialogue_ = addSceneElement(*layer_, layout_.greatJobDialogue);
    thanksButton_ = eng::Sprite::create(layout_.thanksButton);
    const eng::Size dialogue = greatJobDialogue_->getContentSize();
    // In the dialogue's own coordinates: for a dialogue of 400 by 300 this is (200, 75). As a
    // child the button opens and closes with the dialogue's scale.
    thanksButton_->setPosition(dialogue.width / 2.f, dialogue.height / 4.f);
    greatJobDialogue_->addChild(thanksButton_, layout_.thanksZ);
    // One pulse lasts 2.25 seconds: 1.5 to widen to 1.15, then 0.75 back to 1, the height
    // unchanged.
    thanksButton_->runAction(act::repeatForever(
        act::seq(act::scaleTo(1.5f, 1.15f, 1.f), act::scaleTo(0.75f, 1.f, 1.f))));
    redoButton_ = addSceneElement(*layer_, layout_.redoButton);
}

// Redo and done stand where the back and next buttons would be.
void EatingTable::removeFrameButtons() {
    for (const auto& button : {frame_.backButton(), frame_.nextButton()}) {
        if (!button) continue;
        button->setVisible(false);
        layer_->removeChild(button.get());
    }
}

void EatingTable::addHintConfettiAndEatArea() {
    if (layout_.tapHint) {
        tapHint_ = addSceneElement(*layer_, *layout_.tapHint);
        // The fades work on opacity and never end by themselves, so the first bite hides the hint
        // through its visibility instead.
        tapHint_->runAction(act::repeatForever(
            act::seq(act::fadeIn(kHintFadeSeconds), act::fadeOut(kHintFadeSeconds))));
    }

    confetti_ = eng::ParticleSystem::create(layout_.confetti);
    confetti_->setPosition(layout_.confettiPosition);
    confetti_->setBlendAdditive(false);
    confetti_->setEmissionRate(layout_.confettiPerSecond);
    // Held back here so that no confetti falls during the meal; ShowGreatJobDialogue starts it
    // with resetSystem.
    confetti_->stopSystem();
    layer_->addChild(confetti_, layout_.confettiZ);

    if (layout_.eatArea) eatArea_ = addSceneElement(*layer_, *layout_.eatArea);
}

// --- state --------------------------------------------------------------------------

bool EatingTable::isGreatJobOpen() const {
    // Open means any scale above 0, so the dialogue counts as open while it is still growing.
    // Directly after ShowGreatJobDialogue the scale is still 0 until the action takes its first
    // step.
    return greatJobDialogue_ && greatJobDialogue_->getScale() > 0.f;
}

bool EatingTable::isThanksHit(Vec2 p) const {
    // Where the open quit panel covers thanks the frame takes the touch first.
    if (!isGreatJobOpen()) return false;
    // The button's box is in dialogue space, so the point is converted first. The check above
    // keeps a closed dialogue, whose scale is 0, out of that conversion.
    return thanksButton_->boundingBox().containsPoint(greatJobDialogue_->convertToNodeSpace(p));
}

// Shared by press and release, so both follow the same conditions. No press is remembered: a
// release on the button is enough to open the dialogue.
bool EatingTable::doneAnswers(Vec2 p) const {
    if (!doneButton_ || !doneButton_->isVisible()) return false;
    if (config_.doneOnlyWhileClosed && isGreatJobOpen()) return false;
    return doneButton_->boundingBox().containsPoint(p);
}

// --- touches ------------------------------------------------------------------------

bool EatingTable::pressRedo(Vec2 p) {
    // Redo acts on the press itself and has no release step. An open dialogue blocks it, so the
    // dish cannot be restored behind the applause.
    if (!redoButton_ || !redoButton_->boundingBox().containsPoint(p) || isGreatJobOpen())
        return false;
    RedoDish();
    return true;
}

bool EatingTable::pressDone(Vec2 p) {
    if (!doneAnswers(p)) return false;
    doneButton_->setScale(kPressedScale);
    audio().playEffect(ActivitySceneFrame::kButtonSound);
    return true;
}

bool EatingTable::pressThanks(Vec2 p) {
    if (!isThanksHit(p)) return false;
    thanksButton_->setScale(kPressedScale);
    audio().playEffect(ActivitySceneFrame::kButtonSound);
    return true;
}

bool EatingTable::pressQuitButtons(Vec2 p) {
    return frame_.touchBegan(p);
}

// A tap outside the eat area returns before any effect, so it neither chews nor hides the hint.
// Redo does not bring the hint back.
bool EatingTable::bite(Vec2 p) {
    if (!layer_) return false;
    if (eatArea_ && !eatArea_->boundingBox().containsPoint(p)) return false;
    if (config_.chewOnBite) customer_.chew();
    if (config_.dish.bite) config_.dish.bite(p);
    playIfAny(config_.biteSound);
    if (tapHint_) tapHint_->setVisible(false);
    return true;
}

bool EatingTable::releaseDone(Vec2 p) {
    if (!doneAnswers(p)) return false;
    ShowGreatJobDialogue();
    return true;
}

// For scenes that leave when the finger lifts; others call leaveToSelection straight after
// pressThanks.
bool EatingTable::releaseThanks(Vec2 p) {
    if (!isThanksHit(p)) return false;
    thanksButton_->setScale(1.f);
    leaveToSelection();
    return true;
}

bool EatingTable::releaseQuitButtons(Vec2 p) {
    return frame_.touchEnded(p);
}

// Needs no earlier thanks or quit, so it also covers other ways out. Nothing records that destroy
// has run, so call it once per exit.
void EatingTable::leaveStage() {
    if (config_.destroyingLog) eng::log("%s", config_.destroyingLog);
    if (config_.dish.destroy) config_.dish.destroy();
}

// --- the steps ----------------------------------------------------------------------

void EatingTable::RedoDish() {
    playIfAny(config_.redoSound);
    if (config_.dish.restore) config_.dish.restore();
    frame_.resetStarBurst();
    // Has to stand before the restored sound, which it would otherwise cut off. It also silences
    // the redo sound begun above.
    if (config_.redoStopsEffects) audio().stopAllEffects();
    audio().playEffect(kRestoredSound);
}

// Call only after build: the confetti, done button and dialogue are used without null checks.
void EatingTable::ShowGreatJobDialogue() {
    confetti_->resetSystem();
    doneButton_->setScale(1.f);
    frame_.dimmer()->setVisible(true);
    greatJobDialogue_->runAction(act::scaleTo(kDialogueOpenSeconds, 1.f));
    audio().playEffect(ActivitySceneFrame::kDialogueSound);
    audio().playEffect(kApplauseSound);
}

void EatingTable::leaveToSelection() {
    // The frame leaves once, whichever of thanks and yes comes first.
    frame_.goToNextScene();
}
