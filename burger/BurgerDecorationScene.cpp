/*
 * Seats the process-wide burger layer on a table and steers touches to it. init adds the burger as
 * a child but keeps just a weak handle, and hands the frame two callbacks, one that takes the
 * burger out of the scene and one that destroys it. The frame sees a touch before the burger does,
 * because a release may already have started the way out.
 */
#include "burger/BurgerDecorationScene.h"

#include "burger/Burger.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace {

constexpr const char* kBackground = "burgermaker/burgerdecorationscene/bg.jpg";
constexpr const char* kTablePicture = "burgermaker/burgerdecorationscene/table.png";
constexpr int kTableZ = 1;
constexpr int kBurgerZ = 1;

}  // namespace

std::shared_ptr<eng::Scene> BurgerDecorationScene::scene() {
    return eng::Scene::withLayer<BurgerDecorationScene>("BurgerDecorationScene");
}

bool BurgerDecorationScene::init() {
    if (!eng::Layer::init()) return false;
    frame_.addBanner(*this);
    frame_.addBackground(kBackground);
    auto table = eng::Sprite::create(kTablePicture);
    // Half the picture's own height as y rests the table's lower edge on the bottom of the screen:
    // a picture 300 high is centred at 150.
    table->setPosition(eng::Director::getInstance().getWinSize().width / 2.f,
                       table->getContentSize().height / 2.f);
    addChild(table, kTableZ);
    Burger* burger = Burger::getInstance();
    burger_ = Burger::shared(burger);
    addChild(burger->sharedFromThis(), kBurgerZ);
    frame_.build(frameConfig());
    // The burger's own done and next buttons stand where the frame's next would.
    frame_.nextButton()->setVisible(false);
    removeChild(frame_.nextButton().get());
    return true;
}

ActivitySceneFrameConfig BurgerDecorationScene::frameConfig() {
    ActivitySceneFrameConfig config;
    config.buttonsZ = 2;
    config.hasStarBurst = false;
    // Both callbacks look the handle up when they run. Once the burger is gone, lock gives null,
    // isCurrent is false and nothing is destroyed.
    config.dishModel = {.detach = [this] { detachBurger(); },
                        .destroy =
                            [this] {
                                // Ours only: one begun since for another scene stays.
                                if (Burger::isCurrent(burger_.lock().get())) Burger::destroyView();
                                burger_.reset();
                            },
                        .destroyingLog = "*** destroying burger instance ****"};
    return config;
}

void BurgerDecorationScene::detachBurger() {
    if (auto burger = burger_.lock()) burger->removeFromParent();
}

void BurgerDecorationScene::onTouchBegan(const eng::Touch& touch) {
    frame_.touchBegan(touch.getLocation());
    Burger::getInstance()->TouchBegan(touch.getLocation());
}

void BurgerDecorationScene::onTouchEnded(const eng::Touch& touch) {
    frame_.touchEnded(touch.getLocation());
    // Yes has taken the burger off the table already.
    if (frame_.isLeaving()) return;
    // getInstance creates a burger when there is none, so reaching this after the quit could bring
    // back a bare bun.
    Burger::getInstance()->TouchEnd(touch.getLocation());
}

void BurgerDecorationScene::onKeyBack() {
    frame_.keyBack();
}
