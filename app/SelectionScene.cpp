/*
 * Runs the counter screen. init builds the sprites from layout tables, sends in a customer with a
 * wanted dish and lets touches through after one second. A press gives feedback and opens or
 * closes the order dialogue, while a release picks dishes and answers the quit dialogue. The
 * wanted dish is kept in requiredDish_, against which a tapped book icon is compared to start a
 * dish line or shake the customer's head. The static cycles and poptagSelected outlive the layer,
 * which is how a dish ordered here reaches the next counter.
 */
#include "app/SelectionScene.h"

#include <iterator>

#include "app/Random.h"
#include "app/SceneChange.h"
#include "app/SceneRegistry.h"
#include "bridge/AdManager.h"
#include "bridge/AnalyticsManager.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"

int SelectionScene::characterSelected = 1;
int SelectionScene::poptagSelected = 0;
std::optional<std::vector<int>> SelectionScene::_characterArr;
std::optional<std::vector<int>> SelectionScene::_dishesArr;

namespace {

constexpr const char* kButtonSound = "sounds/btnsound.mp3";
constexpr const char* kDialogueSound = "sounds/tool_comes in-1.mp3";
constexpr const char* kDishPickSound = "sounds/birthday_candle pick up.mp3";
constexpr const char* kBubblePicture = "selection/popup/thought bubble.png";
constexpr const char* kCloseButtonPicture = "selection/menu/close_btn.png";
constexpr eng::Vec2 kCloseButtonAt{515.f, 580.8451f};
constexpr const char* kYesPicture = "common/quitedialogue/yes_button.png";
constexpr const char* kNoPicture = "common/quitedialogue/no_button.png";
constexpr eng::Vec2 kYesAt{138.f, 25.352203f};
constexpr eng::Vec2 kNoAt{349.f, 25.352173f};
constexpr const char* kAdPlacement = "activitystart";

// Customers are drawn with int(r x 99), dishes with int(r x 79).
constexpr int kCustomerSpread = 99;
constexpr int kDishSpread = 79;

// A new open or close of a dialogue replaces one still running, so a quick
// close during the opening cannot be undone by the opening's end.
constexpr int kDialogueScaleTag = 41;

void play(const char* sound) {
    eng::AudioEngine::getInstance().playEffect(sound);
}

void sendAnalytics(const char* event) {
    AnalyticsManager::getinstance()->SendAnalyticsInfo(event);
}

void scaleDialogue(eng::Sprite& dialogue, float seconds, float scale) {
    dialogue.stopActionByTag(kDialogueScaleTag);
    auto action = eng::act::scaleTo(seconds, scale);
    // Tagged before the action is moved into runAction, so that the next call can find it and stop
    // it.
    action->setTag(kDialogueScaleTag);
    dialogue.runAction(std::move(action));
}

// The sprite's box contains p, taken into the space of the sprite's parent. A
// closed panel (scale 0) turns every point into one no box contains.
bool hits(const eng::Sprite* sprite, eng::Vec2 p) {
    // A sprite outside the tree has no parent space to convert into, so it counts as not hit.
    // Visibility plays no part in this test.
    if (!sprite || !sprite->getParent()) return false;
    return sprite->boundingBox().containsPoint(sprite->getParent()->convertToNodeSpace(p));
}

// Eight turns of 0.1 s take 0.8 s and end at 0 degrees, leaving the head upright. Each call builds
// a fresh sequence, so head and hair can run one each.
eng::ActionPtr headShake() {
    using namespace eng::act;
    std::vector<eng::ActionPtr> steps;
    for (float degrees : {3.f, 0.f, -3.f, 0.f, 3.f, 0.f, -3.f, 0.f})
        steps.push_back(rotateTo(0.1f, degrees));
    return sequence(std::move(steps));
}

}  // namespace

// One row of the layout: where the sprite goes and how it starts.
struct SelectionScene::Element {
    // A pointer to member, so that a static table can name the field in which addElements stores
    // the finished sprite.
    eng::Ref<eng::Sprite> SelectionScene::*slot;
    const char* picture;
    Place place;
    // Read only for Place::At; the other places are worked out from the screen and picture sizes,
    // so their rows leave it empty.
    eng::Vec2 at;
    int z;
    float scale = 1.f;
    bool visible = true;
};

