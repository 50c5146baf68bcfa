/*
 * Touch handlers and action callbacks push one sequence forward: a bowl is dragged and tipped, its
 * pieces drop, the hand mixer slides in, a second mixer sprite takes its place in the bowl, and
 * stirring fades the cream in until a release ends the work. A tag of 1 marks the sprite the
 * finger holds. bowlsEnabled_, mixerPlaceable_ and mixing_ decide which stage accepts touches.
 * chosenFruit_, set when a bowl is picked, selects the pieces, the cream picture and the spray
 * colour, and is passed on through CakeIcingScene::flavourSelected.
 */
#include "cake/CakeiceMakingScene.h"

#include <algorithm>

#include "app/Random.h"
#include "app/SceneElement.h"
#include "app/SceneRegistry.h"
#include "cake/CakeIcingScene.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "kitchen/MixingBowl.h"

using eng::Vec2;
namespace act = eng::act;

namespace {

constexpr const char* kBackground = "cakebasemakingscene/cakeicemaking/bg.jpg";
constexpr const char* kMixerSheet = "donutdoughmakingscene/handmixersheet.plist";

// One row per fruit. Only the x of the bowl differs on the shelf, since the bowls share kBowlY.
struct FruitKind {
    const char* bowl;
    float bowlX;
    const char* piece;
    const char* cream;
    eng::Color4F creamColour;  // alpha set while stirring
};
// The row order is the fruit number minus one: kiwi is fruit 1 in row 0, watermelon fruit 4 in row
// 3. The same number becomes the icing flavour, so reordering rows would change what the next
// scene reads.
constexpr FruitKind kFruitKinds[CakeiceMakingScene::kFruits] = {
    {"donutdoughmakingscene/donuttopping/bowl_kiwi.png",
     111.f,
     "donutdoughmakingscene/donuttopping/kiwi piece.png",
     "cakebasemakingscene/cakeicemaking/cake_kiwi icing_in bowl.png",
     {0.49019608f, 0.88627451f, 0.25098041f, 1.f}},
    {"donutdoughmakingscene/donuttopping/bowl_strawberry.png",
     247.f,
     "donutdoughmakingscene/donuttopping/piece_strawberry.png",
     "cakebasemakingscene/cakeicemaking/cake_strawberry icing_in bowl.png",
     {1.f, 0.27450982f, 0.69803923f, 1.f}},
    {"donutdoughmakingscene/donuttopping/bowl_grapes.png",
     384.f,
     "donutdoughmakingscene/donuttopping/piece_grape.png",
     "cakebasemakingscene/cakeicemaking/cake_grapes icing_in bowl.png",
     {0.6901961f, 0.20392157f, 0.92941177f, 1.f}},
    {"donutdoughmakingscene/donuttopping/bowl_watermelon.png",
     522.f,
     "donutdoughmakingscene/donuttopping/piece_watermelon.png",
     "cakebasemakingscene/cakeicemaking/cake_watermelon icing_in bowl.png",
     {0.9372549f, 0.20784314f, 0.15294118f, 1.f}},
};
constexpr float kBowlY = 790.f;
// A held bowl is lifted over the front of the milk bowl (3). One that was let go and slid home
// ends at 0, below the bowls not yet touched.
constexpr int kBowlZ = 3;
constexpr int kHeldBowlZ = 5;
constexpr int kReturnedBowlZ = 0;

constexpr SceneElement kMilkBowlBack{
    .picture = "cakebasemakingscene/cakeicemaking/cake_icing bowl_back.png",
    .position = {320.f, 350.70422f},
    .z = 1};
constexpr SceneElement kMilk{
    .picture = "cakebasemakingscene/cakeicemaking/cake_icing bowl_milk.png",
    .position = {318.f, 379.43658f},
    .z = 2};
// Shares the milk's place and z, so that it replaces the milk as its opacity rises. The kiwi
// picture is only a start: ShowHandMixer sets the chosen fruit's picture while the cream is still
// transparent.
constexpr SceneElement kCream{
    .picture = "cakebasemakingscene/cakeicemaking/cake_kiwi icing_in bowl.png",
    .position = {318.f, 379.43658f},
    .z = 2};
constexpr SceneElement kMilkBowlFront{
    .picture = "cakebasemakingscene/cakeicemaking/cake_icing bowl_front.png",
    .position = {320.f, 350.70422f},
    .z = 3};

constexpr const char* kMixerFrame = "Hand Mixer0001.png";
// The digit follows three fixed zeros, so the pattern gives four-digit names such as 0002 only up
// to frame 9.
constexpr const char* kMixerFrames = "Hand Mixer000%d.png";
constexpr int kMixerFrameCount = 2;
constexpr float kMixerFrameSeconds = 0.041666668f;
constexpr Vec2 kHandMixerStart{-170.f, 570.f};
constexpr Vec2 kHandMixerRest{170.f, 570.f};
constexpr int kHandMixerZ = 5;
constexpr Vec2 kMixerInBowlPosition{367.f, 497.74643f};
// Between the back (1) and the front (3) of the milk bowl, so the front wall covers the beaters.
constexpr int kMixerInBowlZ = 2;
constexpr int kLeavingMixerZ = 11;
constexpr Vec2 kSprayInMixer{56.f, -5.f};
constexpr int kSprayZ = 1;
constexpr const char* kSprayDescription = "doughmakingscene/particles/saltparticle.plist";

// The static container: floor and two sloping walls of the milk bowl.
constexpr PhysicsContainerEdge kContainer[] = {
    {.bodyPosition = {321.f, 330.f}, .from = {-2.7f, 0.f}, .to = {2.7f, 0.f}},
    {.bodyPosition = {391.f, 310.f}, .from = {3.f, 3.f}, .to = {0.2f, 0.f}},
    {.bodyPosition = {151.f, 310.f}, .from = {0.2f, 3.f}, .to = {3.f, 0.f}},
};
constexpr int kPieceZ = 1;

// A dragged bowl tips as soon as its bounding box covers this point.
constexpr Vec2 kDropTarget{318.f, 481.9721f};
constexpr Vec2 kTippingPosition{376.f, 582.9575f};  // the pour point (391, 552.96) + (-15, 30)
constexpr float kPourY = 552.9575f;
constexpr float kSpawnX = 300.f;
constexpr float kSpawnSpread = 30.f;
constexpr float kSpawnSeconds = 0.333f;
// The dragged hand mixer goes into the bowl when its bounding box covers this point.
constexpr Vec2 kMixerTarget{367.f, 350.f};
constexpr float kStirMinX = 250.f;
constexpr float kStirMaxX = 500.f;

constexpr float kHintDelay = 0.2f;
constexpr float kHintPulseSeconds = 0.1f;
constexpr float kHintStepSeconds = 0.4f;
constexpr float kHintScale = 1.1f;
constexpr float kTipSeconds = 0.2f;
constexpr float kTipDegrees = -70.f;
constexpr float kPourSeconds = 3.f;
constexpr float kBowlAwaySeconds = 0.2f;
constexpr float kBowlBackSeconds = 0.2f;
// Used both for the first entrance and for sliding back to rest after a release.
constexpr float kMixerInSeconds = 0.3f;
constexpr float kMixerDropSeconds = 0.5f;
constexpr float kMixerOutSeconds = 0.2f;
constexpr float kWobbleSeconds = 0.1f;
constexpr float kWobbleScale = 0.975f;

constexpr const char* kPickSound = "sounds/birthday_candle pick up.mp3";
constexpr const char* kMixerSound = "sounds/juicer.mp3";

eng::AudioEngine& audio() {
    return eng::AudioEngine::getInstance();
}

// Fruit numbers start at 1; 0 means that none is chosen yet and gives nullptr, which callers must
// check.
const FruitKind* fruitKind(int fruit) {
    if (fruit < 1 || fruit > CakeiceMakingScene::kFruits) return nullptr;
    return &kFruitKinds[fruit - 1];
}

std::shared_ptr<eng::ParticleSystem> makeSpray() {
    auto spray = eng::ParticleSystem::create(kSprayDescription);
    spray->setPosition(kSprayInMixer);
    // Upside down: the cream flies up from the beaters.
    spray->setScaleY(-1.f);
    // Endless, so the spray lasts however long the player stirs; CreamCompleted stops it. Its
    // colours are set later by tintSprays.
    spray->setDuration(eng::ParticleSystem::kDurationInfinite);
    spray->setStartSize(5.f);
    spray->setEndSize(8.f);
    return spray;
}

}  // namespace

