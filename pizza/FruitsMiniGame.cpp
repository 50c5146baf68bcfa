/*
 * Runs a catching game on one layer: items spawn above the screen, fall under move actions, and
 * are caught when one of three points on the bowl lies inside an item's box. init builds the
 * pieces and leaves the game idle until the instruction dialogue's OK calls StartMiniGame. From
 * then on the spawn callback fills fallingItems_, update takes caught items out, and
 * GenerateReward animates the bar, whose percentage is the score. When an animation ends with the
 * bar full, BarfillActionCompleted stops play and later the next button appears. isRunning_ gates
 * spawning, catching and bowl movement.
 */
#include "pizza/FruitsMiniGame.h"

#include <algorithm>
#include <cstdlib>

#include "app/Random.h"
#include "app/SceneElement.h"
#include "app/SceneRegistry.h"
#include "bridge/AdManager.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "pizza/Pizza.h"

using eng::Vec2;
namespace act = eng::act;

namespace {

// Order matters: a kind is its index here plus 1, so the poop must stay fourth to match kPoop, and
// kindFor's modulus of 5 must match the number of rows.
constexpr FruitsMiniGame::ItemKind kItemKinds[] = {
    {"fruitsminigame/fruits/ingredient_pepperoni.png", 4.f, +1, {189, 27, 36}},
    {"fruitsminigame/fruits/ingredient_mushroom.png", 4.f, +1, {217, 195, 137}},
    {"fruitsminigame/fruits/ingredient_bell pepper.png", 4.f, +1, {65, 128, 0}},
    {"fruitsminigame/fruits/poop.png", 3.f, -1, {131, 90, 0}},
    {"fruitsminigame/fruits/ingredient_olive.png", 4.f, +1, {64, 28, 0}},
};

constexpr SceneElement kBackground{
    .picture = "fruitsminigame/bg.jpg", .position = {320.f, 480.f}, .z = -11};
// The front is drawn at z 3 and the back at z 0, while items fall at z 1, so a caught item passes
// between the two halves of the bowl.
constexpr SceneElement kBowlFront{.picture = "fruitsminigame/ingredient bowl_front.png",
                                  .position = {320.f, 208.19812f},
                                  .z = 3,
                                  .scale = 0.9f};
constexpr SceneElement kBowlBack{.picture = "fruitsminigame/ingredient bowl_back.png",
                                 .position = {319.54395f, 253.16663f},
                                 .z = 0,
                                 .scale = 0.9f};
// In the bowl front's own space; only their positions matter.
constexpr eng::Size kCatchPointSize{30.f, 20.f};
constexpr SceneElement kCatchPointMiddle{
    .position = {100.5f, 105.38249f}, .z = 1, .markerSize = kCatchPointSize};
constexpr SceneElement kCatchPointRight{
    .position = {190.f, 105.38249f}, .z = 1, .markerSize = kCatchPointSize};
constexpr SceneElement kCatchPointLeft{
    .position = {14.f, 107.07262f}, .z = 1, .markerSize = kCatchPointSize};
constexpr SceneElement kProgressBar{.picture = "fruitsminigame/minigames_bar.png",
                                    .position = {320.f, 900.f},
                                    .z = 1,
                                    .visible = false};
constexpr float kProgressBarScaleY = 0.8f;
constexpr const char* kProgressFillPicture = "fruitsminigame/minigames_bar_fill.png";
constexpr Vec2 kBackButtonPosition{60.884857f, 900.f};
constexpr int kBackButtonZ = 3;
constexpr int kNextButtonZ = 4;
constexpr const char* kCollectDialoguePicture = "fruitsminigame/collect ingredient_dialogue bg.png";
constexpr int kDialogueZ = 4;

constexpr const char* kBurstTexture = "fruitsminigame/particle_texture.png";
constexpr Vec2 kBurstStart{320.f, 480.f};
constexpr int kBurstZ = 3;
constexpr Vec2 kBurstAboveBowl{0.f, 75.f};
constexpr Vec2 kStarBurstPosition{320.f, 205.69812f};
constexpr int kStarBurstZ = 3;

constexpr float kSpawnSeconds = 0.75f;
constexpr float kSpawnAboveTop = 50.f;
constexpr float kBarFillSeconds = 0.2f;
// One catch is worth 4, so 24 net catches reach 96 and fall short, while 25 reach 100. The margin
// of 1 lets a fill that ends a hair under 100 still count.
constexpr float kCompletePercent = 99.f;
// A speed factor, not seconds: an item with 2 s of its fall left is gone in 0.4 s.
constexpr float kFinishedItemSpeed = 5.f;
constexpr float kTouchesOffSeconds = 0.7f;
constexpr float kPressedScale = 0.9f;
constexpr float kSideCatchScale = 1.1f;
constexpr float kSideCatchRotation = 90.f;

constexpr const char* kCatchSound = "sounds/pizza_ingredients_catch_minigame.mp3";
constexpr const char* kAdPlacement = "Pizza_CatchIngredientsMG_NextBtn";

eng::AudioEngine& audio() {
    return eng::AudioEngine::getInstance();
}

// The system's 48-bit generator, not the host's random source: this game has
// always drawn its spawns from it.
double lrand48ZeroToOne() {
    // lrand48 returns 0 to 2147483647, so dividing by 2^31 gives [0, 1) and never 1. The double
    // keeps the largest value, 2147483647 / 2147483648, below 1, where a float would round it up
    // to 1.
    return double(lrand48()) / 2147483648.0;
}

// Particle colours are floats from 0 to 1, item colours bytes from 0 to 255: a red of 189 becomes
// about 0.74.
eng::Color4F opaque(eng::Color3B c) {
    return {c.r / 255.f, c.g / 255.f, c.b / 255.f, 1.f};
}

}  // namespace