// menuBook_ has to be in this first batch, because init hangs the book icons on it straight
// afterwards.
const SelectionScene::Element SelectionScene::kCounterElements[] = {
    {&SelectionScene::banner_,
     "common/IngameInterface_AdmobBanner.jpg",
     Place::OnBottomEdge,
     {},
     11},
    {&SelectionScene::background_, "selection/bg.jpg", Place::ScreenCentre, {}, -11},
    {&SelectionScene::woodCounter_, "selection/wood counter.png", Place::OnBottomEdge, {}, 1},
    {&SelectionScene::backButton_,
     "selection/back button.png",
     Place::At,
     {50.884857f, 906.8662f},
     1,
     0.8f},
    {&SelectionScene::menuBook_,
     "selection/activity-selection_menu book_table.jpg.png",
     Place::At,
     {321.f, 290.70425f},
     1},
};

// The dialogue starts at scale 0, which areDialoguesClosed reads as closed, and the dimmer starts
// hidden to match.
const SelectionScene::Element SelectionScene::kButtonElements[] = {
    {&SelectionScene::moreAppsButton_,
     "selection/activity selction_more apps_button.png",
     Place::At,
     {267.f, 898.3097f},
     1},
    {&SelectionScene::rateUsButton_,
     "selection/activity selction_rate us_button.png",
     Place::At,
     {159.f, 898.3099f},
     1},
    {&SelectionScene::menuButton_,
     "selection/activity selction_menu icon.png",
     Place::At,
     {587.f, 894.9296f},
     1},
    {&SelectionScene::dimmer_, "common/black_bg.png", Place::At, {320.f, 480.f}, 1, 1.f, false},
    {&SelectionScene::orderDialogue_,
     "selection/menu/activity selection_order dlg_BG.png",
     Place::At,
     {320.f, 490.14087f},
     2,
     0.f},
};

const SelectionScene::Element SelectionScene::kQuitElements[] = {
    {&SelectionScene::quitPanel_,
     "common/quitedialogue/dialogue.png",
     Place::At,
     {327.f, 550.14087f},
     3,
     0.f},
};

std::shared_ptr<eng::Scene> SelectionScene::scene() {
    return eng::Scene::withLayer<SelectionScene>("SelectionScene");
}

bool SelectionScene::init() {
    AdManager::getinstance()->ShowRatingDialogue();
    sendAnalytics("ActivitySelection_Screen_Load");

    // Must come before the first addElements call, which places the centred and bottom-edge rows
    // by this size.
    screen_ = eng::Director::getInstance().getWinSize();
    addElements(std::begin(kCounterElements), std::end(kCounterElements));
    bookIcons_ = addDishIcons(*menuBook_, &DishEntry::bookIcon, &DishEntry::bookAt);

    ensureCycles();
    // No dish has the id -1, so nothing matches until SpawnCharacter stores the real one.
    requiredDish_ = -1;
    SpawnCharacter();

    addElements(std::begin(kButtonElements), std::end(kButtonElements));
    dialogueIcons_ =
        addDishIcons(*orderDialogue_, &DishEntry::dialogueIcon, &DishEntry::dialogueAt);
    hopIndex_ = 0;
    // Needs dialogueIcons_ and hopIndex_ to be set. This first call starts a chain that then keeps
    // itself going.
    MoveButton();
    closeButton_ = eng::Sprite::create(kCloseButtonPicture);
    closeButton_->setPosition(kCloseButtonAt);
    orderDialogue_->addChild(closeButton_, 1);

    addElements(std::begin(kQuitElements), std::end(kQuitElements));
    addQuitButtons();

    eng::AudioEngine::getInstance().preloadEffect(kButtonSound);
    // Touches come on after 1 s while the walk takes 2 s. In between, the wanted dish can already
    // be started, but a wrong one is ignored because customerReady_ is still false.
    runAction(eng::act::seq(eng::act::delay(1.f), eng::act::callFunc([this] { enableTouch(); })));
    customerReady_ = false;
    setKeypadEnabled(true);
    setTouchEnabled(false);
    return true;
}

void SelectionScene::addElements(const Element* first, const Element* last) {
    for (const Element* e = first; e != last; ++e) {
        auto sprite = eng::Sprite::create(e->picture);
        switch (e->place) {
            case Place::At:
                sprite->setPosition(e->at);
                break;
            case Place::ScreenCentre:
                sprite->setPosition(screen_.width / 2, screen_.height / 2);
                break;
            case Place::OnBottomEdge:
                // Half the picture's own height: one 100 high is centred at y 50, so its lower
                // edge meets y 0.
                sprite->setPosition(screen_.width / 2, sprite->getContentSize().height / 2);
                break;
        }
        sprite->setScale(e->scale);
        sprite->setVisible(e->visible);
        addChild(sprite, e->z);
        // Stored last, because the move empties the local pointer that addChild still needs.
        this->*(e->slot) = std::move(sprite);
    }
}