std::shared_ptr<eng::Scene> CakeiceMakingScene::scene() {
    return eng::Scene::withLayer<CakeiceMakingScene>("CakeiceMakingScene");
}

eng::ActionPtr CakeiceMakingScene::PlayAnimation(int n, const char* format, float delay,
                                                 bool restoreFirstFrame, bool forever) {
    return MixingBowl::frameAnimation(n, format, delay, restoreFirstFrame, forever);
}

void CakeiceMakingScene::runMixerAnimation(eng::Sprite& mixer) {
    // Without the sheet there is nothing to whirr; the mixer stands still.
    if (auto whirr = PlayAnimation(kMixerFrameCount, kMixerFrames, kMixerFrameSeconds, false, true))
        mixer.runAction(std::move(whirr));
}

bool CakeiceMakingScene::init() {
    if (!eng::Layer::init()) return false;
    // Must come before addMixers, which creates its sprites from frames of this sheet.
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kMixerSheet);
    frame_.addBanner(*this);
    frame_.addBackground(kBackground);
    addBowls();
    addMilkBowl();
    addMixers();
    physics_.CreatePhysics(*this, kContainer, kPieceZ);
    // Needs the full bowls_ list, as it indexes it straight away.
    Scalebowl();
    scheduleUpdate();
    frame_.build(frameConfig());
    return true;
}