std::shared_ptr<eng::Scene> FruitsMiniGame::scene() {
    return eng::Scene::withLayer<FruitsMiniGame>("FruitsMiniGame");
}

const FruitsMiniGame::ItemKind* FruitsMiniGame::itemKind(int kind) {
    // Kinds count from 1, so the table index is kind - 1. The range check comes first, and
    // GenerateReward relies on the null it gives to ignore an unknown tag.
    if (kind < 1 || kind > int(std::size(kItemKinds))) return nullptr;
    return &kItemKinds[kind - 1];
}

int FruitsMiniGame::kindFor(double r) {
    // int(r * 99.0) runs from 0 to 98. For r = 0.5 it is 49, 49 % 5 is 4, and the kind is 5. Of
    // the 99 steps, kinds 1 to 4 get 20 each and kind 5 gets 19, so the poop comes up about one
    // time in five.
    return int(r * 99.0) % 5 + 1;
}

bool FruitsMiniGame::init() {
    if (!eng::Layer::init()) return false;
    frame_.addBanner(*this);
    addSceneElement(*this, kBackground);
    addBowl();
    addProgressBar();
    // The order matters from here: the dialogue takes its dimmer from the built frame, and
    // arrangeFrame moves and reorders the pieces that build made.
    frame_.build(frameConfig());
    addCollectDialogue();
    addCatchBurst();
    arrangeFrame();
    scheduleUpdate();
    return true;
}

ActivitySceneFrameConfig FruitsMiniGame::frameConfig() {
    using Config = ActivitySceneFrameConfig;
    Config config;
    config.nextScene = findScene("PizzaToppingScene");
    config.nextChange = SceneChange::fade(1.f);
    // Runs through the frame on the way to the next scene, so the touch code here only has to call
    // goToNextScene.
    config.beforeNext = [] { AdManager::getinstance()->ShowAddatPlacement(kAdPlacement); };
    config.nextButtonMode = Config::NextButtonMode::HiddenUntilCompletion;
    config.buttonsZ = kBackButtonZ;
    // This game's bar has its own pictures and height.
    config.progressBar = Config::ProgressBar::None;
    config.starBurstPosition = kStarBurstPosition;
    config.starBurstZ = kStarBurstZ;
    config.onNo = [this] { NoButtonReleased(); };
    // The pizza is not on show here, but it is this game's pizza: quitting
    // must not hand the abandoned sauce and cheese to the next one.
    config.dishModel = Pizza::frameModel();
    return config;
}

