/*
 * Runs the pizza dough activity: five ingredients go from a shelf into a bowl one after another,
 * then a spoon stirs them into finished dough. The constant tables describe pictures, places and
 * pours, and bowlConfig hands them to the bowl together with callbacks into this scene. Touch
 * handlers pass each event to the bowl and the frame. When a pour motion ends, the bowl calls back
 * with the ingredient's index, and the matching step method ends that pour and opens the next
 * step. After the salt a delayed action starts the mixing, and the release of the spoon afterwards
 * triggers the celebration.
 */
#include "pizza/DoughMakingScene.h"

#include "app/SceneElement.h"
#include "app/SceneRegistry.h"
#include "bridge/AnalyticsManager.h"
#include "engine/Action.h"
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
// Shares its centre with the pour target but is three times as wide and high, 300 against 100, so
// stirring has far more room than the drop of an ingredient.
constexpr SceneElement kMixingArea{
    .position = {233.71097f, 264.99857f}, .z = 1, .markerSize = {300.f, 300.f}};
// Only the children of this container show, not its own picture. Layers without a position sit at
// its centre, while the flour, sugar and salt positions are measured in its space.
constexpr SceneElement kBowlContents{.picture = "doughmakingscene/dough making_bowl_water.png",
                                     .position = {237.10489f, 265.20892f},
                                     .z = 0};

// One index serves both the ingredient table and the bowl layer table, so the order here must
// match both. An icon's tag is its index plus one: kFlour is 1, so flour is picked at step 2.
// kFinishedDough is a layer only and has no shelf entry.
enum : int { kWater, kFlour, kOil, kSugar, kSalt, kFinishedDough };

// What the bowl holds, in the order of the ingredients, then the finished dough.
constexpr MixingBowl::BowlLayer kBowlLayers[] = {
    {"doughmakingscene/dough making_bowl_water.png", std::nullopt, 0, 0.f},
    {"doughmakingscene/dough making_bowl_flour.png", Vec2{194.92163f, 201.f}, 1, 1.f},
    {"doughmakingscene/dough making_bowl_oil.png", std::nullopt, 1, 1.f},
    {"doughmakingscene/dough making_bowl_sugar.png", Vec2{248.7103f, 164.64133f}, 1, 1.f},
    {"doughmakingscene/dough making_bowl_salt.png", Vec2{111.959595f, 260.82654f}, 1, 1.f},
    {"doughmakingscene/dough making_bowl_Dough Completed.png", std::nullopt, 0, 1.f},
};

// The stirring animations, in the order they are paused: water, oil, flour,
// sugar, salt, and the finished dough that fades in.
constexpr int kMixingList[] = {kWater, kOil, kFlour, kSugar, kSalt, kFinishedDough};

// --- the shelf and the tools ---------------------------------------------------

constexpr const char* kWaterParticle = "doughmakingscene/particles/waterparticle.plist";
constexpr const char* kSprayParticle = "doughmakingscene/particles/saltparticle.plist";
// Up and to the left of the finger, since y grows upwards. Oil, sugar, salt and the spoon use it;
// water and flour are carried without an offset.
constexpr Vec2 kFingerClear{-60.f, 60.f};
constexpr Vec2 kHighPour{422.44135f, 545.21045f};
// One step straight up from the pour position, 545.21 to 650.21, so the tool rises 105 points
// while it pours, over the default step of 1.5 seconds.
constexpr Vec2 kHighPourMotion[] = {{422.44135f, 650.21045f}};
constexpr Vec2 kSugarPour{472.44135f, 490.21045f};
constexpr Vec2 kSugarPourMotion[] = {{472.44135f, 550.21045f}};
constexpr Vec2 kSaltShakeDown{337.f, 570.f};
constexpr Vec2 kSaltShakeUp{397.f, 630.f};
// The pour starts at the lower point, so the first step goes up and the last one ends where the
// shaking began. Six steps of 0.25 seconds take 1.5 seconds, as long as the single step of the
// other ingredients, and the blinking stream shows in three of them.
constexpr Vec2 kSaltShakes[] = {kSaltShakeUp,   kSaltShakeDown, kSaltShakeUp,
                                kSaltShakeDown, kSaltShakeUp,   kSaltShakeDown};