ActivitySceneFrameConfig CakeiceMakingScene::frameConfig() {
    using Config = ActivitySceneFrameConfig;
    Config config;
    config.nextScene = findScene("CakeIcingScene");
    config.nextChange = SceneChange::immediate();
    config.nextButtonMode = Config::NextButtonMode::HiddenUntilCompletion;
    config.buttonsZ = 2;
    config.progressBar = Config::ProgressBar::Hidden;
    config.starBurstPosition = {347.40854f, 271.81903f};
    config.starBurstZ = 5;
    return config;
}

void CakeiceMakingScene::addBowls() {
    for (int fruit = 1; fruit <= kFruits; ++fruit) {
        const FruitKind& kind = kFruitKinds[fruit - 1];
        auto bowl = eng::Sprite::create(kind.bowl);
        bowl->setPosition(kind.bowlX, kBowlY);
        // The fruit number travels with the sprite, so pickBowl can find the table row without
        // knowing the bowl's place in the list.
        bowl->setUserObject(fruit);
        bowl->setTag(0);
        addChild(bowl, kBowlZ);
        bowls_.push_back(bowl);
    }
}

void CakeiceMakingScene::addMilkBowl() {
    addSceneElement(*this, kMilkBowlBack);
    milk_ = addSceneElement(*this, kMilk);
    cream_ = addSceneElement(*this, kCream);
    // The opacity doubles as the stirring counter, from 0 to 255, and the progress and the end of
    // stirring are read from it.
    cream_->setOpacity(0);
    addSceneElement(*this, kMilkBowlFront);
}

void CakeiceMakingScene::addMixers() {
    handMixer_ = eng::Sprite::createWithSpriteFrameName(kMixerFrame);
    handMixer_->setPosition(kHandMixerStart);
    handMixer_->setTag(0);
    addChild(handMixer_, kHandMixerZ);

    // A separate sprite for the mixer in the bowl: it has its own z between the bowl's walls and
    // carries the sprays. It stays hidden until moveHandMixer swaps it in.
    mixerInBowl_ = eng::Sprite::createWithSpriteFrameName(kMixerFrame);
    mixerInBowl_->setPosition(kMixerInBowlPosition);
    mixerInBowl_->setVisible(false);
    mixerInBowl_->setTag(0);
    addChild(mixerInBowl_, kMixerInBowlZ);
    runMixerAnimation(*mixerInBowl_);

    // Both run from the start; they show once the mixer in the bowl does.
    colourSpray_ = makeSpray();
    // As children of the mixer, the sprays follow it while it is stirred and hide with it.
    mixerInBowl_->addChild(colourSpray_, kSprayZ);
    whiteSpray_ = makeSpray();
    mixerInBowl_->addChild(whiteSpray_, kSprayZ);
    colourSpray_->resetSystem();
    whiteSpray_->resetSystem();
}

void CakeiceMakingScene::update(float dt) {
    (void)dt;
    physics_.step();
}

// --- the bowl hint --------------------------------------------------------------------

