/*
 * Runs the cake batter activity: constant tables describe the artwork, positions and pours, and
 * the layer wires them into a MixingBowl, which handles the ingredients, the egg and the spoon.
 * Flour takes a detour through a sieve that this code moves, fills, shakes and sends away itself.
 * Each finished step opens the next one through a callback, so the order is flour, sieving, oil,
 * egg, milk, sugar, then stirring. The sieve's state lies in three flags and in its tag, which is
 * 1 while a finger holds it. After the stirring, the frame celebrates and offers the way to the
 * cooking scene.
 */
#include "cake/CakeBaseMakingScene.h"

#include <algorithm>

#include "app/SceneElement.h"
#include "app/SceneRegistry.h"
#include "bridge/AnalyticsManager.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"

using eng::Vec2;
using Ingredient = MixingBowl::Ingredient;
namespace act = eng::act;

namespace {

constexpr const char* kBackground = "doughmakingscene/bg.jpg";

// --- the bowl -------------------------------------------------------------------

constexpr SceneElement kBowl{.picture = "doughmakingscene/dough making_bowl.png",
                             .position = {347.40854f, 421.81903f},
                             .z = 1};
// In the bowl's space.
constexpr SceneElement kPourTarget{
    .position = {233.71097f, 264.99857f}, .z = 1, .markerSize = {100.f, 100.f}};
// Centred on the same point as the pour target but three times as wide and high, so stirring has
// far more room than pouring.
constexpr SceneElement kMixingArea{
    .position = {233.71097f, 264.99857f}, .z = 1, .markerSize = {300.f, 300.f}};
constexpr SceneElement kBowlContents{.picture = "doughmakingscene/dough making_bowl_water.png",
                                     .position = {237.10489f, 265.20892f},
                                     .z = 0};

// In the contents' space, in BowlLayer order.
constexpr MixingBowl::BowlLayer kBowlLayers[] = {
    {"doughmakingscene/dough making_bowl_flour.png", Vec2{194.92163f, 201.f}, 1, 0.5f},
    {"doughmakingscene/dough making_bowl_oil.png", std::nullopt, 1, 1.f},
    {"donutdoughmakingscene/tools/egg yolk_1.png", Vec2{123.77835f, 207.60762f}, 1, 1.f, true},
    {"cakebasemakingscene/cake_milk in bowl.png", std::nullopt, 2, 1.f},
    {"doughmakingscene/dough making_bowl_sugar.png", Vec2{248.7103f, 164.64133f}, 1, 1.f},
    {"cakebasemakingscene/cake_dough mixture in bowl.png", std::nullopt, 1, 1.f},
};

// The stirring turns the ingredients into the batter, which fades in last.
// The milk lies above the batter, so it fades out with the rest: left as it
// was, it would hide the finished batter.
constexpr int kMixingList[] = {CakeBaseMakingScene::kFlourInBowl, CakeBaseMakingScene::kOilInBowl,
                               CakeBaseMakingScene::kYolkInBowl,  CakeBaseMakingScene::kMilkInBowl,
                               CakeBaseMakingScene::kSugarInBowl, CakeBaseMakingScene::kBatter};

// --- the shelf and the tools ---------------------------------------------------

constexpr const char* kStreamParticle = "doughmakingscene/particles/waterparticle.plist";
// Shared by the flour and sugar streams and by the spray that falls from the shaken sieve.
constexpr const char* kSprayParticle = "doughmakingscene/particles/saltparticle.plist";
// Higher than the other pours, because the flour goes into the sieve at a height of about 635 and
// not straight into the bowl.
constexpr Vec2 kFlourPour{422.44135f, 720.f};
// The motion points keep the x of their pour position and differ only in height: 30 units up for
// flour, 105 for oil and milk, 60 for sugar.
constexpr Vec2 kFlourPourMotion[] = {{422.44135f, 750.f}};
constexpr Vec2 kHighPour{422.44135f, 545.21045f};
constexpr Vec2 kHighPourMotion[] = {{422.44135f, 650.21045f}};
constexpr Vec2 kSugarPour{472.44135f, 490.21045f};
constexpr Vec2 kSugarPourMotion[] = {{472.44135f, 550.21045f}};
constexpr const char* kGrainSound = "sounds/grain_flour_pouring sound.mp3";
constexpr const char* kPouringSound = "sounds/pouring_sound.mp3";

// The order must follow the Ingredient enum, because redirectPour, finishPour and the poured
// callback address the entries by those values. The egg's entry has no stream, pour or bowl layer:
// its kind marks it as an egg, and its pieces are described in kEggParts.
constexpr Ingredient kIngredients[CakeBaseMakingScene::kIngredientCount] = {
    {.icon = "doughmakingscene/tools/dough making_flour small.png",
     .tool = "doughmakingscene/dough making_flour big.png",
     .shelfPosition = {98.f, 855.82007f},
     .heldZ = 2,
     .stream = {kSprayParticle, {8.083008f, 149.4711f}, 0, {.duration = 5.f}},
     .pourPosition = kFlourPour,
     .pourMotion = kFlourPourMotion,
     .pourSound = kGrainSound,
     .bowlLayer = CakeBaseMakingScene::kFlourInBowl},
    {.icon = "doughmakingscene/tools/dough making_cooking out small.png",
     .tool = "doughmakingscene/dough making_cooking oil big.png",
     .shelfPosition = {207.91931f, 858.4543f},
     .stream = {kStreamParticle,
                {3.109924f, 141.f},
                1,
                {.scale = 0.7f, .colour = eng::Color4F{1.f, 1.f, 0.2f, 1.f}}},
     .pourPosition = kHighPour,
     .pourMotion = kHighPourMotion,
     .pourSound = kPouringSound,
     .bowlLayer = CakeBaseMakingScene::kOilInBowl},
    {.icon = "donutdoughmakingscene/tools/egg_small_panel.png",
     .tool = "donutdoughmakingscene/tools/egg_full.png",
     .shelfPosition = {307.77835f, 825.3541f},
     .kind = Ingredient::Kind::Egg},
    {.icon = "cakebasemakingscene/milk_panel.png",
     .tool = "donutdoughmakingscene/donuttopping/milk box.png",
     .shelfPosition = {433.73352f, 847.41345f},
     .stream = {kStreamParticle,
                {26.082672f, 126.42621f},
                1,
                {.scale = 0.7f, .colour = eng::Color4F{1.f, 1.f, 1.f, 1.f}, .gravityMode = true}},
     .pourPosition = kHighPour,
     .pourMotion = kHighPourMotion,
     .pourSound = kPouringSound,
     .bowlLayer = CakeBaseMakingScene::kMilkInBowl},
    {.icon = "doughmakingscene/tools/dough making_sugar small.png",
     .tool = "doughmakingscene/dough making_sugar big.png",
     .shelfPosition = {557.7335f, 849.1036f},
     .stream = {kSprayParticle, {4.963989f, 121.36447f}, 1, {.duration = 15.f}},
     .pourPosition = kSugarPour,
     .pourMotion = kSugarPourMotion,
     .pourSound = kGrainSound,
     .bowlLayer = CakeBaseMakingScene::kSugarInBowl},
};

// All three pieces start hidden. The broken shell shares the ghost's position, so it appears where
// the whole egg was, and the yolk starts 50 units below them.
constexpr MixingBowl::Egg kEggParts{
    .ghost = {.picture = "donutdoughmakingscene/tools/egg_ghost.png",
              .position = {235.77835f, 637.7485f},
              .z = 1,
              .visible = false},
    .fallingYolk = {.picture = "donutdoughmakingscene/tools/egg yolk_2.png",
                    .position = {235.77835f, 587.7485f},
                    .z = 1,
                    .visible = false},
    .broken = {.picture = "donutdoughmakingscene/tools/egg_broken.png",
               .position = {235.77835f, 637.7485f},
               .z = 1,
               .visible = false},
    .yolkLayer = CakeBaseMakingScene::kYolkInBowl,
};

// Pause between the end of the sugar pour and the start of mixing.
constexpr float kMixingDelay = 1.f;

// --- the sieve --------------------------------------------------------------------

constexpr Vec2 kSieveAway{-321.f, 635.4931f};
// Same height as kSieveAway, so the sieve slides in and out purely sideways, 642 units each way.
constexpr Vec2 kSieveOverBowl{321.f, 635.4931f};
constexpr SceneElement kSieve{
    .picture = "cakebasemakingscene/sieve flour_1.png", .position = kSieveAway, .z = 1};
// In the sieve's space.
constexpr SceneElement kFlourInSieve{
    .picture = "cakebasemakingscene/flour in sieve.png", .position = {168.f, 59.52677f}, .z = -1};
constexpr const char* kSieveBackPicture = "cakebasemakingscene/sieve flour_2.png";
// Lowest of the sieve's children: the flour and the spray at -1 are drawn over the back picture,
// and the bag's ghost at 1 over them.
constexpr int kSieveBackZ = -3;
constexpr SceneElement kFlourBagGhost{.picture = "doughmakingscene/dough making_flour big.png",
                                      .position = {264.f, 166.47885f},
                                      .z = 1};
constexpr Vec2 kSieveSprayPosition{158.08301f, 27.60556f};
constexpr int kSieveSprayZ = -1;
// The held sieve may sway 30 units to either side of its place over the bowl at x 321, so its
// flour keeps falling into the bowl.
constexpr float kSieveMinX = 291.f;
constexpr float kSieveMaxX = 351.f;
constexpr float kSieveSeconds = 0.5f;
constexpr float kSieveFillSeconds = 1.5f;
// 400 shakes empty a full sieve.
constexpr double kFlourPerShake = 0.0025;

// --- the spoon --------------------------------------------------------------------

constexpr float kSpoonRestHeight = 0.75f;  // of the screen
constexpr SceneElement kSpoonTip{
    .position = {37.036377f, 239.40501f}, .z = 1, .markerSize = {50.f, 50.f}};

// Used for both the spoon and the sieve.
constexpr const char* kPickSound = "sounds/birthday_candle pick up.mp3";

eng::AudioEngine& audio() {
    return eng::AudioEngine::getInstance();
}

}  // namespace

