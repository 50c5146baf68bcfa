/*
 * Lets the player lay sauce and cheese on the shared pizza. One spoon is shown by two sprites, one
 * standing in the sauce pot and one following the finger, and taking or releasing it swaps which
 * is visible. The held sprite's tag is the state that the move and end handlers go by. Whether
 * taps drop cheese is kept on the pizza itself, so the pot and the spoon both write that flag and
 * the pizza is handed each new touch.
 */
#include "pizza/PizzaSauceScene.h"

#include "app/SceneElement.h"
#include "app/SceneRegistry.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "pizza/Pizza.h"

using eng::Vec2;
namespace act = eng::act;

namespace {

constexpr const char* kBackground = "doughmakingscene/pizzadoughrolling/bg.jpg";
constexpr int kPizzaZ = 1;

constexpr SceneElement kCheesePot{.picture = "doughmakingscene/pizzasauce/cheese pot.png",
                                  .position = {533.f, 776.6198f},
                                  .z = 2};
constexpr SceneElement kSaucePot{.picture = "doughmakingscene/pizzasauce/tomato sauce_pot.png",
                                 .position = {118.f, 763.94366f},
                                 .z = 2};
// In the sauce pot's own space, turned by kSpoonInPotRotation.
constexpr SceneElement kSpoonInPot{.picture = "doughmakingscene/pizzasauce/tomato sauce_spoon.png",
                                   .position = {86.f, 114.929565f},
                                   .z = 1,
                                   .scale = 0.8f};
constexpr float kSpoonInPotRotation = -19.f;
// Placed at (width / 2, 0.75 x height) when created.
constexpr SceneElement kHeldSpoon{.picture = "doughmakingscene/pizzasauce/tomato sauce_spoon.png",
                                  .z = 2,
                                  .tag = 0,
                                  .visible = false};
constexpr float kHeldSpoonHeight = 0.75f;  // of the screen

constexpr eng::Color3B kWhite{255, 255, 255};
// 166 of 255 is about 65 percent of full brightness.
constexpr eng::Color3B kGrey{166, 166, 166};

// The spoon's bowl rides up and to the left of the finger, so the finger does
// not hide the sauce it lays.
constexpr Vec2 kSpoonOffset{-60.f, 60.f};
// Equal to the scale of kSpoonInPot, so the spoon keeps its size at the moment the sprites are
// swapped and then grows to 1.
constexpr float kTakenScale = 0.8f;
constexpr float kTakeSeconds = 0.2f;

constexpr const char* kPickSound = "sounds/birthday_candle pick up.mp3";
constexpr const char* kSpreadSound = "sounds/Rolling Pin_on Dough.mp3";

eng::AudioEngine& audio() {
    return eng::AudioEngine::getInstance();
}

}  // namespace

std::shared_ptr<eng::Scene> PizzaSauceScene::scene() {
    return eng::Scene::withLayer<PizzaSauceScene>("PizzaSauceScene");
}

bool PizzaSauceScene::init() {
    if (!eng::Layer::init()) return false;
    frame_.addBanner(*this);
    frame_.addBackground(kBackground);
    // Before frameConfig, which passes pizza_ on to make the frame's dish model; earlier than this
    // the pointer is still null.
    addPizza();
    addPots();
    frame_.build(frameConfig());
    return true;
}

ActivitySceneFrameConfig PizzaSauceScene::frameConfig() {
    using Config = ActivitySceneFrameConfig;
    Config config;
    config.nextScene = findScene("FruitsMiniGame");
    config.nextChange = SceneChange::immediate();
    config.nextButtonMode = Config::NextButtonMode::VisibleFromStart;
    config.buttonsZ = 2;
    config.progressBar = Config::ProgressBar::None;
    // Created and never played: this scene has no goal.
    config.hasStarBurst = true;
    config.starBurstZ = 2;
    config.dishModel = Pizza::frameModel(pizza_);
    // The pizza moves on trimmed to its dough, ready for any background.
    config.beforeNext = [this] {
        if (pizza_) pizza_->CleanPizza();
    };
    return config;
}

void PizzaSauceScene::addPizza() {
    pizza_ = Pizza::getinstance();
    // The layer takes the shared pointer as its child, while pizza_ stays a bare pointer that owns
    // nothing.
    addChild(pizza_->sharedFromThis(), kPizzaZ);
}

