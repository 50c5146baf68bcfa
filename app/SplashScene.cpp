/*
 * Hides the banner ad, centres one picture on the screen and lets a timed action on the layer lead
 * on to the menu. init() does all the building and starts the timer; changeScene() runs when the
 * timer ends.
 */
#include "app/SplashScene.h"

#include "app/MenuScene.h"
#include "app/SceneChange.h"
#include "bridge/AdManager.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Sprite.h"

namespace {
constexpr const char* kBackground = "splash/bg.png";
}

std::shared_ptr<eng::Scene> SplashScene::scene() {
    return eng::Scene::withLayer<SplashScene>("SplashScene");
}

bool SplashScene::init() {
    if (!eng::Layer::init()) return false;
    AdManager::getinstance()->hideBannerAdd();

    const eng::Size screen = eng::Director::getInstance().getWinSize();
    width_ = screen.width;
    height_ = screen.height;
    auto background = eng::Sprite::create(kBackground);
    background->setPosition(width_ / 2.f, height_ / 2.f);
    addChild(background, 0);

    // The callback holds a bare `this`, so the action must not outlive the layer it runs on.
    runAction(eng::act::seq(eng::act::delay(kShowSeconds),
                            eng::act::callFunc([this] { changeScene(); })));
    // Taps neither skip nor shorten the splash.
    setTouchEnabled(false);
    return true;
}

void SplashScene::changeScene() {
    SceneChange::fade(kFadeSeconds).replaceWith(&MenuScene::scene);
}