std::shared_ptr<eng::Scene> CakeBaseMakingScene::scene() {
    return eng::Scene::withLayer<CakeBaseMakingScene>("CakeBaseMakingScene");
}

// Builds from the back to the front: banner and background, bowl, sieve, then the frame's own
// controls. The bowl is built before redirectPour changes how its flour behaves. The redirect's
// functions read the sieve's members when they are called, so they see its current position and
// state.
bool CakeBaseMakingScene::init() {
    if (!eng::Layer::init()) return false;
    AnalyticsManager::getinstance()->SendAnalyticsInfo("CakeMakingActivity_Start");

    frame_.addBanner(*this);
    frame_.addBackground(kBackground);
    bowl_.build(*this, frame_, bowlConfig());
    addSieve();
    // Sends the flour into the sieve instead of the bowl. The target is worked out in world
    // coordinates at each call because the sieve moves, and pouring is refused until the sieve has
    // finished sliding in.
    bowl_.redirectPour(
        kFlour,
        {.target = [this] { return sieve_->convertToWorldSpace(flourInSieve_->getPosition()); },
         .canPour = [this] { return sieveInPlace_; },
         .effect =
             [this] {
                 // The flour starts with a vertical scale of 0, so this makes it rise in the sieve
                 // for 1.5 seconds. The bag's ghost has shown where to pour and is no longer
                 // needed.
                 flourInSieve_->runAction(act::scaleTo(kSieveFillSeconds, 1.f, 1.f));
                 flourBagGhost_->setVisible(false);
             }});
    frame_.build(frameConfig());
    return true;
}

