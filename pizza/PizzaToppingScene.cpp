/*
 * Lets the player choose one of four toppings and place it on the shared pizza piece by piece. A
 * table ties each pot's picture to the flag on the pizza that it switches, so one loop serves all
 * pots. A touch runs through redo, pot choice and placing in that order, and the choice reaches
 * the placing step only through those flags. The scene keeps no record of the pieces: adding,
 * removing and merging them is left to the pizza.
 */
#include "pizza/PizzaToppingScene.h"

#include "app/SceneElement.h"
#include "app/SceneRegistry.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "pizza/Pizza.h"

using eng::Vec2;

namespace {

constexpr const char* kBackground = "doughmakingscene/pizzadoughrolling/bg.jpg";
constexpr int kPizzaZ = 1;

// Joins a pot to a flag of Pizza through a pointer to member, read as pizza_->*mode. The entries
// must stay in the order of the enum Pot, whose values index the same array: Pot::Pepperoni is 2,
// so the pepperoni pot is the third entry.
struct ToppingPot {
    SceneElement element;
    bool Pizza::*mode;
};

// In the order the scene adds and checks them.
constexpr ToppingPot kPots[PizzaToppingScene::kPotCount] = {
    {{.picture = "pizzatoppingscnee/olives pot.png", .position = {557.f, 735.2113f}, .z = 2},
     &Pizza::oliveMode},
    {{.picture = "pizzatoppingscnee/mushroom pot.png", .position = {244.f, 800.28186f}, .z = 2},
     &Pizza::mushroomMode},
    {{.picture = "pizzatoppingscnee/pepperoni pot.png", .position = {96.f, 736.0566f}, .z = 2},
     &Pizza::pepperoniMode},
    {{.picture = "pizzatoppingscnee/bell pepper pot.png", .position = {407.f, 800.2817f}, .z = 2},
     &Pizza::bellPepperMode},
};

// Placed in the top-right corner when created.
constexpr SceneElement kRedoButton{.picture = "pizzatoppingscnee/redobtn.png", .z = 2};
constexpr float kRedoMargin = 15.f;

constexpr eng::Color3B kWhite{255, 255, 255};
constexpr eng::Color3B kGrey{166, 166, 166};

constexpr const char* kPickSound = "sounds/birthday_candle pick up.mp3";

eng::AudioEngine& audio() {
    return eng::AudioEngine::getInstance();
}

}  // namespace

std::shared_ptr<eng::Scene> PizzaToppingScene::scene() {
    return eng::Scene::withLayer<PizzaToppingScene>("PizzaToppingScene");
}

bool PizzaToppingScene::init() {
    if (!eng::Layer::init()) return false;
    frame_.addBanner(*this);
    frame_.addBackground(kBackground);
    // Has to run before frameConfig, which hands pizza_ to Pizza::frameModel.
    addPizza();
    addPots();
    frame_.build(frameConfig());
    // After the back and next buttons, as the scene has always drawn it.
    addRedoButton();
    return true;
}

ActivitySceneFrameConfig PizzaToppingScene::frameConfig() {
    using Config = ActivitySceneFrameConfig;
    Config config;
    config.nextScene = findScene("PizzaCookingScene");
    config.nextChange = SceneChange::immediate();
    config.nextButtonMode = Config::NextButtonMode::VisibleFromStart;
    config.buttonsZ = 2;
    config.progressBar = Config::ProgressBar::None;
    config.hasStarBurst = false;
    config.dishModel = Pizza::frameModel(pizza_);
    // The placed pieces become part of the pizza's picture for the oven.
    config.beforeNext = [this] {
        if (pizza_) pizza_->CreatePizzaTopping();
    };
    return config;
}

void PizzaToppingScene::addPizza() {
    pizza_ = Pizza::getinstance();
    addChild(pizza_->sharedFromThis(), kPizzaZ);
}

void PizzaToppingScene::addPots() {
    for (size_t i = 0; i < kPotCount; ++i) {
        // Pot i always comes from table entry i; ChooseTopping relies on this to tint a pot and
        // switch its flag with one index.
        pots_[i] = addSceneElement(*this, kPots[i].element);
        pots_[i]->setColor(kWhite);
    }
}

void PizzaToppingScene::addRedoButton() {
    const eng::Size screen = eng::Director::getInstance().getWinSize();
    redoButton_ = addSceneElement(*this, kRedoButton);
    const eng::Size size = redoButton_->getContentSize();
    // The position is that of the button's middle, so half its size is taken off along with the
    // margin. On a 640 x 960 screen an 80 x 80 button lands at (585, 905).
    redoButton_->setPosition(screen.width - size.width / 2.f - kRedoMargin,
                             screen.height - size.height / 2.f - kRedoMargin);
}

// --- touches ----------------------------------------------------------------------

void PizzaToppingScene::onTouchBegan(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    frame_.touchBegan(p);
    // No branch returns early, so a tap on redo or on a pot is still passed to PlaceTopping.
    // Should two pots overlap under the finger, both are chosen in turn and the later one in the
    // table wins.
    if (redoButton_->isVisible() && redoButton_->boundingBox().containsPoint(p)) RedoLastTopping();
    for (size_t i = 0; i < kPotCount; ++i) {
        if (pots_[i]->boundingBox().containsPoint(p)) ChooseTopping(i);
    }
    // After the pots, so that a mode changed by this touch already counts.
    PlaceTopping(p);
}

void PizzaToppingScene::onTouchEnded(const eng::Touch& touch) {
    frame_.touchEnded(touch.getLocation());
}

void PizzaToppingScene::onKeyBack() {
    frame_.keyBack();
}

// --- toppings -----------------------------------------------------------------------

void PizzaToppingScene::RedoLastTopping() {
    // The click is heard whether or not there was a piece to take back.
    if (pizza_) pizza_->RemoveLastPizzaTopping();
    audio().playEffect(ActivitySceneFrame::kButtonSound);
}

void PizzaToppingScene::ChooseTopping(size_t pot) {
    for (size_t i = 0; i < kPotCount; ++i) {
        // Tinted before the check for a pizza, so the pots answer a tap even without one.
        pots_[i]->setColor(i == pot ? kGrey : kWhite);
        if (!pizza_) continue;
        // A reference, so the assignment below writes into the pizza. With olives on, a tap on pot
        // 1 sets olives to false and mushroom to true; a second tap on pot 1 turns mushroom off
        // too and leaves no topping chosen.
        bool& mode = pizza_->*kPots[i].mode;
        // A second tap on the chosen pot switches it off; the pot stays grey.
        mode = i == pot ? !mode : false;
    }
    audio().playEffect(kPickSound);
}

void PizzaToppingScene::PlaceTopping(Vec2 p) {
    if (!pizza_) return;
    // At most one mode is on, so at most one piece is placed.
    pizza_->PaintOlive(p);
    // All four calls are made for every tap; the choice between them rests on the pizza's mode
    // flags, not on anything tested here.
    pizza_->PaintMushroom(p);
    pizza_->PaintBellPepper(p);
    pizza_->PaintPeparoni(p);
}