// The bowl's configuration holds spans over these tables, not copies, so they need static storage
// that outlives the scene. An entry missing here would still compile and leave an ingredient with
// null pictures.
constexpr Ingredient kIngredients[DoughMakingScene::kIngredientCount] = {
    {.icon = "doughmakingscene/tools/dough making_jug small.png",
     .tool = "doughmakingscene/dough making_jug big.png",
     .shelfPosition = {83.99223f, 848.2144f},
     .stream = {kWaterParticle, {4.082672f, 139.94736f}, 1, {.scale = 0.7f}},
     .pourPosition = kHighPour,
     .pourMotion = kHighPourMotion,
     .pourSound = "sounds/pouring_sound.mp3",
     .bowlLayer = kWater},
    {.icon = "doughmakingscene/tools/dough making_flour small.png",
     .tool = "doughmakingscene/dough making_flour big.png",
     .shelfPosition = {217.91931f, 855.9191f},
     .stream = {kSprayParticle, {8.083008f, 149.4711f}, 0, {.duration = 5.f}},
     .pourPosition = kHighPour,
     .pourMotion = kHighPourMotion,
     .pourSound = "sounds/grain_flour_pouring sound.mp3",
     .bowlLayer = kFlour},
    {.icon = "doughmakingscene/tools/dough making_cooking out small.png",
     .tool = "doughmakingscene/dough making_cooking oil big.png",
     .shelfPosition = {338.77835f, 859.1569f},
     .carryOffset = kFingerClear,
     .stream = {kWaterParticle,
                {3.109924f, 151.f},
                1,
                {.scale = 0.7f, .colour = eng::Color4F{1.f, 1.f, 0.2f, 1.f}}},
     .pourPosition = kHighPour,
     .pourMotion = kHighPourMotion,
     .pourSound = "sounds/pouring_sound.mp3",
     .bowlLayer = kOil},
    {.icon = "doughmakingscene/tools/dough making_sugar small.png",
     .tool = "doughmakingscene/dough making_sugar big.png",
     .shelfPosition = {458.73352f, 850.79376f},
     .carryOffset = kFingerClear,
     .stream = {kSprayParticle, {4.963989f, 121.36447f}, 1, {.duration = 15.f}},
     .pourPosition = kSugarPour,
     .pourMotion = kSugarPourMotion,
     .pourSound = "sounds/grain_flour_pouring sound.mp3",
     .bowlLayer = kSugar},
    {.icon = "doughmakingscene/tools/dough making_salt small.png",
     .tool = "doughmakingscene/dough making_salt big.png",
     .shelfPosition = {575.5926f, 841.5469f},
     .tilt = 133.f,
     .carryOffset = kFingerClear,
     .stream = {kSprayParticle,
                {29.72461f, 35.13527f},
                1,
                {.duration = 15.f,
                 .texture = "doughmakingscene/particles/saltparticletexture2.png",
                 .angle = -133.f}},
     .pourPosition = kSaltShakeDown,
     .pourMotion = kSaltShakes,
     .pourStepSeconds = 0.25f,
     .streamBlinks = true,
     .pourSound = "sounds/salt shaker_sound.mp3",
     .bowlLayer = kSalt},
};

constexpr float kMixingDelay = 1.f;

// --- the spoon --------------------------------------------------------------------

constexpr float kSpoonRestHeight = 0.75f;  // of the screen
constexpr SceneElement kSpoonTip{
    .position = {37.036377f, 239.40501f}, .z = 1, .markerSize = {50.f, 50.f}};

}  // namespace

std::shared_ptr<eng::Scene> DoughMakingScene::scene() {
    return eng::Scene::withLayer<DoughMakingScene>("DoughMakingScene");
}

bool DoughMakingScene::init() {
    if (!eng::Layer::init()) return false;
    AnalyticsManager::getinstance()->SendAnalyticsInfo("PizzaMakingActivity_Start");

    frame_.addBanner(*this);
    frame_.addBackground(kBackground);
    // The bowl receives the frame before the frame itself is built, which it allows. The order of
    // these calls is also the order in which the parts are added.
    bowl_.build(*this, frame_, bowlConfig());
    frame_.build(frameConfig());
    return true;
}