MixingBowl::Config CakeBaseMakingScene::bowlConfig() {
    const float restY = kSpoonRestHeight * eng::Director::getInstance().getWinSize().height;
    MixingBowl::Config config{
        .bowl = kBowl,
        .pourTarget = kPourTarget,
        .mixingArea = kMixingArea,
        .contents = kBowlContents,
        .layers = kBowlLayers,
        .mixingList = kMixingList,
        .ingredients = kIngredients,
        .egg = kEggParts,
        .stirrer = {.picture = "doughmakingscene/dough making_cooking spoon.png",
                    .tip = kSpoonTip,
                    .start = {.widths = -1.f, .y = restY},  // off screen to the left
                    .rest = {.widths = 1.f, .y = restY},
                    .pickSound = kPickSound,
                    .loopSound = "sounds/Big_Spoon_Stir_Sound.mp3"},
    };
    // Called with the index of the ingredient whose pour has ended. The handlers return nothing,
    // so each return just leaves the function.
    config.poured = [this](int i) {
        switch (i) {
            case kFlour:
                return FlourBagMoveCompleted();
            case kOil:
                return CookingoilBottleMoveCompleted();
            case kMilk:
                return MilkBoxMoveCompleted();
            case kSugar:
                return SugarBagMoveCompleted();
        }
        // The egg is cracked, not poured: its shell's exit is eggDone.
    };
    config.eggDone = [this] { EggMoveCompleted(); };
    // The stirring ends in two stages: mixingCompleted reports the finished batter, and completed
    // then triggers the celebration that reveals the next button.
    config.mixingCompleted = [this] { DoughMixingCompleted(); };
    // Star burst, completion sound, and the next button shown with its pulse.
    config.completed = [this] { frame_.celebrateCompletion(); };
    return config;
}