void FruitsMiniGame::addBowl() {
    bowlFront_ = addSceneElement(*this, kBowlFront);
    bowlBack_ = addSceneElement(*this, kBowlBack);
    // The catch points are children of the bowl's front, so moving the front carries them along;
    // onTouchMoved never has to touch them.
    catchPointMiddle_ = addSceneElement(*bowlFront_, kCatchPointMiddle);
    catchPointRight_ = addSceneElement(*bowlFront_, kCatchPointRight);
    catchPointLeft_ = addSceneElement(*bowlFront_, kCatchPointLeft);
}

void FruitsMiniGame::addProgressBar() {
    auto [bar, fill] = addTurnedBar(*this, kProgressBar, kProgressFillPicture, 0.f);
    progressBar_ = std::move(bar);
    progressFill_ = std::move(fill);
    progressBar_->setScaleY(kProgressBarScaleY);
}

void FruitsMiniGame::addCollectDialogue() {
    InstructionDialogueConfig intro;
    intro.picture = kCollectDialoguePicture;
    intro.z = kDialogueZ;
    intro.dimmer = frame_.dimmer();
    // The game starts only from this callback; until then isRunning_ is false, so update and
    // onTouchMoved return at once.
    intro.onOk = [this] { StartMiniGame(); };
    intro_.build(*this, std::move(intro));
}

void FruitsMiniGame::addCatchBurst() {
    catchBurst_ = eng::ParticleSystem::createExplosion();
    catchBurst_->setTexture(kBurstTexture);
    catchBurst_->setTotalParticles(10);
    catchBurst_->setStartSize(15.f);
    catchBurst_->setEndSize(25.f);
    catchBurst_->setPosVar({50.f, 50.f});
    catchBurst_->setStartColor({1.f, 0.f, 0.f, 1.f});
    // With no colour variance, every particle of a burst has exactly the colour that
    // GenerateReward sets. The red here is only a starting value, overwritten at each catch.
    catchBurst_->setStartColorVar({0.f, 0.f, 0.f, 0.f});
    catchBurst_->setEndColor({1.f, 0.f, 0.f, 1.f});
    catchBurst_->setEndColorVar({0.f, 0.f, 0.f, 0.f});
    catchBurst_->setDuration(0.25f);
    catchBurst_->setLife(0.f);
    catchBurst_->setLifeVar(0.5f);
    catchBurst_->setPosition(kBurstStart);
    // Stopped at once so that no burst plays while the scene opens; GenerateReward restarts it
    // with resetSystem.
    catchBurst_->stopSystem();
    addChild(catchBurst_, kBurstZ);
}

// The frame builds its pieces in its own order; this game draws them
// differently: the back button at the top left, the next button and the quit
// panel above the instructions, and the star burst, not additive, over the
// dimmer that covers the bowl at the end.
void FruitsMiniGame::arrangeFrame() {
    frame_.backButton()->setPosition(kBackButtonPosition);
    // Hidden until StartMiniGame shows it, since the back button belongs to the running game and
    // not to the instructions.
    frame_.backButton()->setVisible(false);
    reorderChild(frame_.nextButton().get(), kNextButtonZ);
    reorderChild(frame_.quitPanel().get(), kDialogueZ);
    frame_.starBurst()->setBlendAdditive(false);
    reorderChild(frame_.starBurst().get(), kStarBurstZ);
}

// --- the steps ----------------------------------------------------------------------

void FruitsMiniGame::StartMiniGame() {
    frame_.backButton()->setVisible(true);
    isRunning_ = true;
    progressBar_->setVisible(true);
    // The schedule goes on through a pause and after the end; GenerateFruitAtRandomPoint returns
    // early while isRunning_ is false, so resuming needs no new schedule.
    schedule(
        kSpawnSchedule, [this](float dt) { GenerateFruitAtRandomPoint(dt); }, kSpawnSeconds);
}

