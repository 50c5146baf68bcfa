/*
 * Builds one burger layer that is decorated in one scene and then eaten in the next. While
 * decorating, a tapped topping goes from toppingAt through pickTopping and Createitem, flies to
 * the bun, and Showitem replaces the flyer with a lasting sprite. The done button or a full stack
 * calls MoveBuntopin, which closes decorating and ends with the stars and the next button. For
 * eating, takeScreenshot must come first: it swaps the live bun for a picture on a canvas, which
 * Eatburger then bites into. The picking steps share stacked_, pickReady_ and decoratingAllowed_.
 */
#include "burger/Burger.h"

#include <cstdio>
#include <string>

#include "app/ActivitySceneFrame.h"
#include "app/Random.h"
#include "app/SceneElement.h"
#include "app/SceneRegistry.h"
#include "app/SeatedCustomer.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"

using eng::Vec2;
namespace act = eng::act;

namespace {

constexpr const char* kBunBottomPicture =
    "burgermaker/burgerdecorationscene/burger_decoration_bun bottom.png";
constexpr const char* kBunTopPicture =
    "burgermaker/burgerdecorationscene/burger_decoration_bun top.png";
constexpr const char* kToppingPictureFormat =
    "burgermaker/burgerdecorationscene/decorations/%d.png";
// Anchored at the middle of the lower edge, so the squash in squashBun presses the bun down onto
// its base instead of shrinking it towards its centre.
constexpr Vec2 kBunAnchor{0.5f, 0.f};
constexpr float kBunX = 319.f;
constexpr float kBunCentreY = 294.788696f;
constexpr int kBunZ = 1;
constexpr Vec2 kBunTopOffScreen{137.f, 960.f};
constexpr int kBunTopZ = 5;
constexpr int kStackedZ = 1;
// Topping number k sits at (137, 17 k + 106.478851) on the bun bottom.
constexpr float kStackX = 137.f;
constexpr float kStackStep = 17.f;
constexpr float kStackBase = 106.478851f;

constexpr SceneElement kPanel{
    .picture = "donutdoughmakingscene/donuttopping/extratopping/donut topping decoration_panel.png",
    .position = {323.f, 806.61975f},
    .z = 1};
constexpr Vec2 kPanelAway{-323.f, 806.61975f};
constexpr eng::Size kListView{585.f, 169.f};
constexpr eng::Size kListContent{1427.5f, 169.f};
constexpr Vec2 kListInPanel{10.f, 0.f};
constexpr float kButtonX0 = 26.f;
constexpr float kButtonStep = 155.f;
constexpr float kButtonY = 63.661987f;
constexpr float kButtonScale = 0.5f;
// The flight starts a little up and right of the button's middle.
constexpr Vec2 kFlightStart{67.f, 32.f};
constexpr float kFlightSeconds = 0.7f;
constexpr float kFlightHeight = 200.f;

constexpr SceneElement kDoneButton{.picture = "burgermaker/burgerdecorationscene/donebtn.png",
                                   .position = {578.99927f, 156.82153f},
                                   .z = 2,
                                   .visible = false};
constexpr SceneElement kNextButton{.picture = "selection/back button.png",
                                   .position = {578.99927f, 156.82153f},
                                   .z = 2,
                                   .visible = false};
constexpr const char* kHandPicture = "common/hand.png";
constexpr int kHandZ = 3;
constexpr float kHandRotation = 40.f;
constexpr Vec2 kHandFromButton{75.5f, -50.f};
constexpr float kHandDip = 50.f;

constexpr Vec2 kSparklePosition{319.f, 275.5f};
constexpr int kParticleZ = 2;
constexpr SceneElement kTapToEat{
    .picture = "common/tap to eat_text.png", .position = {320.f, 375.f}, .z = 1, .visible = false};
constexpr const char* kBitePicture = "pizzacookingscene/bite_cake mark.png";
constexpr float kBiteScale = 1.5f;
constexpr int kCanvasZ = 1;

constexpr const char* kPickSound = "sounds/birthday_candle pick up.mp3";
constexpr const char* kLandSound = "sounds/task complete task.mp3";
constexpr const char* kBiteSound = "sounds/birthday_cake bite.mp3";

// This slot is an owner of the layer, which keeps it alive while it is moved between scenes and
// has no parent.
std::shared_ptr<Burger>& instanceSlot() {
    static std::shared_ptr<Burger> instance;
    return instance;
}

eng::AudioEngine& audio() {
    return eng::AudioEngine::getInstance();
}

std::string toppingPicture(int tag) {
    // The path takes 50 characters besides the number, so 128 is ample; snprintf would cut a
    // longer name short, not write past the end.
    char name[128];
    std::snprintf(name, sizeof name, kToppingPictureFormat, tag);
    return name;
}

std::shared_ptr<eng::ParticleSystem> stars(float startSpin, float endSpin) {
    auto system = eng::ParticleSystem::create(ActivitySceneFrame::kStarParticle);
    system->setStartSize(15.f);
    system->setEndSize(45.f);
    system->setStartSpin(startSpin);
    system->setEndSpin(endSpin);
    system->setBlendAdditive(true);
    // Created idle; resetSystem starts the burst when it is wanted.
    system->stopSystem();
    return system;
}

}  // namespace