ActivitySceneFrameConfig CakeBaseMakingScene::frameConfig() const {
    ActivitySceneFrameConfig config;
    config.nextScene = findScene("CakeBaseCookingScene");
    config.nextChange = SceneChange::immediate();
    // The button stays out of sight during the work; celebrateCompletion brings it up at the end.
    config.nextButtonMode = ActivitySceneFrameConfig::NextButtonMode::HiddenNoPulse;
    config.buttonsZ = 0;
    config.progressBar = ActivitySceneFrameConfig::ProgressBar::Hidden;
    // Straight below the bowl's position by 150 units, and one z level above the bowl so that the
    // bowl does not cover it.
    config.starBurstPosition = {347.40854f, 271.81903f};
    config.starBurstZ = 2;
    return config;
}

// Builds the sieve off screen with its parts as children, so that flour, back, ghost and spray
// travel with it when it slides or is shaken.
void CakeBaseMakingScene::addSieve() {
    sieve_ = addSceneElement(*this, kSieve);
    // The tag is the held flag: pickSieve sets it to 1 and releaseSieve back to 0, and the touch
    // handlers look at it before shaking or releasing.
    sieve_->setTag(0);
    flourInSieve_ = addSceneElement(*sieve_, kFlourInSieve);
    flourInSieve_->setAnchorPoint({0.5f, 0.3f});
    // An empty sieve. This scale is the record of how much flour is left: 1 is full, 0 is empty.
    flourInSieve_->setScaleY(0.f);
    const eng::Size size = sieve_->getContentSize();
    addSceneElement(*sieve_, {.picture = kSieveBackPicture,
                              .position = {size.width / 2.f, size.height / 2.f},
                              .z = kSieveBackZ});
    flourBagGhost_ = addSceneElement(*sieve_, kFlourBagGhost);
    flourBagGhost_->setOpacity(125);
    sieveSpray_ = eng::ParticleSystem::create(kSprayParticle);
    sieveSpray_->setPosition(kSieveSprayPosition);
    // Emits until stopSystem is called, since a player may shake for any length of time.
    sieveSpray_->setDuration(eng::ParticleSystem::kDurationInfinite);
    // Spreads the grains up to 130 units to each side, across the width of the sieve, and not in
    // height.
    sieveSpray_->setPosVar({130.f, 0.f});
    // Nothing may fall yet; pickSieve starts the spray when a filled sieve is taken up.
    sieveSpray_->stopSystem();
    sieve_->addChild(sieveSpray_, kSieveSprayZ);
}

// --- touches ----------------------------------------------------------------------

void CakeBaseMakingScene::onTouchBegan(const eng::Touch& touch) {
    // Every handler is offered the touch and decides for itself whether it applies, so the order
    // of steps is kept by their own conditions and not here.
    const Vec2 p = touch.getLocation();
    if (const auto picked = bowl_.pickIngredient(p); picked && *picked == kFlour) CallSieve();
    bowl_.crackEgg(p);
    pickSieve(p);
    bowl_.pickStirrer(p);
    frame_.touchBegan(p);
}

void CakeBaseMakingScene::onTouchMoved(const eng::Touch& touch) {
    bowl_.carryTools(touch.getLocation());
    // Without the tag check, any drag across the screen would move the sieve and sift flour.
    if (sieve_->getTag() == 1) ShakeSieve(touch.getLocation());
    bowl_.stir(touch);
}

void CakeBaseMakingScene::onTouchEnded(const eng::Touch& touch) {
    frame_.touchEnded(touch.getLocation());
    bowl_.dropTools();
    // Only a held sieve is released: releaseSieve silences all effects and may send the sieve
    // away, which must not follow from an unrelated touch.
    if (sieve_->getTag() == 1) releaseSieve();
    bowl_.releaseStirrer();
}

void CakeBaseMakingScene::onKeyBack() {
    frame_.keyBack();
}

// --- the sieve --------------------------------------------------------------------

void CakeBaseMakingScene::CallSieve() {
    // The sieve is fetched once. If the flour is dropped and picked up again, a second slide must
    // not start, nor may the sieve come back after it has been emptied.
    if (!firstFlourPick_) return;
    firstFlourPick_ = false;
    // The flag that permits pouring is set at the end of the slide, so flour cannot be poured at a
    // sieve that is still moving.
    sieve_->runAction(act::seq(act::moveTo(kSieveSeconds, kSieveOverBowl),
                               act::callFunc([this] { CanDropFlour(); })));
    PlayToolSound();
}

void CakeBaseMakingScene::CanDropFlour() {
    sieveInPlace_ = true;
}

