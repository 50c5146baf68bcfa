/*
 * Sets up the dough-making step as data for a shared MixingBowl, plus a short chain of callbacks
 * that moves it along. init() gives the tables at the top to bowl_ through bowlConfig(), and
 * touches are passed on to the bowl and to frame_. When an ingredient is done, the bowl calls back
 * into the scene, which opens the next step, in the order flour, water, egg, sugar. After the
 * sugar a delayed action starts the mixing, and the bowl's completed hook leads to the frame's
 * celebration.
 */
#include "donut/DonutDoughMakingScene.h"

#include "app/SceneElement.h"
#include "app/SceneRegistry.h"
#include "bridge/AnalyticsManager.h"
#include "engine/Action.h"
#include "engine/Sprite.h"

using eng::Vec2;
using Ingredient = MixingBowl::Ingredient;
namespace act = eng::act;

namespace {

constexpr const char* kBackground = "doughmakingscene/bg.jpg";
constexpr const char* kMixerSheet = "donutdoughmakingscene/handmixersheet.plist";

// --- the bowl -------------------------------------------------------------------

constexpr SceneElement kBowl{.picture = "doughmakingscene/dough making_bowl.png",
                             .position = {347.40854f, 421.81903f},
                             .z = 1};
// In the bowl's space.
constexpr SceneElement kPourTarget{
    .position = {233.71097f, 264.99857f}, .z = 1, .markerSize = {100.f, 100.f}};
// Sits at the pour target's position but is three times as wide and high, 300 against 100, so
// stirring has more room than pouring.
constexpr SceneElement kMixingArea{
    .position = {233.71097f, 264.99857f}, .z = 1, .markerSize = {300.f, 300.f}};
constexpr SceneElement kBowlContents{.picture = "doughmakingscene/dough making_bowl_water.png",
                                     .position = {237.10489f, 265.20892f},
                                     .z = 0};

// Indices into kBowlLayers, so both must keep the same order. They are not the ingredient indices:
// kFlour is 0 while kFlourLayer is 1, and the dough layer belongs to no ingredient.
enum : int { kWaterLayer, kFlourLayer, kYolkLayer, kSugarLayer, kDoughLayer };

// What the bowl holds, in the contents' space.
constexpr MixingBowl::BowlLayer kBowlLayers[] = {
    {"doughmakingscene/dough making_bowl_water.png", std::nullopt, 0, 0.f},
    {"doughmakingscene/dough making_bowl_flour.png", Vec2{194.92163f, 201.f}, 1, 1.f},
    {"donutdoughmakingscene/tools/egg yolk_1.png", Vec2{123.77835f, 207.60762f}, 1, 1.f, true},
    {"doughmakingscene/dough making_bowl_sugar.png", Vec2{248.7103f, 164.64133f}, 1, 1.f},
    {"doughmakingscene/dough making_bowl_Dough Completed.png", std::nullopt, 0, 1.f},
};

// The mixing, in the order it is paused: the ingredients fade out, the dough in.
constexpr int kMixingList[] = {kWaterLayer, kFlourLayer, kSugarLayer, kYolkLayer, kDoughLayer};

// --- the shelf and the tools ---------------------------------------------------

constexpr const char* kWaterParticle = "doughmakingscene/particles/waterparticle.plist";
// Used for the flour, the sugar and the mixer's spray, which differ in their look: the flour sets
// a duration of 5, the sugar 15.
constexpr const char* kSprayParticle = "doughmakingscene/particles/saltparticle.plist";
constexpr Vec2 kHighPour{422.44135f, 545.21045f};
// The one motion point lies 105 units straight above kHighPour, so a change of x has to be made in
// both.
constexpr Vec2 kHighPourMotion[] = {{422.44135f, 650.21045f}};
constexpr Vec2 kSugarPour{472.44135f, 490.21045f};
constexpr Vec2 kSugarPourMotion[] = {{472.44135f, 550.21045f}};
constexpr const char* kGrainSound = "sounds/grain_flour_pouring sound.mp3";

// Entries stand in the order of kFlour, kWater, kEgg, kSugar, since the poured hook gets the index
// back. A forgotten entry would still compile and leave a blank ingredient at the end. The egg has
// no stream, pour position or bowl layer; what it needs is in kEggParts.
constexpr Ingredient kIngredients[DonutDoughMakingScene::kIngredientCount] = {
    {.icon = "doughmakingscene/tools/dough making_flour small.png",
     .tool = "doughmakingscene/dough making_flour big.png",
     .shelfPosition = {114.f, 854.975f},
     .stream = {kSprayParticle, {8.083008f, 149.4711f}, 0, {.duration = 5.f}},
     .pourPosition = kHighPour,
     .pourMotion = kHighPourMotion,
     .pourSound = kGrainSound,
     .bowlLayer = kFlourLayer},
    {.icon = "doughmakingscene/tools/dough making_jug small.png",
     .tool = "doughmakingscene/dough making_jug big.png",
     .shelfPosition = {265.9193f, 848.3135f},
     .stream = {kWaterParticle, {4.082672f, 139.94736f}, 1, {.scale = 0.7f}},
     .pourPosition = kHighPour,
     .pourMotion = kHighPourMotion,
     .pourSound = "sounds/pouring_sound.mp3",
     .bowlLayer = kWaterLayer},
    {.icon = "donutdoughmakingscene/tools/egg_small_panel.png",
     .tool = "donutdoughmakingscene/tools/egg_full.png",
     .shelfPosition = {395.77835f, 826.1992f},
     .kind = Ingredient::Kind::Egg},
    {.icon = "doughmakingscene/tools/dough making_sugar small.png",
     .tool = "doughmakingscene/dough making_sugar big.png",
     .shelfPosition = {538.7335f, 849.1036f},
     .stream = {kSprayParticle, {4.963989f, 121.36447f}, 1, {.duration = 15.f}},
     .pourPosition = kSugarPour,
     .pourMotion = kSugarPourMotion,
     .pourSound = kGrainSound,
     .bowlLayer = kSugarLayer},
};

constexpr Vec2 kEggGhost{235.77835f, 637.7485f};
constexpr MixingBowl::Egg kEggParts{
    .ghost = {.picture = "donutdoughmakingscene/tools/egg_ghost.png",
              .position = kEggGhost,
              .z = 1,
              .visible = false},
    .fallingYolk = {.picture = "donutdoughmakingscene/tools/egg yolk_2.png",
                    .position = {235.77835f, 587.7485f},
                    .z = 1,
                    .visible = false},
    .broken = {.picture = "donutdoughmakingscene/tools/egg_broken.png",
               .position = kEggGhost,
               .z = 1,
               .visible = false},
    .yolkLayer = kYolkLayer,
};

constexpr float kMixingDelay = 1.f;

// --- the hand mixer ---------------------------------------------------------------

constexpr float kMixerY = 720.f;
constexpr SceneElement kMixerTip{
    .position = {58.036377f, 26.44725f}, .z = 1, .markerSize = {50.f, 50.f}};

}  // namespace