void CakeiceMakingScene::Scalebowl() {
    eng::Sprite& bowl = *bowls_[size_t(hintIndex_)];
    // Pausing skips only the pulse; the chain itself goes on. A pulse lasts 0.2 + 0.1 + 0.1 = 0.4
    // s, the same as the step, so one bowl is done before the next begins and a round of four
    // takes 1.6 s.
    if (!hintPaused_) {
        bowl.runAction(act::seq(act::delay(kHintDelay), act::scaleTo(kHintPulseSeconds, kHintScale),
                                act::scaleTo(kHintPulseSeconds, 1.f)));
    }
    // The chain rides on the bowls' own actions: stopping the one holding the
    // next step ends it.
    bowl.runAction(act::seq(act::delay(kHintStepSeconds), act::callFunc([this] { Scalebowl(); })));
    // Advanced now, before the delayed call runs, so that call finds the next bowl. After index 3
    // it wraps to 0.
    hintIndex_ = (hintIndex_ + 1) % kFruits;
}

void CakeiceMakingScene::ChangeBowlzorder(eng::Node* bowl) {
    // Runs at the end of the slide home, so the bowl stays in front while it is still moving.
    reorderChild(bowl, kReturnedBowlZ);
}

// --- touches ------------------------------------------------------------------------

void CakeiceMakingScene::onTouchBegan(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    frame_.touchBegan(p);
    pickBowl(p);
    holdMixerInBowl(p);
    pickHandMixer(p);
}

void CakeiceMakingScene::onTouchMoved(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    dragBowls(p);
    if (mixerInBowl_->getTag() == 1) StirCream(p);
    if (handMixer_->getTag() == 1) moveHandMixer(p);
}

void CakeiceMakingScene::onTouchEnded(const eng::Touch& touch) {
    // Acts only on a bowl still held. One that has already tipped has its tag cleared and is left
    // to its own sequence.
    releaseBowls();
    frame_.touchEnded(touch.getLocation());
    if (mixerInBowl_->getTag() == 1) releaseMixerInBowl();
    if (handMixer_->getTag() == 1) releaseHandMixer();
}

void CakeiceMakingScene::onKeyBack() {
    frame_.keyBack();
}

// --- the fruit bowls ----------------------------------------------------------------

void CakeiceMakingScene::pickBowl(Vec2 p) {
    // Cleared when a bowl tips and not set again, so only one fruit goes into the milk.
    if (!bowlsEnabled_) return;
    for (const auto& bowl : bowls_) {
        if (!bowl->boundingBox().containsPoint(p)) continue;
        hintPaused_ = true;
        bowl->setTag(1);
        reorderChild(bowl.get(), kHeldBowlZ);
        // Its place on the shelf, also when it is caught on its way back there.
        pickedBowlStart_ = {kFruitKinds[size_t(bowl->getUserObject() - 1)].bowlX, kBowlY};
        chosenFruit_ = bowl->getUserObject();
        physics_.setSelectedFruit(chosenFruit_);
        audio().playEffect(kPickSound);
        // Ends a running pulse or slide home, which would otherwise keep changing the bowl while
        // the finger drags it.
        bowl->stopAllActions();
        return;
    }
}

void CakeiceMakingScene::dragBowls(Vec2 p) {
    for (const auto& bowl : bowls_) {
        if (bowl->getTag() != 1 || !bowlsEnabled_) continue;
        bowl->setPosition(p);
        // Tipping starts during the drag, without waiting for the finger to lift.
        if (bowl->boundingBox().containsPoint(kDropTarget)) TipBowl(*bowl);
    }
}

void CakeiceMakingScene::TipBowl(eng::Sprite& bowl) {
    bowl.setScale(kHintScale);
    // Together with the cleared tag this makes the rest of the same drag harmless: further moves
    // no longer position the bowl and the release does not send it home.
    bowlsEnabled_ = false;
    bowl.setTag(0);
    bowl.setPosition(kTippingPosition);
    // One full bowl width left of the edge, so that the bowl is out of sight; a bowl 200 wide goes
    // to x = -200.
    const Vec2 away{-bowl.getContentSize().width, kTippingPosition.y};
    // The pour has to outlast the pieces: nine of them at 0.333 s intervals need 8 x 0.333 = 2.664
    // s, within the 3 s delay. The mixer is called in 0.2 + 3 + 0.2 + 0.2 = 3.6 s after tipping
    // starts.
    bowl.runAction(act::seq(act::rotateTo(kTipSeconds, kTipDegrees),
                            act::callFunc([this] { SpawnFruit(); }), act::delay(kPourSeconds),
                            act::rotateTo(kTipSeconds, 0.f), act::moveTo(kBowlAwaySeconds, away),
                            act::callFunc([this] { ShowHandMixer(); })));
}

