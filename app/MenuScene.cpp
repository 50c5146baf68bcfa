/*
 * Builds the animated title screen and answers the taps on it. init places the sprites from the
 * constants below, then leaves them to endless actions, while the toy car runs on a chain of its
 * own: the last step of each pass starts the next. A tap enters through onTouchBegan, which tests
 * the buttons against the touch point as it comes and the promotion icons against the same point
 * converted into their strip. The play button hands over to the counter only when LaterFiles lets
 * it. The touch handlers use the sprites without null checks, so touches are enabled after
 * everything is built.
 */
#include "app/MenuScene.h"

#include <array>
#include <string>

#include "app/LaterFiles.h"
#include "app/Random.h"
#include "app/SceneChange.h"
#include "app/SceneElement.h"
#include "app/SceneRegistry.h"
#include "bridge/AdManager.h"
#include "bridge/AnalyticsManager.h"
#include "bridge/StoreLinks.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"

using eng::Vec2;
namespace act = eng::act;

namespace {

constexpr const char* kButtonSound = "sounds/btnsound.mp3";
constexpr const char* kPopSound = "sounds/birthday_candle pick up.mp3";
constexpr const char* kCarSound = "sounds/Main Menu_Car 01.mp3";

// The layout; positions whose value depends on a picture's size are finished in code.
constexpr int kBackgroundZ = 0;
constexpr int kFrontZ = 3;
// Between the background and everything at the front, so the car passes behind the chef, the
// buttons and the strip.
constexpr int kCarZ = 1;
constexpr int kIconZ = 1;
// Shared by both sound pictures, so that swapping them changes neither size nor place. popIn reads
// this scale back from the sprites as the size to grow to.
constexpr float kSideButtonScale = 0.9f;

constexpr const char* kBackground = "mainscene/bg.jpg";
constexpr SceneElement kTitle{
    .picture = "mainscene/txt.png", .position = {320.06848f, 861.9718f}, .z = kFrontZ};
constexpr const char* kChefBody = "mainscene/main menu_chef_body.png";
constexpr float kChefBodyX = 115.f;
// Height of the picture's centre at rest; addChef takes half the picture's height off to find the
// feet.
constexpr float kChefBodyCentreY = 430.985901f;
// The position and z are relative to the chef's body, not the screen, because the arm is added as
// a child of the body.
constexpr SceneElement kChefArm{
    .picture = "mainscene/main menu_chef_arm Right.png", .position = {369.f, 290.70422f}, .z = 1};
constexpr Vec2 kChefArmAnchor{0.5f, 0.25f};
constexpr float kCarY = 405.6338f;
constexpr SceneElement kPlayButton{
    .picture = "mainscene/playbtn.png", .position = {357.00266f, 365.2572f}, .z = kFrontZ};
constexpr SceneElement kSoundOnButton{.picture = "mainscene/volumebtn.png",
                                      .position = {576.50104f, 287.8602f},
                                      .z = kFrontZ,
                                      .scale = kSideButtonScale};
// The menu always comes up showing sound on; the volumes are not looked at.
constexpr SceneElement kSoundOffButton{.picture = "mainscene/volumebtn-off.png",
                                       .position = {576.50104f, 287.8602f},
                                       .z = kFrontZ,
                                       .visible = false,
                                       .scale = kSideButtonScale};
constexpr SceneElement kRateButton{.picture = "mainscene/ratebtn.png",
                                   .position = {577.15814f, 404.40802f},
                                   .z = kFrontZ,
                                   .scale = kSideButtonScale};
constexpr const char* kCrossPromotionStrip = "mainscene/crosspromotion/CrossPromBg.png";

constexpr float kFirstCarDelay = 5.f;
constexpr float kCarDriveSeconds = 2.5f;
constexpr float kCarPauseSeconds = 7.f;
// Multiplied by a node's place in the pop-in order, counted from 1: the four nodes start at 0.4,
// 0.8, 1.2 and 1.6 seconds.
constexpr float kPopInStep = 0.4f;
constexpr float kPopInSeconds = 0.2f;

constexpr float kEffectsOn = 1.f;
constexpr float kOff = 0.f;

// One app in the strip. The tag is the link between the sprite, this row and the store address:
// touchCrossPromotion goes from the tapped sprite back to its row by tag, and asks StoreLinks with
// the same number.
struct CrossPromotionIcon {
    int tag;
    const char* picture;
    Vec2 position;  // in the strip
    const char* event;
};

// Tags must stay distinct, or one tap would send the events of several rows.
constexpr std::array<CrossPromotionIcon, 5> kCrossPromotionIcons{{
    {1,
     "mainscene/crosspromotion/icon_sudsy paws.png",
     {75.72368f, 88.94658f},
     "MM_CrossProm_SudsyPaws"},
    {2,
     "mainscene/crosspromotion/icon_glow parlor.png",
     {197.7237f, 89.79167f},
     "MM_CrossProm_GlowParlor"},
    {3,
     "mainscene/crosspromotion/icon_tidy nest.png",
     {321.72232f, 88.94658f},
     "MM_CrossProm_TidyNest"},
    {4,
     "mainscene/crosspromotion/icon_crayon yard.png",
     {442.09296f, 86.41136f},
     "MM_CrossProm_CrayonYard"},
    {5,
     "mainscene/crosspromotion/icon_heal hut.png",
     {564.0635f, 85.56636f},
     "MM_CrossProm_HealHut1"},
}};

eng::AudioEngine& audio() {
    return eng::AudioEngine::getInstance();
}

float random01() {
    return Utilities::Random::getInstance()->getRandomZerotoOne();
}

// Stretches the height by 2.5 percent and back in 0.4 seconds, without end. It touches only the
// scale, so it can run beside a move on the same sprite.
eng::ActionPtr bounce() {
    return act::repeatForever(
        act::seq(act::scaleTo(0.2f, 1.f, 1.025f), act::scaleTo(0.2f, 1.f, 1.f)));
}

}  // namespace