Vec2 FruitsMiniGame::GenerateRandomPoint() {
    const eng::Size screen = eng::Director::getInstance().getWinSize();
    const double r = lrand48ZeroToOne();
    // On a screen 640 wide, r = 0 gives x = 64, r = 0.5 gives 240 + 64 = 304, and r close to 1
    // approaches 544, which keeps spawns off both edges.
    return {float(r * (0.75 * screen.width) + 0.1 * screen.width), screen.height + kSpawnAboveTop};
}

void FruitsMiniGame::GenerateFruitAtRandomPoint(float dt) {
    (void)dt;
    if (!isRunning_) return;
    // The place is drawn before the kind, both from the same generator. Swapping the two draws
    // would change the whole sequence of items for a given seed.
    const Vec2 at = GenerateRandomPoint();
    const int kind = kindFor(lrand48ZeroToOne());
    // The dereference holds because kindFor yields only 1 to 5 for r in [0, 1), and itemKind has a
    // row for each of those.
    const ItemKind& k = *itemKind(kind);

    auto item = eng::Sprite::create(k.picture);
    item->setPosition(at);
    // The tag is the only record of the kind; both catch methods read it back to choose the
    // reward.
    item->setTag(kind);
    addChild(item, 1);
    fallingItems_.push_back(item);

    // Just below the bottom edge, where a missed item stays.
    const Vec2 end{at.x, -item->getContentSize().height};
    // The fall is wrapped in a speed action and tagged so that SpeedOffRemainingFruits can find it
    // later and hurry it. The duration is fixed per kind: 4 s for an ingredient and 3 s for a
    // poop, whatever the distance.
    eng::ActionPtr fall = act::speed(act::moveTo(k.fallSeconds, end), 1.f);
    fall->setTag(kFallActionTag);
    item->runAction(std::move(fall));
    // One turn takes between 1 and 2 seconds, picked per item, so items do not spin in step.
    const float spinSeconds = 1.f + Utilities::Random::getInstance()->getRandomZerotoOne();
    eng::ActionPtr spin = act::speed(act::repeatForever(act::rotateBy(spinSeconds, 359.f)), 1.f);
    spin->setTag(kSpinActionTag);
    item->runAction(std::move(spin));
}

// Moves the bar from its present percentage by one step up or down, then sets off the sound and
// the burst at the bowl. The callback at the end of the animation is what checks for a full bar,
// so completion comes 0.2 s after the deciding catch.
void FruitsMiniGame::GenerateReward(int kind) {
    const ItemKind* k = itemKind(kind);
    if (!k) return;
    const float from = progressFill_->getPercentage();
    // With catchesToFill_ at 25 a step is 100 / 25 = 4, so a poop at 40 leads to 36. The clamp
    // keeps a poop at 0 from going below the empty bar.
    const float change = float(k->barDirection) * (100.f / float(catchesToFill_));
    const float to = std::clamp(from + change, 0.f, 100.f);
    progressFill_->runAction(act::seq(act::progressFromTo(kBarFillSeconds, from, to),
                                      act::callFunc([this] { BarfillActionCompleted(); })));
    if (kind == kPoop) {
        progressBar_->runAction(
            act::seq(act::scaleTo(0.1f, 1.f, 0.8f), act::scaleTo(0.1f, 1.f, 0.9f)));
    }
    audio().playEffect(kCatchSound);
    catchBurst_->setPosition(bowlFront_->getPosition() + kBurstAboveBowl);
    catchBurst_->setStartColor(opaque(k->burstColour));
    catchBurst_->setEndColor(opaque(k->burstColour));
    // The position and colours are set before the restart so that the new particles start out with
    // them.
    catchBurst_->resetSystem();
}