void PizzaSauceScene::addPots() {
    const eng::Size screen = eng::Director::getInstance().getWinSize();
    cheesePot_ = addSceneElement(*this, kCheesePot);
    cheesePot_->setColor(kWhite);
    saucePot_ = addSceneElement(*this, kSaucePot);
    saucePot_->setColor(kWhite);
    // A child of the sauce pot, so the pot has to exist first, and the spoon's position and
    // bounding box are in the pot's space.
    spoonInPot_ = addSceneElement(*saucePot_, kSpoonInPot);
    spoonInPot_->setRotation(kSpoonInPotRotation);
    heldSpoon_ = addSceneElement(*this, kHeldSpoon);
    // Only a starting place: TakeSpoon sets the position again before the spoon is shown.
    heldSpoon_->setPosition(screen.width / 2.f, kHeldSpoonHeight * screen.height);
}

// --- touches ----------------------------------------------------------------------

void PizzaSauceScene::onTouchBegan(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    frame_.touchBegan(p);
    // These tests are independent and their order matters. Taking the spoon or tapping the cheese
    // pot changes cheeseMode before PainCheese is called, so the same touch already acts under the
    // new mode: a touch that takes the spoon has cheese switched off by then.
    if (isSpoonInPotHit(p)) TakeSpoon();
    if (cheesePot_->boundingBox().containsPoint(p)) ToggleCheeseMode();
    if (pizza_) pizza_->PainCheese(p);
}

void PizzaSauceScene::onTouchMoved(const eng::Touch& touch) {
    if (isSpoonHeld()) MoveSpoon(touch);
}

void PizzaSauceScene::onTouchEnded(const eng::Touch& touch) {
    // The spoon goes first because ReleaseSpoon stops all effects, which would cut short any sound
    // the frame starts for this touch.
    if (isSpoonHeld()) ReleaseSpoon();
    frame_.touchEnded(touch.getLocation());
}

void PizzaSauceScene::onKeyBack() {
    frame_.keyBack();
}

// --- the spoon and the cheese -------------------------------------------------------

bool PizzaSauceScene::isSpoonInPotHit(Vec2 p) const {
    // The point is converted because the spoon's box is in the pot's space; the cheese pot, a
    // child of the layer, is tested with the point as it is. The visibility test keeps a spoon
    // that is already out from being taken twice.
    return spoonInPot_->isVisible() &&
           spoonInPot_->boundingBox().containsPoint(saucePot_->convertToNodeSpace(p));
}

bool PizzaSauceScene::isSpoonHeld() const {
    // The tag serves as a flag: 1 from TakeSpoon to ReleaseSpoon, 0 otherwise.
    return heldSpoon_->getTag() == 1;
}

void PizzaSauceScene::TakeSpoon() {
    spoonInPot_->setVisible(false);
    // The spoon in the pot is placed in the pot's space and the held one on the layer. Converting
    // lets the held spoon appear where the other vanished, until the first move brings it to the
    // finger.
    heldSpoon_->setPosition(saucePot_->convertToWorldSpace(spoonInPot_->getPosition()));
    heldSpoon_->setVisible(true);
    heldSpoon_->setScale(kTakenScale);
    heldSpoon_->runAction(act::scaleTo(kTakeSeconds, 1.f));
    heldSpoon_->setTag(1);
    // Sauce and cheese exclude each other: taking the spoon ends cheese mode, and only a tap on
    // the cheese pot brings it back.
    if (pizza_) pizza_->cheeseMode = false;
    tintPots(false);
    audio().playEffect(kPickSound);
    audio().playEffect(kSpreadSound, true);
}

void PizzaSauceScene::ToggleCheeseMode() {
    if (pizza_) pizza_->cheeseMode = !pizza_->cheeseMode;
    // Grey whichever way the switch went: the pot was the last one touched.
    tintPots(true);
    audio().playEffect(kPickSound);
}

void PizzaSauceScene::MoveSpoon(const eng::Touch& touch) {
    // A finger at (300, 400) puts the spoon at (240, 460). PaintCanvas is given the touch itself,
    // without this offset.
    heldSpoon_->setPosition(touch.getLocation() + kSpoonOffset);
    if (pizza_) pizza_->PaintCanvas(touch);
}

void PizzaSauceScene::ReleaseSpoon() {
    heldSpoon_->setTag(0);
    spoonInPot_->setVisible(true);
    heldSpoon_->setVisible(false);
    // Ends the spreading sound begun in TakeSpoon, and with it every other effect still playing,
    // such as the pick sound after a quick tap.
    audio().stopAllEffects();
}

void PizzaSauceScene::tintPots(bool cheeseInUse) {
    // Both pots start white; from the first use on, exactly one of them is grey.
    cheesePot_->setColor(cheeseInUse ? kGrey : kWhite);
    saucePot_->setColor(cheeseInUse ? kWhite : kGrey);
}