Burger* Burger::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        // The slot is filled before init runs, so code reached from init that asks for the
        // instance gets this one and does not build another.
        slot = std::make_shared<Burger>();
        slot->init();
    }
    return slot.get();
}

void Burger::destroyView() {
    auto& slot = instanceSlot();
    if (!slot) return;
    // A caller that forgot to detach would keep the layer alive in its scene.
    slot->removeFromParent();
    // Pointers obtained from getInstance are not owners, so they must not be used after this
    // unless shared() was used to hold the layer.
    slot.reset();
}

bool Burger::exists() {
    return instanceSlot() != nullptr;
}

std::shared_ptr<Burger> Burger::shared(Burger* burger) {
    if (!burger) return nullptr;
    // Works because getInstance creates the layer with make_shared; an object without a shared
    // owner could not hand one out.
    return std::static_pointer_cast<Burger>(burger->sharedFromThis());
}

bool Burger::isCurrent(const Burger* burger) {
    // Compares addresses without touching the object, so an old pointer can be tested after
    // destroyView.
    return burger && instanceSlot().get() == burger;
}

Burger::Burger() = default;
Burger::~Burger() = default;

bool Burger::init() {
    if (!eng::Layer::init()) return false;
    CreateBurger();
    return true;
}

Vec2 Burger::stackingPosition(int k) {
    return {kStackX, kStackStep * float(k) + kStackBase};
}

void Burger::CreateBurger() {
    // The size has to be set first, since addParticles and addCanvases read it. The panel must
    // also come before the hint, which points at the first topping button.
    setContentSize(eng::Director::getInstance().getWinSize());
    addBun();
    addToppingPanel();
    addParticles();
    addButtonsAndHint();
    addCanvases();
    audio().preloadEffect(ActivitySceneFrame::kButtonSound);
}

void Burger::addBun() {
    bunBottom_ = eng::Sprite::create(kBunBottomPicture);
    bunBottom_->setAnchorPoint(kBunAnchor);
    // The y constant is the picture's centre, but the anchor is its lower edge, so half the height
    // comes off: a picture 200 high would stand at 194.788696.
    bunBottom_->setPosition(kBunX, kBunCentreY - bunBottom_->getContentSize().height * 0.5f);
    addChild(bunBottom_, kBunZ);
    bunTop_ = eng::Sprite::create(kBunTopPicture);
    bunTop_->setAnchorPoint(kBunAnchor);
    bunTop_->setPosition(kBunTopOffScreen);
    // As a child of the bun bottom, the top uses the bun's own coordinates, and it squashes and is
    // captured along with it.
    bunBottom_->addChild(bunTop_, kBunTopZ);
}

void Burger::addToppingPanel() {
    panel_ = addSceneElement(*this, kPanel);
    list_ = eng::ScrollView::create(kListView, kListContent);
    list_->setPosition(kListInPanel);
    panel_->addChild(list_, 1);
    for (int n = 1; n <= kToppingKinds; ++n) {
        auto button = eng::Sprite::create(toppingPicture(n));
        // Button 1 is at x 26, button 2 at 181, button 3 at 336. The tag set below is also the
        // picture number.
        button->setPosition(kButtonX0 + kButtonStep * float(n - 1), kButtonY);
        button->setScale(kButtonScale);
        button->setTag(n);
        list_->getContainer()->addChild(button, 1);
        buttons_.push_back(button);
    }
    // One sprite serves for every flight, which is why pickReady_ allows only one flight at a
    // time. Picture 1 supplies sliceHeight_ for all toppings.
    flying_ = eng::Sprite::create(toppingPicture(1));
    sliceHeight_ = flying_->getContentSize().height;
    flying_->setScale(kButtonScale);
    flying_->setVisible(false);
    addChild(flying_, 1);
}

void Burger::addParticles() {
    sparkle_ = stars(0.f, 500.f);
    sparkle_->setScale(0.5f);
    sparkle_->setPosition(kSparklePosition);
    addChild(sparkle_, kParticleZ);
    stars_ = stars(100.f, 300.f);
    const eng::Size screen = getContentSize();
    stars_->setPosition(screen.width * 0.5f, screen.height * 0.25f);
    addChild(stars_, kParticleZ);
}