void FruitsMiniGame::BarfillActionCompleted() {
    // Called after every bar animation, so most calls stop here. Setting isCompleted_ right away
    // keeps a second animation that is still ending from playing the finish twice.
    if (progressFill_->getPercentage() < kCompletePercent || isCompleted_) return;
    isCompleted_ = true;

    frame_.dimmer()->setVisible(true);
    frame_.starBurst()->setPosition(bowlFront_->getPosition());
    frame_.resetStarBurst();
    audio().playEffect(ActivitySceneFrame::kDialogueSound);

    // Touches stay off for 0.7 s, so the finger still dragging the bowl cannot press anything;
    // MiniGameCompleted turns them back on and shows the next button.
    setTouchEnabled(false);
    runAction(
        act::seq(act::delay(kTouchesOffSeconds), act::callFunc([this] { MiniGameCompleted(); })));
    frame_.playCompletionSound();

    // Stops catching and spawning before the leftover items are hurried off, so that none of them
    // can still change the full bar.
    isRunning_ = false;
    SpeedOffRemainingFruits();

    // Under the dimmer now, with the star burst playing above it.
    reorderChild(bowlFront_.get(), 0);
    reorderChild(bowlBack_.get(), -3);
}

void FruitsMiniGame::MiniGameCompleted() {
    setTouchEnabled(true);
    frame_.revealNextButton();
}

void FruitsMiniGame::DestroyFruit(eng::Node* node) {
    if (node) node->removeFromParent();
}

// Shortens the exit of items still in the air. The cast gives null when there is no such action or
// it is not a speed action, and that tag is then skipped.
void FruitsMiniGame::SpeedOffRemainingFruits() {
    for (const auto& item : fallingItems_) {
        for (int tag : {kFallActionTag, kSpinActionTag}) {
            if (auto* speed = dynamic_cast<eng::SpeedAction*>(item->getActionByTag(tag)))
                speed->setSpeed(kFinishedItemSpeed);
        }
    }
}

// --- catching -----------------------------------------------------------------------

Vec2 FruitsMiniGame::catchPointInLayer(const eng::Sprite& point) const {
    // Goes through world space because the point is a child of the scaled, moving bowl while item
    // boxes are in the layer's space. Comparing the raw positions would test a fixed spot near the
    // layer's corner.
    return convertToNodeSpace(bowlFront_->convertToWorldSpace(point.getPosition()));
}

// Tests each item against the middle, then the right, then the left point, so an item that covers
// several counts as a middle catch. Every catch returns at once, which is required: the catch
// methods erase from fallingItems_ and that invalidates the loop's iterator.
void FruitsMiniGame::update(float dt) {
    (void)dt;
    if (!isRunning_) return;
    // One catch a frame: two items reaching the bowl together land one after the other.
    for (const auto& item : fallingItems_) {
        const eng::Rect box = item->boundingBox();
        if (box.containsPoint(catchPointInLayer(*catchPointMiddle_))) {
            CatchFruitInMiddle(item);
            return;
        }
        if (box.containsPoint(catchPointInLayer(*catchPointRight_))) {
            CatchFruitAtSide(item, -kSideCatchRotation);
            return;
        }
        if (box.containsPoint(catchPointInLayer(*catchPointLeft_))) {
            CatchFruitAtSide(item, kSideCatchRotation);
            return;
        }
    }
}

void FruitsMiniGame::CatchFruitInMiddle(const std::shared_ptr<eng::Sprite>& item) {
    auto caught = item;  // the array held the last reference to it
    // item refers to the vector's own slot, so after the erase it no longer names the caught
    // sprite; everything below must use the copy. Leaving the list also means that the item cannot
    // be caught again or be paused.
    fallingItems_.erase(std::find(fallingItems_.begin(), fallingItems_.end(), caught));
    GenerateReward(caught->getTag());
    // It drops on into the bowl, out of sight behind the front.
    caught->runAction(act::seq(act::delay(0.1f), act::hide(),
                               act::callFuncN([this](eng::Node* n) { DestroyFruit(n); })));
}