std::shared_ptr<eng::Scene> MenuScene::scene() {
    return eng::Scene::withLayer<MenuScene>("MenuScene");
}

bool MenuScene::init() {
    if (!eng::Layer::init()) return false;
    AnalyticsManager::getinstance()->SendAnalyticsInfo("MainMenu_Screen_Load");
    AdManager::getinstance()->hideBannerAdd();

    // The size must be known before the add steps, which place the backdrop, the first car and the
    // strip by it.
    const eng::Size screen = eng::Director::getInstance().getWinSize();
    width_ = screen.width;
    height_ = screen.height;
    addBackdrop();
    addChef();
    addFirstCar();
    addButtons();
    // Needs the title and the buttons to exist already, and their scales to be the final ones.
    popIn();
    addCrossPromotion();
    startMusicOnce();
    audio().preloadEffect(kButtonSound);

    setKeypadEnabled(true);
    setTouchEnabled(true);
    return true;
}

void MenuScene::addBackdrop() {
    addSceneElement(
        *this,
        {.picture = kBackground, .position = {width_ / 2.f, height_ / 2.f}, .z = kBackgroundZ});
    title_ = addSceneElement(*this, kTitle);
    // The first swing starts upright and covers 7 degrees; from then on each swing covers the full
    // 14 in one second.
    title_->runAction(
        act::repeatForever(act::seq(act::rotateTo(1.f, 7.f), act::rotateTo(1.f, -7.f))));
}

void MenuScene::addChef() {
    chefBody_ = eng::Sprite::create(kChefBody);
    // Puts the feet, not the centre, at the position, to match the anchor set next. A picture 400
    // points high would stand at 430.99 - 200 = 230.99, which leaves its centre at
    // kChefBodyCentreY.
    chefBody_->setPosition(kChefBodyX, kChefBodyCentreY - chefBody_->getContentSize().height / 2.f);
    // Anchored at the feet after placing, so the body breathes upwards.
    chefBody_->setAnchorPoint({0.5f, 0.f});
    addChild(chefBody_, kFrontZ);
    chefBody_->runAction(act::repeatForever(
        act::seq(act::scaleTo(1.5f, 1.f, 1.025f), act::scaleTo(1.5f, 1.f, 1.f))));

    // As a child of the body, the arm follows its breathing while waving by its own action.
    chefArm_ = addSceneElement(*chefBody_, kChefArm);
    // Pivots at the shoulder, a quarter up the picture.
    chefArm_->setAnchorPoint(kChefArmAnchor);
    chefArm_->runAction(
        act::repeatForever(act::seq(act::rotateTo(0.5f, -10.f), act::rotateTo(0.5f, 0.f))));
}