bool CakeBaseMakingScene::pickSieve(Vec2 p) {
    // Before the flour has been poured in there is nothing to shake, so the touch is ignored.
    if (!sieveFilled_ || !sieve_->boundingBox().containsPoint(p)) return false;
    sieve_->setTag(1);
    sieveSpray_->resetSystem();
    audio().playEffect(kPickSound);
    // Looped for as long as the sieve is held; releaseSieve ends it.
    audio().playEffect(kGrainSound, true);
    return true;
}

// Handles one move event of a held sieve, whatever its length: moves the sieve and passes 1/400 of
// a full load into the bowl.
void CakeBaseMakingScene::ShakeSieve(Vec2 p) {
    // Only x follows the finger, and only within the sway: a touch at x 500 leaves the sieve at
    // 351.
    sieve_->setPositionX(std::clamp(p.x, kSieveMinX, kSieveMaxX));
    // An empty sieve can still be moved until it is let go, but has nothing more to give.
    if (flourInSieve_->getScaleY() <= 0.f) return;
    float s = float(double(flourInSieve_->getScaleY()) - kFlourPerShake);
    // Rounding leaves a trace of flour after the 400th shake; that one empties it.
    if (s < kFlourPerShake / 2) s = 0.f;
    // The exact 0 matters: it lets the bowl's flour reach scale 1 below, which is how releaseSieve
    // knows that the sieve is empty.
    flourInSieve_->setScaleY(s);
    eng::Sprite& flour = bowl_.layer(kFlourInBowl);
    // The sifted share brings the bowl's flour from half to full opacity.
    const float sifted = (1.f - s) * 127.f;
    // A full sieve gives 127, a half-empty one int(190.5) = 190 and an empty one 254. The clamp
    // keeps the value within a byte before the cast.
    flour.setOpacity(uint8_t(std::clamp(int(sifted + 127.f), 0, 255)));
    // Grows from 0.5 to 1 as the sieve empties: with half the flour left it is 0.75. Any remaining
    // flour keeps it below 1.
    if (flour.getScale() < 1.f) flour.setScale((1.f - s) * 0.5f + 0.5f);
}

void CakeBaseMakingScene::releaseSieve() {
    sieve_->setTag(0);
    sieveSpray_->stopSystem();
    // Ends the looped grain sound. It comes before PlayToolSound, which would otherwise be cut off
    // too.
    audio().stopAllEffects();
    if (bowl_.layer(kFlourInBowl).getScale() < 1.f) return;  // not empty yet: shake on
    // Cleared before the slide starts, so the departing sieve cannot be picked up again.
    sieveFilled_ = false;
    PlayToolSound();
    // Oil becomes available only when the sieve has left, so the two never compete for the space
    // over the bowl.
    sieve_->runAction(act::seq(act::moveTo(kSieveSeconds, kSieveAway),
                               act::callFunc([this] { FlourSieveCompleted(); })));
}

// --- the steps ----------------------------------------------------------------------

void CakeBaseMakingScene::FlourBagMoveCompleted() {
    // Unlike the other pours, this one opens no step: the flour is only in the sieve and must be
    // shaken out first.
    bowl_.finishPour(kFlour);
    sieveFilled_ = true;
}

void CakeBaseMakingScene::FlourSieveCompleted() {
    // Step numbers are shelf indices plus one: oil has index 1, so it is step 2, and sugar with
    // index 4 is step 5.
    bowl_.openStep(2);
}

void CakeBaseMakingScene::CookingoilBottleMoveCompleted() {
    bowl_.finishPour(kOil);
    bowl_.openStep(3);
}

void CakeBaseMakingScene::EggMoveCompleted() {
    // No finishPour here, since the egg is cracked by touch and its pieces are handled by the
    // bowl.
    bowl_.openStep(4);
}

void CakeBaseMakingScene::MilkBoxMoveCompleted() {
    bowl_.finishPour(kMilk);
    bowl_.openStep(5);
}

void CakeBaseMakingScene::SugarBagMoveCompleted() {
    bowl_.finishPour(kSugar);
    // For the spoon: no icon is left to pick.
    bowl_.enableTools();
    // The wait runs as an action on the layer itself, so the spoon's turn comes one second after
    // the sugar is done.
    runAction(act::seq(act::delay(kMixingDelay), act::callFunc([this] { StartMixingDough(); })));
}

void CakeBaseMakingScene::StartMixingDough() {
    bowl_.startMixing();
}

void CakeBaseMakingScene::StopMixingDough() {
    bowl_.stopMixing();
}

void CakeBaseMakingScene::DoughMixingCompleted() {
    // Mixing done, tools put away: the spoon's release completes the scene.
    bowl_.finishMixing();
}

void CakeBaseMakingScene::PlayToolSound() {
    audio().playEffect(ActivitySceneFrame::kDialogueSound);
}