void FruitsMiniGame::CatchFruitAtSide(const std::shared_ptr<eng::Sprite>& item, float rotation) {
    auto caught = item;
    fallingItems_.erase(std::find(fallingItems_.begin(), fallingItems_.end(), caught));
    const int kind = caught->getTag();
    GenerateReward(kind);
    // The world position has to be read while the item is still in the layer, since the copy is
    // then placed at that same spot in the bowl's space.
    const Vec2 world = convertToWorldSpace(caught->getPosition());
    removeChild(caught.get());

    // A copy slides off the rim into the bowl, tipping towards the middle.
    auto slide = eng::Sprite::create(itemKind(kind) ? itemKind(kind)->picture : "");
    slide->setScale(kSideCatchScale);
    slide->setPosition(bowlFront_->convertToNodeSpace(world));
    // As a child of the bowl the copy follows the finger while it slides, and z -1 puts it behind
    // the front picture.
    bowlFront_->addChild(slide, -1);
    const eng::Size bowl = bowlFront_->getContentSize();
    slide->runAction(act::moveTo(0.5f, {bowl.width / 2.f, bowl.height / 2.f}));
    // The 0.3 s turn and the 0.2 s wait add up to the 0.5 s of the move, so the copy disappears
    // just as it reaches the middle. A right catch turns by -90 and a left one by 90.
    slide->runAction(act::seq(act::rotateTo(0.3f, rotation), act::delay(0.2f), act::hide(),
                              act::callFuncN([this](eng::Node* n) { DestroyFruit(n); })));
}

// --- touches ------------------------------------------------------------------------

bool FruitsMiniGame::isBackButtonHit(Vec2 p) const {
    // The intro must be closed as well, so the back button cannot pause a game that has not
    // started.
    return frame_.isBackHit(p) && intro_.isClosed();
}

bool FruitsMiniGame::isNextButtonHit(Vec2 p) const {
    return frame_.isNextHit(p);
}

void FruitsMiniGame::onTouchBegan(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    const auto press = [](eng::Sprite& button) {
        button.setScale(kPressedScale);
        audio().playEffect(ActivitySceneFrame::kButtonSound);
    };
    if (isNextButtonHit(p)) press(*frame_.nextButton());
    intro_.touchBegan(p);  // OK starts the game
    // Yes and no are the frame's: it takes every touch on the open panel.
    if (isBackButtonHit(p)) press(*frame_.backButton());
}

void FruitsMiniGame::onTouchMoved(const eng::Touch& touch) {
    if (!isRunning_) return;
    // The finger may be anywhere; the bowl keeps its height and is not held on screen.
    const float x = touch.getLocation().x;
    bowlFront_->setPositionX(x);
    bowlBack_->setPositionX(x);
}

void FruitsMiniGame::onTouchEnded(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    // Buttons act on release, tested at the point where the finger lifts, wherever the touch
    // began.
    if (isNextButtonHit(p)) {
        frame_.nextButton()->setScale(1.f);
        // The frame requests the ad placement just before the scene change.
        frame_.goToNextScene();
    }
    if (isBackButtonHit(p)) PauseMiniGame();
}

void FruitsMiniGame::onKeyBack() {
    // Opens the dialogue without pausing: items keep falling behind it.
    frame_.keyBack();
}

void FruitsMiniGame::PauseMiniGame() {
    // Clearing the flag stops new spawns and catches, but items move by their own actions and
    // would fall on, so they are paused separately.
    isRunning_ = false;
    setItemsPaused(true);
    frame_.backButton()->setScale(1.f);
    frame_.keyBack();  // dimmer, panel up, dialogue sound
}

void FruitsMiniGame::NoButtonReleased() {
    frame_.noButton()->setScale(1.f);
    // After completion the next button is showing and the dimmer belongs to the finished scene, so
    // it stays up.
    if (!frame_.nextButton()->isVisible()) frame_.dimmer()->setVisible(false);
    // A full bar means the game is over, so isRunning_ must not be set again.
    if (progressFill_->getPercentage() >= kCompletePercent) return;
    isRunning_ = true;
    setItemsPaused(false);
    frame_.shutQuitPanel();
}

// Reaches only the items in fallingItems_; one already caught has left the list and finishes its
// short drop or slide even during a pause.
void FruitsMiniGame::setItemsPaused(bool paused) {
    for (const auto& item : fallingItems_) {
        if (paused) {
            item->pause();
        } else {
            item->resume();
        }
    }
}