// The book and the order dialogue carry one icon per dish, tagged with its id.
std::vector<eng::Ref<eng::Sprite>> SelectionScene::addDishIcons(eng::Sprite& holder,
                                                                const char* DishEntry::*picture,
                                                                eng::Vec2 DishEntry::*at) {
    std::vector<eng::Ref<eng::Sprite>> icons;
    for (int i = 0; i < kDishCount; ++i) {
        const DishEntry& dish = dishEntries()[i];
        auto icon = eng::Sprite::create(dish.*picture);
        icon->setPosition(dish.*at);
        // The tag is what dishTapped and orderDish read back to learn which dish was touched.
        holder.addChild(icon, 1, dish.id);
        // Pushed in table order, so dish id sits at index id - 1; bookIcon and dialogueIcon count
        // on this.
        icons.push_back(std::move(icon));
    }
    return icons;
}

// Both buttons are children of the panel and shrink with it, so at scale 0 they cannot be hit and
// the touch handlers need no extra check.
void SelectionScene::addQuitButtons() {
    yesButton_ = eng::Sprite::create(kYesPicture);
    yesButton_->setPosition(kYesAt);
    quitPanel_->addChild(yesButton_, 1);
    noButton_ = eng::Sprite::create(kNoPicture);
    noButton_->setPosition(kNoAt);
    quitPanel_->addChild(noButton_, 1);
}

// Fills only a cycle that is absent. One already in use carries on across counters, so coming back
// to this screen does not bring early repeats.
void SelectionScene::ensureCycles() {
    if (!_characterArr) _characterArr = fullCycle(kCustomerCount);
    if (!_dishesArr) _dishesArr = fullCycle(kDishCount);
}

// --- the customer -------------------------------------------------------------

int SelectionScene::chooseCustomer() {
    ensureCycles();
    const float r = Utilities::Random::getInstance()->getRandomZerotoOne();
    return takeFromCycle(*_characterArr, r, kCustomerSpread, kCustomerCount);
}

int SelectionScene::chooseDish() {
    if (poptagSelected != 0) {
        const int ordered = poptagSelected;
        // Cleared before the id is checked, so an order counts for one spawn even if it is
        // invalid. An ordered dish is not taken out of the cycle and can still be drawn later in
        // it.
        poptagSelected = 0;
        if (dishEntry(ordered)) return ordered;
        eng::log("ordered dish %d does not exist; drawing one", ordered);
    }
    ensureCycles();
    const float r = Utilities::Random::getInstance()->getRandomZerotoOne();
    return takeFromCycle(*_dishesArr, r, kDishSpread, kDishCount);
}

void SelectionScene::SpawnCharacter() {
    using namespace eng::act;
    const int id = chooseCustomer();

    customer_ = CustomerFigure::addTo(*this, id, 0);
    const CustomerLook& look = *customer_.look;
    eng::Sprite& body = *customer_.body;
    // Starts just off the left side: a body 200 wide is centred at x -100, with its right edge at
    // 0.
    body.setPosition(-body.getContentSize().width / 2, look.walkInY);
    // The tag keeps the customer's id for later; dishTapped and showhappyface look up the face by
    // it.
    body.setTag(id);
    // The bob never ends by itself, so characterStopsMoving has to stop it. One bob takes 0.4 s,
    // so the 2 s walk holds five.
    body.runAction(repeatForever(seq(moveBy(0.2f, {0.f, 10.f}), moveBy(0.2f, {0.f, -10.f}))));
    body.runAction(
        seq(moveTo(2.f, {look.stopX, look.walkInY}), callFunc([this] { characterStopsMoving(); })));
    characterSelected = id;

    bubble_ = eng::Sprite::create(kBubblePicture);
    // Anchored at its lower left corner, the bubble grows out of that corner, and bubbleAt gives
    // the corner's place on the body.
    bubble_->setAnchorPoint({0.f, 0.f});
    bubble_->setPosition(look.bubbleAt);
    body.addChild(bubble_, 1);

    const int dish = chooseDish();
    // Needs bubble_ in place, since the dish icon becomes its child.
    showWantedDish(dish);
    requiredDish_ = dish;
    eng::log("required dish tag  = %d", requiredDish_);
}