void Burger::addButtonsAndHint() {
    doneButton_ = addSceneElement(*this, kDoneButton);
    doneButton_->runAction(ActivitySceneFrame::buttonPulse());
    nextButton_ = addSceneElement(*this, kNextButton);
    nextButton_->setFlipX(true);
    nextButton_->runAction(ActivitySceneFrame::buttonPulse());

    hand_ = eng::Sprite::create(kHandPicture);
    hand_->setRotation(kHandRotation);
    addChild(hand_, kHandZ);
    const Vec2 w = list_->getContainer()->convertToWorldSpace(buttons_.front()->getPosition());
    const Vec2 up = w + kHandFromButton;
    const Vec2 down{up.x, up.y - kHandDip};
    hand_->setPosition(up);
    hand_->runAction(act::repeatForever(act::seq(act::moveTo(0.3f, up), act::moveTo(0.3f, down))));
}

void Burger::addCanvases() {
    const eng::Size screen = getContentSize();
    const Vec2 centre{screen.width / 2.f, screen.height / 2.f};
    eatingCanvas_ = eng::Canvas::create(int(screen.width), int(screen.height));
    eatingCanvas_->setPosition(centre);
    addChild(eatingCanvas_, kCanvasZ);
    // The snapshot stays out of the scene graph: only redo draws it.
    bites_.setUp(kBitePicture, kBiteScale, screen);
    bites_.add(eatingCanvas_);
    tapToEat_ = addSceneElement(*this, kTapToEat);
}

// --- picking toppings ---------------------------------------------------------------

eng::Sprite* Burger::toppingAt(Vec2 p) const {
    if (!list_->isVisible() || !pickReady_ || !decoratingAllowed_) return nullptr;
    // The buttons live in the scrolling container, so the point is converted there and scrolling
    // is already accounted for.
    const Vec2 local = list_->getContainer()->convertToNodeSpace(p);
    for (const auto& button : buttons_)
        if (button->boundingBox().containsPoint(local)) return button.get();
    return nullptr;
}

void Burger::TouchBegan(Vec2 p) {
    if (nextButton_->isVisible() && nextButton_->boundingBox().containsPoint(p)) {
        nextButton_->setScale(0.9f);
        audio().playEffect(ActivitySceneFrame::kButtonSound);
    }
    if (doneButton_->isVisible() && doneButton_->boundingBox().containsPoint(p)) {
        // Hidden on the press itself, so a second press cannot bring the bun top in again.
        doneButton_->setVisible(false);
        MoveBuntopin();
        audio().playEffect(ActivitySceneFrame::kButtonSound);
    }
    if (toppingAt(p)) listAtBegan_ = list_->getContentOffset();
}

void Burger::TouchEnd(Vec2 p) {
    if (nextButton_->isVisible() && nextButton_->boundingBox().containsPoint(p)) {
        nextButton_->setScale(1.f);
        nextButton_->setVisible(false);
        // The scene that showed us lets go; the eating scene adds this very layer.
        removeFromParent();
        SceneChange::immediate().replaceWith(findScene("BurgerEatingScene"));
        return;
    }
    eng::Sprite* button = toppingAt(p);
    if (!button) return;
    listAtEnd_ = list_->getContentOffset();
    // A list that moved a third of a button under the finger was scrolled, not tapped.
    if (listAtEnd_.distance(listAtBegan_) >= button->getContentSize().width / 3.f) return;
    pickTopping(*button);
}

void Burger::pickTopping(eng::Sprite& button) {
    // At the limit only the sound plays.
    if (stacked_ < kMaxToppings) {
        pickReady_ = false;
        const Vec2 from =
            list_->getContainer()->convertToWorldSpace(button.getPosition()) + kFlightStart;
        // The target uses the count before it goes up: the first topping aims at slot 0 and leaves
        // stacked_ at 1. Counting at take-off also lets MoveBuntopin leave room for a topping
        // still in the air.
        const Vec2 to = bunBottom_->convertToWorldSpace(stackingPosition(stacked_));
        ++stacked_;
        Createitem(button.getTag(), from, to);
        hand_->setVisible(false);
    }
    audio().playEffect(kPickSound);
}

void Burger::Createitem(int tag, Vec2 from, Vec2 to) {
    flying_->setScale(kButtonScale);
    // The tag carries the picture number to Showitem, which sees only the node.
    flying_->setTag(tag);
    flying_->stopAllActions();
    flying_->setTexture(toppingPicture(tag));
    flying_->setPosition(convertToNodeSpace(from));
    flying_->setVisible(true);
    // Runs alongside the jump for the same 0.7 seconds, so the topping reaches full size just as
    // it lands.
    flying_->runAction(act::scaleTo(kFlightSeconds, 1.f));
    flying_->runAction(
        act::seq(act::jumpTo(kFlightSeconds, convertToNodeSpace(to), kFlightHeight, 1),
                 act::callFuncN([this](eng::Node* node) { Showitem(node); })));
    audio().playEffect(kPickSound);
}