std::shared_ptr<eng::Scene> DonutDoughMakingScene::scene() {
    return eng::Scene::withLayer<DonutDoughMakingScene>("DonutDoughMakingScene");
}

bool DonutDoughMakingScene::init() {
    if (!eng::Layer::init()) return false;
    AnalyticsManager::getinstance()->SendAnalyticsInfo("DonutMakingActivity_Start");
    // The stirrer is given by frame name, "Hand Mixer0001.png", and not by picture path, so its
    // sheet has to be in the frame cache before the bowl is built.
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kMixerSheet);

    frame_.addBanner(*this);
    frame_.addBackground(kBackground);
    bowl_.build(*this, frame_, bowlConfig());
    frame_.build(frameConfig());
    return true;
}

// Ties the tables to the bowl and sets the four hooks by which it reports back. The hooks capture
// this, which fits because bowl_ is a member of the scene.
MixingBowl::Config DonutDoughMakingScene::bowlConfig() {
    // Steps count from 1 and ingredients from 0, so lastWiggleStep is kEgg + 1 = 3 and the sugar
    // is step 4. The two whirr frames last 1/24 s each, a cycle of about 0.08 s.
    MixingBowl::Config config{
        .bowl = kBowl,
        .pourTarget = kPourTarget,
        .mixingArea = kMixingArea,
        .contents = kBowlContents,
        .layers = kBowlLayers,
        .mixingList = kMixingList,
        .ingredients = kIngredients,
        .egg = kEggParts,
        .stirrer = {.spriteFrame = "Hand Mixer0001.png",
                    .tip = kMixerTip,
                    .start = {.widths = -0.5f, .y = kMixerY},  // off screen to the left
                    .rest = {.x = 220.f, .y = kMixerY},
                    // Whenever it is there, the mixer can be taken.
                    .needsToolsEnabled = false,
                    .loopSound = "sounds/juicer.mp3",
                    .whirrFrames = "Hand Mixer000%d.png",
                    .whirrFrameCount = 2,
                    .whirrFrameSeconds = 1.f / 24.f,
                    .spray = MixingBowl::Stream{.description = kSprayParticle,
                                                .position = {56.f, -5.f},
                                                .look = {.scaleY = -1.f,
                                                         .duration = -1.f,
                                                         .startSize = 5.f,
                                                         .endSize = 8.f}},
                    .completesAfterLeaving = true},
        // The egg's step is the last with a wiggle: once the sugar is due the
        // shelf stays still.
        .lastWiggleStep = kEgg + 1,
    };
    // The egg is cracked, not poured: its shell leaving ends its step.
    config.poured = [this](int i) {
        // kEgg has no case, so index 2 would do nothing here; the egg moves the scene on through
        // eggDone instead.
        switch (i) {
            case kFlour:
                return FlourBagMoveCompleted();
            case kWater:
                return WaterjugMoveCompleted();
            case kSugar:
                return SugarBagMoveCompleted();
        }
    };
    config.eggDone = [this] { EggMoveCompleted(); };
    // Two separate ends: mixingCompleted puts the tools away, while the stars wait for completed.
    config.mixingCompleted = [this] { DoughMixingCompleted(); };
    config.completed = [this] { ShowstarsParticle(); };
    return config;
}