void SelectionScene::showWantedDish(int dishId) {
    const DishEntry* dish = dishEntry(dishId);
    if (dish) {
        auto icon = eng::Sprite::create(dish->bubbleIcon);
        const eng::Size size = bubble_->getContentSize();
        // The place is a fraction of the bubble's size, so it follows the picture: 0.525 of a
        // width of 200 gives x 105.
        icon->setPosition(size.width * dish->bubbleFraction.x,
                          size.height * dish->bubbleFraction.y);
        bubble_->addChild(icon);
    }
    // Shrunk to nothing for the walk, with or without an icon; characterStopsMoving grows it.
    bubble_->setScale(0.f);
}

void SelectionScene::characterStopsMoving() {
    using namespace eng::act;
    // Ends the endless bob on the body. The bubble's growth is started on the bubble itself, so
    // this call does not touch it.
    customer_.body->stopAllActions();
    bubble_->runAction(seq(delay(0.5f), scaleTo(0.2f, 1.f)));
    // Set at once, although the bubble needs another 0.7 s to be fully open.
    customerReady_ = true;
}

void SelectionScene::rotatecharacterhead(int customerId) {
    const CustomerLook& look = customerLook(customerId);
    customer_.head->setTexture(look.sadHead);
    // The happy face comes back through a callback at the end of the shake, so the sad one lasts
    // 0.8 s.
    customer_.head->runAction(
        eng::act::seq(headShake(), eng::act::callFunc([this] { showhappyface(); })));
    customer_.hair->runAction(headShake());
    customer_.eyelids->setVisible(false);
    play(voiceSound(look.voice));
}

void SelectionScene::showhappyface() {
    customer_.head->setTexture(customerLook(customer_.body->getTag()).happyHead);
    customer_.eyelids->setVisible(true);
    // Lets the next wrong dish shake the head again; dishTapped cleared the flag when this shake
    // began.
    customerReady_ = true;
}

// --- the order dialogue -------------------------------------------------------

void SelectionScene::MoveButton() {
    using namespace eng::act;
    // Without icons there is nothing to index, and the modulo below would divide by zero.
    if (dialogueIcons_.empty()) return;
    eng::Sprite& icon = *dialogueIcons_[hopIndex_];
    // A hop takes 0.2 + 0.15 + 0.15 = 0.5 s, so four icons have their turn in 2 s. The moves up
    // and down cancel out, so the icon does not drift.
    icon.runAction(seq(delay(0.2f), moveBy(0.15f, {0.f, 20.f}), moveBy(0.15f, {0.f, -20.f}),
                       callFunc([this] { MoveButton(); })));
    // Moved on right after the hop is queued. The callback runs later and finds the next index;
    // after the last icon it wraps to 0.
    hopIndex_ = (hopIndex_ + 1) % int(dialogueIcons_.size());
}

void SelectionScene::enableTouch() {
    setTouchEnabled(true);
}

bool SelectionScene::areDialoguesClosed() const {
    // Judged by the scale itself, so a panel that is still shrinking counts as open and the
    // counter beneath stays blocked until it is gone.
    return orderDialogue_->getScale() <= 0.f && quitPanel_->getScale() <= 0.f;
}

void SelectionScene::openOrderDialogue() {
    dimmer_->setVisible(true);
    scaleDialogue(*orderDialogue_, 0.2f, 1.f);
}

void SelectionScene::closeOrderDialogue() {
    dimmer_->setVisible(false);
    scaleDialogue(*orderDialogue_, 0.1f, 0.f);
}

void SelectionScene::openQuitDialogue() {
    dimmer_->setVisible(true);
    scaleDialogue(*quitPanel_, 0.2f, 1.f);
    play(kDialogueSound);
}

void SelectionScene::closeQuitDialogue() {
    dimmer_->setVisible(false);
    scaleDialogue(*quitPanel_, 0.1f, 0.f);
}

// --- touches ------------------------------------------------------------------