void CakeiceMakingScene::releaseBowls() {
    for (const auto& bowl : bowls_) {
        if (bowl->getTag() != 1 || !bowlsEnabled_) continue;
        hintPaused_ = false;
        bowl->setTag(0);
        bowl->runAction(act::seq(act::moveTo(kBowlBackSeconds, pickedBowlStart_),
                                 act::callFuncN([this](eng::Node* n) { ChangeBowlzorder(n); })));
    }
}

void CakeiceMakingScene::SpawnFruit() {
    // Counts calls: the first nine each drop a piece and schedule another call, and the tenth only
    // ends the chain.
    ++spawnCount_;
    if (spawnCount_ > kPieces) return;
    const FruitKind* kind = fruitKind(chosenFruit_);
    if (!kind) return;
    // Spreads the pieces so that they do not fall in one column: r = 0.5 gives x = 300 + 0.5 x 30
    // = 315.
    const float r = Utilities::Random::getInstance()->getRandomZerotoOne();
    physics_.AddPhysicsSprite(kind->piece, {kSpawnX + r * kSpawnSpread, kPourY});
    // Runs on the layer, so the chain does not depend on the actions of the bowl.
    runAction(act::seq(act::delay(kSpawnSeconds), act::callFunc([this] { SpawnFruit(); })));
}

// --- the hand mixer -------------------------------------------------------------------

void CakeiceMakingScene::ShowHandMixer() {
    handMixer_->runAction(act::moveTo(kMixerInSeconds, kHandMixerRest));
    audio().playEffect(ActivitySceneFrame::kDialogueSound);
    if (const FruitKind* kind = fruitKind(chosenFruit_)) cream_->setTexture(kind->cream);
    // Gives the sprays the fruit's colour before the mixer in the bowl is shown, with the colour
    // alpha still 0 and the white at 0.75.
    tintSprays();
    // The choice is final here, because the bowls were disabled when this one tipped.
    CakeIcingScene::flavourSelected = chosenFruit_;
}

void CakeiceMakingScene::pickHandMixer(Vec2 p) {
    // The visibility test matters after the swap, when the hidden sprite still has a bounding box
    // where it was left.
    if (!handMixer_->isVisible() || !handMixer_->boundingBox().containsPoint(p)) return;
    handMixer_->setTag(1);
    runMixerAnimation(*handMixer_);
    audio().playEffect(kPickSound);
}

void CakeiceMakingScene::moveHandMixer(Vec2 p) {
    handMixer_->setPosition(p);
    // mixerPlaceable_ lets the swap happen once. Until the target is covered, the mixer just
    // follows the finger.
    if (!handMixer_->boundingBox().containsPoint(kMixerTarget) || !handMixer_->isVisible() ||
        !mixerPlaceable_)
        return;
    mixerPlaceable_ = false;
    handMixer_->setVisible(false);
    // Clears the hold, so the coming release does not slide the hidden mixer back to rest.
    handMixer_->setTag(0);
    bowlsEnabled_ = false;
    // The second sprite starts exactly where the first one vanished, so the swap looks like a
    // single mixer sinking into the bowl.
    mixerInBowl_->setPosition(handMixer_->getPosition());
    mixerInBowl_->setVisible(true);
    mixerInBowl_->runAction(act::seq(act::moveTo(kMixerDropSeconds, kMixerInBowlPosition),
                                     act::callFunc([this] { BowlMixerMovecompleted(); })));
}

void CakeiceMakingScene::releaseHandMixer() {
    handMixer_->setTag(0);
    // Stops the whirr begun by pickHandMixer, which would otherwise be added again at the next
    // pick, and any slide in progress. It must precede the new move, or that would be stopped too.
    handMixer_->stopAllActions();
    handMixer_->runAction(act::moveTo(kMixerInSeconds, kHandMixerRest));
}