ActivitySceneFrameConfig DonutDoughMakingScene::frameConfig() const {
    using Config = ActivitySceneFrameConfig;
    Config config;
    // Looked up by name, so this file needs no include of the next scene; the string has to match
    // the name in the registry.
    config.nextScene = findScene("DonutDoughRollingScene");
    config.nextButtonMode = Config::NextButtonMode::HiddenUntilCompletion;
    config.buttonsZ = 0;
    // Shown while the mixer is held; it follows the dough.
    config.progressBar = Config::ProgressBar::Hidden;
    config.starBurstZ = 2;
    return config;
}

// --- touches ----------------------------------------------------------------------

void DonutDoughMakingScene::onTouchBegan(const eng::Touch& touch) {
    // The four calls below run for any touch, with no early return, so each must decide for itself
    // whether the point concerns it.
    const Vec2 p = touch.getLocation();
    bowl_.pickIngredient(p);
    frame_.touchBegan(p);
    bowl_.crackEgg(p);
    bowl_.pickStirrer(p);
}

void DonutDoughMakingScene::onTouchMoved(const eng::Touch& touch) {
    bowl_.carryTools(touch.getLocation());
    bowl_.stir(touch);
}

void DonutDoughMakingScene::onTouchEnded(const eng::Touch& touch) {
    frame_.touchEnded(touch.getLocation());
    // The scene does not track which tool is held, so both calls also run after a touch that
    // picked up nothing and have to cope with that.
    bowl_.dropTools();
    bowl_.releaseStirrer();
}

void DonutDoughMakingScene::onKeyBack() {
    frame_.keyBack();
}

// --- the steps ----------------------------------------------------------------------

void DonutDoughMakingScene::FlourBagMoveCompleted() {
    bowl_.finishPour(kFlour);
    bowl_.openStep(kWater + 1);
}

void DonutDoughMakingScene::WaterjugMoveCompleted() {
    bowl_.finishPour(kWater);
    bowl_.openStep(kEgg + 1);
}

void DonutDoughMakingScene::EggMoveCompleted() {
    // The egg is not poured, so there is no finishPour() here, just the move to step 4.
    bowl_.openStep(kSugar + 1);
}

void DonutDoughMakingScene::SugarBagMoveCompleted() {
    bowl_.finishPour(kSugar);
    // The step stays at the sugar: nothing on the shelf is left to pick.
    bowl_.enableTools();
    // The wait is an action of this layer and blocks nothing: touches still reach the scene during
    // that second, with the bowl's tools already enabled.
    runAction(act::seq(act::delay(kMixingDelay), act::callFunc([this] { StartMixingDough(); })));
}

void DonutDoughMakingScene::StartMixingDough() {
    bowl_.startMixing();
}

void DonutDoughMakingScene::StopMixingDough() {
    bowl_.stopMixing();
}

void DonutDoughMakingScene::DoughMixingCompleted() {
    // Mixing done; the tools are put away.
    bowl_.finishMixing();
}

void DonutDoughMakingScene::ShowstarsParticle() {
    frame_.celebrateCompletion();
}