// Makes a car that bounces on its wheels at road height. The caller must still set x, since that
// depends on the picture's width and the direction. The number is part of the picture's name; the
// callers here pass 1 to 3.
std::shared_ptr<eng::Sprite> MenuScene::makeCar(int number) {
    auto car = eng::Sprite::create("mainscene/car" + std::to_string(number) + ".png");
    car->setAnchorPoint({0.5f, 0.f});
    car->setPositionY(kCarY);
    addChild(car, kCarZ);
    car->runAction(bounce());
    return car;
}

void MenuScene::addFirstCar() {
    car_ = makeCar(1);
    // Just off the right edge, with the car's left side touching it. This car never drives: the
    // first MoveCar replaces it with a random one.
    car_->setPositionX(width_ + car_->getContentSize().width / 2.f);
    // Run on the layer rather than on the car; later passes are timed by the car's own sequence.
    runAction(act::seq(act::delay(kFirstCarDelay), act::callFunc([this] { MoveCar(); })));
}

void MenuScene::addButtons() {
    playButton_ = addSceneElement(*this, kPlayButton);
    playButton_->runAction(act::repeatForever(
        act::seq(act::delay(1.f), act::scaleTo(0.5f, 1.2f, 0.8f), act::scaleTo(0.25f, 0.8f, 1.1f),
                 act::scaleTo(0.25f, 1.1f, 0.9f), act::scaleTo(0.25f, 1.f, 1.f))));

    soundOnButton_ = addSceneElement(*this, kSoundOnButton);
    soundOffButton_ = addSceneElement(*this, kSoundOffButton);
    rateButton_ = addSceneElement(*this, kRateButton);
}

void MenuScene::popIn() {
    // This is the order of appearance. The sound-off picture is left out: it starts hidden and
    // keeps its full scale, so it is ready when a tap shows it.
    popInNodes_ = {soundOnButton_, rateButton_, title_, playButton_};
    int i = 1;
    for (auto& node : popInNodes_) {
        // Read before the scale is set to 0, or the node would grow back to nothing. It gives 0.9
        // for the sound and rate buttons and 1 for the title and the play button.
        const float restingScale = node->getScale();
        node->setScale(0.f);
        node->runAction(act::seq(act::delay(i * kPopInStep),
                                 act::callFunc([this] { PlayPopUpSound(); }),
                                 act::scaleTo(kPopInSeconds, restingScale)));
        ++i;
    }
}

void MenuScene::addCrossPromotion() {
    crossPromotion_ = eng::Sprite::create(kCrossPromotionStrip);
    // Half its own height up, so the strip rests on the bottom edge whatever the picture's size.
    crossPromotion_->setPosition(width_ / 2.f, crossPromotion_->getContentSize().height / 2.f);
    crossPromotion_->setOpacity(255);
    addChild(crossPromotion_, kFrontZ);
    for (const auto& icon : kCrossPromotionIcons) {
        crossPromotionIcons_.push_back(addSceneElement(
            *crossPromotion_,
            {.picture = icon.picture, .position = icon.position, .z = kIconZ, .tag = icon.tag}));
    }
}

void MenuScene::startMusicOnce() {
    // Coming back from a game finds the music still playing: leave it be.
    if (audio().isBackgroundMusicPlaying()) return;
    audio().playBackgroundMusic(kMusic, true);
    audio().setBackgroundMusicVolume(kMusicVolume);
}

void MenuScene::PlayPopUpSound() {
    audio().playEffect(kPopSound);
}

// --- touches ----------------------------------------------------------------

void MenuScene::onTouchBegan(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    touchPlayButton(p);
    // Only a hit on the sound button ends the search here; the results of the play and rate tests
    // are not used.
    if (touchSoundButton(p)) return;
    touchRateButton(p);
    touchCrossPromotion(p);
}

bool MenuScene::touchPlayButton(Vec2 p) {
    if (!playButton_->boundingBox().containsPoint(p)) return false;
    // init hid the banner for the title; it comes back at the tap, even if the scene change still
    // has to wait.
    AdManager::getinstance()->showBannerAdd();
    audio().playEffect(kButtonSound);
    // In the page the counter's pictures may still be coming: the change
    // waits for them, the title playing on meanwhile.
    LaterFiles::getInstance().whenAllHere(sharedFromThis(), [] {
        // The counter is built inside the callback, so nothing asks for its pictures before they
        // are here. Repeated taps during a wait leave one request, as a newer one from this layer
        // replaces the older. If no scene can be made, replaceWith logs it and the title stays.
        SceneChange::immediate().replaceWith(makeSceneByName("SelectionScene"));
    });
    return true;
}