void CakeiceMakingScene::BowlMixerMovecompleted() {
    // Milk and cream wobble in step, so the cream stays aligned with the milk as it fades in.
    for (const auto& contents : {milk_, cream_}) {
        contents->runAction(act::repeatForever(act::seq(act::scaleTo(kWobbleSeconds, kWobbleScale),
                                                        act::scaleTo(kWobbleSeconds, 1.f))));
    }
    // Opens stirring only now that the mixer has settled, so a touch during the 0.5 s drop cannot
    // grab it.
    mixing_ = true;
    audio().playEffect(kMixerSound, true);
}

// --- stirring ---------------------------------------------------------------------------

void CakeiceMakingScene::holdMixerInBowl(Vec2 p) {
    // Stirring needs a new touch on the settled mixer; the drag that brought it in does not carry
    // over.
    if (!mixing_ || !mixerInBowl_->isVisible() || !mixerInBowl_->boundingBox().containsPoint(p))
        return;
    mixerInBowl_->setTag(1);
    frame_.showProgressBar();
}

void CakeiceMakingScene::StirCream(Vec2 p) {
    // Only x follows the finger, kept within the bowl: a touch at x = 520 leaves the mixer at 500.
    mixerInBowl_->setPositionX(std::clamp(p.x, kStirMinX, kStirMaxX));
    // With the cream complete the mixer can still be moved, but the colours and the progress stay
    // as they are.
    if (cream_->getOpacity() == 255) return;
    // One step a move: 255 moves turn the milk into cream.
    cream_->setOpacity(uint8_t(cream_->getOpacity() + 1));
    // The opacity as a percentage: 51 of 255 gives 20.
    frame_.setProgress(float(cream_->getOpacity()) / 255.f * 100.f);
    for (const auto& piece : physics_.sprites()) {
        // The check keeps a faded piece at 0; subtracting from 0 would wrap round to 255 and show
        // it again.
        if (piece->getOpacity() > 0) piece->setOpacity(uint8_t(piece->getOpacity() - 1));
    }
    // The colour alpha climbs from 0 to about 1 over the 255 moves. The white starts at 0.75 and
    // drops by the same step, so it is used up after about 192 moves.
    colourAlpha_ += 1.f / 255.f;
    whiteAlpha_ -= 1.f / 255.f;
    tintSprays();
}

void CakeiceMakingScene::tintSprays() {
    if (const FruitKind* kind = fruitKind(chosenFruit_)) {
        eng::Color4F colour = kind->creamColour;
        colour.a = colourAlpha_;
        colourSpray_->setStartColor(colour);
        colourSpray_->setEndColor(colour);
    }
    // Past zero the white spray keeps its last, almost transparent colour instead of being given a
    // negative alpha.
    if (whiteAlpha_ > 0.f) {
        whiteSpray_->setStartColor({1.f, 1.f, 1.f, whiteAlpha_});
        whiteSpray_->setEndColor({1.f, 1.f, 1.f, whiteAlpha_});
    }
}

void CakeiceMakingScene::releaseMixerInBowl() {
    mixerInBowl_->setTag(0);
    // The bar shows only while the mixer is held. Progress is not lost, since the next stroke
    // continues from the cream's opacity.
    frame_.progressBar()->setVisible(false);
    // Completion waits for the finger to lift, even when the cream was full earlier. mixing_ keeps
    // it from running twice.
    if (cream_->getOpacity() == 255 && mixing_) CreamCompleted();
}

void CakeiceMakingScene::CreamCompleted() {
    milk_->stopAllActions();
    cream_->stopAllActions();
    // Silences the mixer, and has to come before the sound played below, which it would cut off as
    // well.
    audio().stopAllEffects();
    mixing_ = false;
    // Ends the whirr before the leaving move is added; in the other order the move would be
    // stopped too.
    mixerInBowl_->stopAllActions();
    colourSpray_->stopSystem();
    whiteSpray_->stopSystem();
    // Lifted from behind the front wall, so that the mixer leaves in front of the bowl.
    reorderChild(mixerInBowl_.get(), kLeavingMixerZ);
    const Vec2 away{-mixerInBowl_->getContentSize().width, mixerInBowl_->getPositionY()};
    mixerInBowl_->runAction(act::seq(act::moveTo(kMixerOutSeconds, away),
                                     act::callFunc([this] { showstarsParticle(); })));
    audio().playEffect(ActivitySceneFrame::kDialogueSound);
}

void CakeiceMakingScene::showstarsParticle() {
    frame_.celebrateCompletion();
}