void Burger::squashBun() {
    bunBottom_->runAction(act::seq(act::scaleTo(0.1f, 1.f, 0.9f), act::scaleTo(0.1f, 1.f, 1.f)));
}

void Burger::Showitem(eng::Node* flying) {
    flying->setVisible(false);
    auto topping = eng::Sprite::create(toppingPicture(flying->getTag()));
    // The count already includes this topping, so minus one gives the slot it flew to.
    topping->setPosition(stackingPosition(stacked_ - 1));
    bunBottom_->addChild(topping, kStackedZ);
    squashBun();
    sparkle_->resetSystem();
    audio().playEffect(kLandSound);
    pickReady_ = true;
    // Once the bun top is on, done has had its turn: showing it again would
    // put the top on a second time.
    if (decoratingAllowed_ && !doneButton_->isVisible()) doneButton_->setVisible(true);
    // Reaching the limit finishes the burger without a press of done; the button shown just above
    // is hidden again at once.
    if (stacked_ >= kMaxToppings && decoratingAllowed_) {
        doneButton_->setVisible(false);
        MoveBuntopin();
    }
}

void Burger::MoveBuntopin() {
    // Set first, so toppingAt returns nothing from here on and no new topping can start while the
    // top comes down.
    decoratingAllowed_ = false;
    // The list is wider than its panel and not clipped: once away, the panel
    // is hidden so no topping button peeks in from the side.
    panel_->runAction(act::seq(act::moveTo(0.3f, kPanelAway), act::hide()));
    playtoolsound();
    const float topHeight = bunTop_->getContentSize().height;
    // The top rests at the next free slot, lowered by how much taller it is than a slice. With 3
    // toppings, a top 100 high and a slice 40 high, y is 51 - 60 + 106.478851 = 97.478851.
    bunTop_->runAction(act::moveTo(
        0.7f, {kStackX, kStackStep * float(stacked_) - (topHeight - sliceHeight_) + kStackBase}));
    // The wait equals the top's 0.7 second drop, so the squash falls on the landing, and the stars
    // follow 0.2 seconds later.
    bunBottom_->runAction(act::seq(act::delay(0.7f), act::scaleTo(0.1f, 1.f, 0.9f),
                                   act::scaleTo(0.1f, 1.f, 1.f),
                                   act::callFunc([this] { ShowStarsParticle(); })));
}

void Burger::ShowStarsParticle() {
    stars_->resetSystem();
    const float r = Utilities::Random::getInstance()->getRandomZerotoOne();
    audio().playEffect(ActivitySceneFrame::completionSoundFor(r));
    nextButton_->setVisible(true);
}

void Burger::playtoolsound() {
    audio().playEffect(ActivitySceneFrame::kDialogueSound);
}

// --- eating -------------------------------------------------------------------------

void Burger::takeScreenshot() {
    // The bursts are switched off so that they do not play over the burger while it is eaten.
    stars_->setVisible(false);
    sparkle_->setVisible(false);
    // The bun must be visible to be captured, and an earlier call will have hidden it. Afterwards
    // the canvas copy stands in its place.
    bunBottom_->setVisible(true);
    bites_.takeSnapshotOf(*bunBottom_);
    bunBottom_->setVisible(false);
    bites_.restore(BiteCanvases::Restore::Cleared);
    tapToEat_->setVisible(true);
    // Without this, a repeated call would leave two fade loops running on the hint.
    tapToEat_->stopAllActions();
    tapToEat_->runAction(act::repeatForever(act::seq(act::fadeIn(0.75f), act::fadeOut(0.75f))));
}

void Burger::bite(Vec2 local) {
    bites_.bite(local);
    tapToEat_->setVisible(false);
    audio().playEffect(kBiteSound);
}

void Burger::Eatburger(Vec2 p, eng::Sprite* mouth) {
    const Vec2 local = convertToNodeSpace(p);
    // Two spaces are needed: the toppings' boxes are in the bun's coordinates, while the bite and
    // the bun's own box are in the layer's. The hidden bun still serves for these hit tests.
    const Vec2 onBun = bunBottom_->convertToNodeSpace(p);
    for (const auto& child : bunBottom_->getChildren()) {
        if (!child->boundingBox().containsPoint(onBun)) continue;
        bite(local);
        if (mouth) mouth->runAction(SeatedCustomer::chewing());
        // Toppings overlap, so the loop stops at the first one hit and takes a single bite for the
        // stack. A null mouth just skips the chewing.
        break;
    }
    if (bunBottom_->boundingBox().containsPoint(local)) bite(local);
}

void Burger::resetBurger() {
    // Cleared first: the snapshot drawn over itself would thicken soft edges.
    bites_.restore(BiteCanvases::Restore::Cleared);
}