MixingBowl::Config DoughMakingScene::bowlConfig() {
    // Worked out at run time because it depends on the window: a height of 1000 gives 750. The
    // same height serves start and rest, so the spoon slides in level, from minus one to plus one
    // of its own widths.
    const float restY = kSpoonRestHeight * eng::Director::getInstance().getWinSize().height;
    MixingBowl::Config config{
        .bowl = kBowl,
        .pourTarget = kPourTarget,
        .mixingArea = kMixingArea,
        .contents = kBowlContents,
        .layers = kBowlLayers,
        .mixingList = kMixingList,
        .ingredients = kIngredients,
        .stirrer = {.picture = "doughmakingscene/dough making_cooking spoon.png",
                    .tip = kSpoonTip,
                    .start = {.widths = -1.f, .y = restY},  // off screen to the left
                    .rest = {.widths = 1.f, .y = restY},
                    .carryOffset = kFingerClear,
                    .pickSound = "sounds/birthday_candle pick up.mp3",
                    .loopSound = "sounds/Big_Spoon_Stir_Sound.mp3"},
    };
    // Runs at the end of a pour motion. The captured pointer stays valid because the bowl that
    // keeps the callback is a member of this scene.
    config.poured = [this](int i) {
        switch (i) {
            case kWater:
                return WaterjugMoveCompleted();
            case kFlour:
                return FlourBagMoveCompleted();
            case kOil:
                return CookingoilBottleMoveCompleted();
            case kSugar:
                return SugarBagMoveCompleted();
            case kSalt:
                return SaltBottleMoveCompleted();
        }
    };
    // Setting this replaces the bowl's own call to finishMixing, so the handler has to make that
    // call itself, or releasing the spoon would never complete the scene.
    config.mixingCompleted = [this] { DoughMixingCompleted(); };
    // Star burst, completion sound, and the next button shown with its pulse.
    config.completed = [this] { frame_.celebrateCompletion(); };
    return config;
}

ActivitySceneFrameConfig DoughMakingScene::frameConfig() const {
    ActivitySceneFrameConfig config;
    config.nextScene = findScene("DoughRollingScene");
    config.nextChange = SceneChange::immediate();
    // The button starts hidden; celebrateCompletion brings it in once the dough is done.
    config.nextButtonMode = ActivitySceneFrameConfig::NextButtonMode::HiddenNoPulse;
    config.buttonsZ = 0;
    config.progressBar = ActivitySceneFrameConfig::ProgressBar::Hidden;
    config.starBurstZ = 2;
    return config;
}

// --- touches ----------------------------------------------------------------------

void DoughMakingScene::onTouchBegan(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    // All three calls see every touch, and the results of the picks are ignored. No egg is on this
    // shelf, so there is no crackEgg call.
    bowl_.pickIngredient(p);
    bowl_.pickStirrer(p);
    frame_.touchBegan(p);
}

void DoughMakingScene::onTouchMoved(const eng::Touch& touch) {
    bowl_.carryTools(touch.getLocation());
    // Takes the whole touch because stirring depends on the size of the move: more than 7 points
    // in x or y counts, so (3, 8) mixes and (5, 5) does not.
    bowl_.stir(touch);
}

void DoughMakingScene::onTouchEnded(const eng::Touch& touch) {
    frame_.touchEnded(touch.getLocation());
    bowl_.dropTools();
    bowl_.releaseStirrer();
}

void DoughMakingScene::onKeyBack() {
    frame_.keyBack();
}

// --- the steps ----------------------------------------------------------------------

void DoughMakingScene::WaterjugMoveCompleted() {
    bowl_.finishPour(kWater);
    bowl_.openStep(2);
}

void DoughMakingScene::FlourBagMoveCompleted() {
    bowl_.finishPour(kFlour);
    bowl_.openStep(3);
}

void DoughMakingScene::CookingoilBottleMoveCompleted() {
    bowl_.finishPour(kOil);
    bowl_.openStep(4);
}

void DoughMakingScene::SugarBagMoveCompleted() {
    bowl_.finishPour(kSugar);
    bowl_.openStep(5);
}

void DoughMakingScene::SaltBottleMoveCompleted() {
    bowl_.finishPour(kSalt);
    // No icon is left to pick; the spoon is due.
    bowl_.openStep(kMixingStep);
    // The wait outlasts the 0.25 second fade of the salt tool. Starting the mixing pauses the
    // scene's running actions, so a fade still under way would be held with them.
    runAction(act::seq(act::delay(kMixingDelay), act::callFunc([this] { StartMixingDough(); })));
}

void DoughMakingScene::StartMixingDough() {
    bowl_.startMixing();
}

void DoughMakingScene::StopMixingDough() {
    bowl_.stopMixing();
}

void DoughMakingScene::DoughMixingCompleted() {
    // Reached only after enough brisk stirring, since the mixing animations stand still otherwise.
    // The celebration waits until the spoon is let go.
    bowl_.finishMixing();
}