bool MenuScene::touchSoundButton(Vec2 p) {
    // The two pictures share one spot; only the one showing counts.
    if (soundOffButton_->isVisible() && soundOffButton_->boundingBox().containsPoint(p)) {
        AnalyticsManager::getinstance()->SendAnalyticsInfo("MM_VoloumeBtn");
        soundOnButton_->setVisible(true);
        soundOffButton_->setVisible(false);
        audio().playEffect(kButtonSound);
        audio().setEffectsVolume(kEffectsOn);
        audio().setBackgroundMusicVolume(kMusicVolume);
        // Returning here matters: the sound-on picture has just become visible on the same spot,
        // and the test below would switch the sound straight off again.
        return true;
    }
    if (soundOnButton_->isVisible() && soundOnButton_->boundingBox().containsPoint(p)) {
        AnalyticsManager::getinstance()->SendAnalyticsInfo("MM_VoloumeBtn");
        soundOffButton_->setVisible(true);
        soundOnButton_->setVisible(false);
        // Started before the volumes drop, so the tap is still heard.
        audio().playEffect(kButtonSound);
        audio().setEffectsVolume(kOff);
        audio().setBackgroundMusicVolume(kOff);
        return true;
    }
    return false;
}

bool MenuScene::touchRateButton(Vec2 p) {
    if (!rateButton_->boundingBox().containsPoint(p)) return false;
    AnalyticsManager::getinstance()->SendAnalyticsInfo("MM_RateBtn");
    audio().playEffect(kButtonSound);
    AdManager::getinstance()->OpenUrl(AdManager::getinstance()->appStoreUrl);
    return true;
}

void MenuScene::touchCrossPromotion(Vec2 p) {
    // The icons are children of the strip, so their boxes are in its coordinates and the touch
    // must be converted before comparing.
    const Vec2 inStrip = crossPromotion_->convertToNodeSpace(p);
    for (const auto& sprite : crossPromotionIcons_) {
        if (!sprite->boundingBox().containsPoint(inStrip)) continue;
        audio().playEffect(kButtonSound);
        for (const auto& icon : kCrossPromotionIcons) {
            if (icon.tag != sprite->getTag()) continue;
            AnalyticsManager::getinstance()->SendAnalyticsInfo(icon.event);
            // Without an address for this tag the tap still clicks and is counted, but opens
            // nothing.
            if (const char* url = StoreLinks::siblingAppUrl(icon.tag)) {
                AdManager::getinstance()->OpenUrl(url);
            }
        }
    }
}

void MenuScene::onKeyBack() {
    eng::Director::getInstance().end();
}

// --- the car ----------------------------------------------------------------

void MenuScene::MoveCar() {
    // Cuts the random number to 0 to 98, which splits evenly into cars 1 to 3. For example, 0.5
    // gives 49, remainder 1, so car 2.
    const int number = static_cast<int>(random01() * 99.f) % 3 + 1;
    if (car_) car_->removeFromParent();
    // Assigning here also lets go of the car retired one pass earlier, whose sequence is long
    // over. car_ is empty until the next line fills it.
    retiredCar_ = std::move(car_);
    car_ = makeCar(number);

    const float halfWidth = car_->getContentSize().width / 2.f;
    // An odd number from 0 to 78 means left to right: 0.5 gives 39, so that car drives to the
    // right. A random value of 0, which the host call can fall back to, gives car 1 driving left.
    const bool leftToRight = static_cast<int>(random01() * 79.f) % 2 == 1;
    // The pictures face left; mirrored they drive to the right.
    const float startX = leftToRight ? -halfWidth : width_ + halfWidth;
    // Both ends lie half a car beyond the screen, so the car enters and leaves completely and
    // waits out the pause unseen.
    const float targetX = leftToRight ? width_ + halfWidth : -halfWidth;
    car_->setFlipX(leftToRight);
    car_->setPositionX(startX);
    // The car carries the timer for its own replacement, so removing it early, before the last
    // step, would end the chain of passes.
    car_->runAction(act::seq(act::moveTo(kCarDriveSeconds, {targetX, kCarY}),
                             act::delay(kCarPauseSeconds), act::callFunc([this] { MoveCar(); })));
    audio().playEffect(kCarSound);
}