void SelectionScene::onTouchBegan(const eng::Touch& touch) {
    const eng::Vec2 p = touch.getLocation();
    // Read once, so a dialogue opened further down does not change the remaining tests for the
    // same touch.
    const bool closed = areDialoguesClosed();

    if (hits(backButton_.get(), p) && closed) {
        backButton_->setScale(0.7f);
        play(kButtonSound);
    }
    // No test of closed here: these buttons can be hit only while the quit panel has a size.
    for (eng::Sprite* button : {yesButton_.get(), noButton_.get()}) {
        if (hits(button, p)) {
            button->setScale(0.9f);
            play(kButtonSound);
        }
    }
    for (auto& icon : bookIcons_) {
        if (hits(icon.get(), p) && closed) {
            icon->setScale(0.9f);
            play(kDishPickSound);
        }
    }
    if (hits(menuButton_.get(), p) && closed) {
        sendAnalytics("ActivityScreen_Menu_Btn");
        openOrderDialogue();
        play(kButtonSound);
        play(kDialogueSound);
    }
    // These icons belong to the order dialogue, so its scale of 0 keeps them out of reach while it
    // is closed.
    for (auto& icon : dialogueIcons_) {
        if (hits(icon.get(), p)) {
            icon->setScale(0.9f);
            play(kButtonSound);
        }
    }
    if (hits(closeButton_.get(), p)) {
        closeOrderDialogue();
        play(kButtonSound);
    }
    if (hits(moreAppsButton_.get(), p) && closed) {
        sendAnalytics("ActivityScreen_MoreApps_Btn");
        play(kButtonSound);
        AdManager::getinstance()->OpenUrl(AdManager::getinstance()->developerPageUrl);
    }
    if (hits(rateUsButton_.get(), p) && closed) {
        sendAnalytics("ActivityScreen_RateUs_Btn");
        play(kButtonSound);
        AdManager::getinstance()->ShowRateButtonDialogue();
    }
}

void SelectionScene::onTouchEnded(const eng::Touch& touch) {
    const eng::Vec2 p = touch.getLocation();
    const bool closed = areDialoguesClosed();

    // The press only shrank the button; the quit dialogue opens on release.
    if (hits(backButton_.get(), p) && closed) {
        backButton_->setScale(0.8f);
        openQuitDialogue();
    }
    if (hits(yesButton_.get(), p)) {
        yesButton_->setScale(1.f);
        leaveToMenu();
    }
    if (hits(noButton_.get(), p)) {
        noButton_->setScale(1.f);
        closeQuitDialogue();
    }
    for (auto& icon : bookIcons_) {
        if (hits(icon.get(), p) && closed) {
            icon->setScale(1.f);
            dishTapped(*icon);
        }
    }
    for (auto& icon : dialogueIcons_) {
        if (hits(icon.get(), p)) {
            icon->setScale(1.f);
            orderDish(icon->getTag());
        }
    }
}

void SelectionScene::onKeyBack() {
    openQuitDialogue();
}

void SelectionScene::dishTapped(const eng::Sprite& icon) {
    const int tag = icon.getTag();
    // The right dish is accepted whether or not the customer is ready; only the refusal below
    // waits for that.
    if (tag == requiredDish_) {
        startDish(tag);
        return;
    }
    eng::log("dish tapped tag = %d dishrequired  = %d", tag, requiredDish_);
    if (customerReady_) {
        // Cleared until showhappyface, so quick taps on wrong dishes cannot stack several shakes
        // and voices.
        customerReady_ = false;
        rotatecharacterhead(customer_.body->getTag());
    }
}

void SelectionScene::startDish(int dishId) {
    const DishEntry* dish = dishEntry(dishId);
    if (!dish) return;
    // Built before anything is left, so a name without a scene costs nothing and the counter stays
    // as it was.
    auto first = makeSceneByName(dish->firstScene);
    if (!first) {
        eng::log("%s is not in the game yet; staying at the counter", dish->firstScene);
        return;
    }
    SceneChange::immediate().replaceWith(std::move(first));
    AdManager::getinstance()->ShowAddatPlacement(kAdPlacement);
}

void SelectionScene::orderDish(int dishId) {
    // Set before the change of scene, because the new counter's chooseDish reads it while that
    // scene is being built.
    poptagSelected = dishId;
    SceneChange::fade(1.f).replaceWith(&SelectionScene::scene);
}

void SelectionScene::leaveToMenu() {
    auto menu = makeSceneByName("MenuScene");
    if (!menu) {
        eng::log("MenuScene is not in the game yet; staying at the counter");
        return;
    }
    SceneChange::slideInTop(1.f).replaceWith(std::move(menu));
}

eng::Sprite* SelectionScene::bookIcon(int dishId) const {
    // Ids start at 1 and the vector at 0, so dish 1 is element 0. An id outside the range gives
    // nullptr.
    return dishId >= 1 && dishId <= int(bookIcons_.size()) ? bookIcons_[dishId - 1].get() : nullptr;
}

eng::Sprite* SelectionScene::dialogueIcon(int dishId) const {
    return dishId >= 1 && dishId <= int(dialogueIcons_.size()) ? dialogueIcons_[dishId - 1].get()
                                                               : nullptr;
}
