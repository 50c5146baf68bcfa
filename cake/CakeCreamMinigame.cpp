/*
 * Plays a fruit-catching game: fruits glide across in three rows, a question mark turns into the
 * picture of one kind, and tapping a matching fruit sends it jumping into the basket and fills the
 * bar by a tenth. Two schedules, started when the instructions are closed with OK, drive the
 * spawning and the questions. Both keep ticking during a pause and after the end, so running_
 * decides whether they and the touches have any effect. Kinds are compared through node tags, on
 * the gliding fruits as well as on the asked icon. The full bar ends the game and reveals the next
 * button.
 */
#include "cake/CakeCreamMinigame.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/Random.h"
#include "app/SceneElement.h"
#include "app/SceneRegistry.h"
#include "bridge/AdManager.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"

using eng::Vec2;
namespace act = eng::act;

namespace {

constexpr const char* kBackground = "cakecreamminigame/bg.jpg";
constexpr int kBackgroundZ = -11;
// The number is the fruit's kind, counted from 1.
constexpr const char* kFruitFormat = "cakecreamminigame/fruits/%d.png";

// Also the lifetime of a fruit. With a new one each second, a row holds about three at a time.
constexpr float kTravelSeconds = 3.f;
constexpr float kSpawnSeconds = 1.f;
// Fruits start and end this far outside the screen.
constexpr float kFruitMargin = 92.f;
constexpr int kFruitZ = 1;

// One lane of fruits. The direction decides which side a fruit starts from; it leaves on the
// other.
struct RowLine {
    CakeCreamMinigame::Row row;
    float y;
    bool leftToRight;
};
// In spawning order.
constexpr RowLine kRows[] = {
    {CakeCreamMinigame::Top, 655.77484f, true},
    {CakeCreamMinigame::Middle, 490.986f, false},
    {CakeCreamMinigame::Bottom, 323.66205f, true},
};

// Indexed by kind minus one, so there must be at least kFruitKinds entries.
constexpr eng::Color4F kBurstColours[] = {
    {0.5137255f, 0.23529412f, 0.9294118f, 1.f},
    {1.f, 0.46666667f, 0.0000153787f, 1.f},
    {0.53333336f, 0.7411765f, 0.f, 1.f},
    {0.85882354f, 0.011764706f, 0.f, 1.f},
};

constexpr const char* kBasketBackPicture = "cakecreamminigame/basket_back.png";
constexpr const char* kBasketFrontPicture = "cakecreamminigame/basket_front.png";
// At full size the middle of each basket picture lies at this height: addBasket puts the bottom
// edge half a picture lower.
constexpr float kBasketTopY = 183.380295f;
constexpr int kBasketBackZ = 1;
constexpr int kBasketFrontZ = 3;
constexpr int kJumpingFruitZ = 2;  // between the basket's halves
constexpr SceneElement kSpeechBubble{.picture = "cakecreamminigame/speech bubble_top.png",
                                     .position = {321.f, 789.01404f},
                                     .z = 1,
                                     .visible = false};
constexpr SceneElement kQuestionMark{.picture = "cakecreamminigame/questionmark.png",
                                     .position = {321.f, 789.01404f},
                                     .z = 1,
                                     .visible = false};
// A tag of -1 means that nothing is asked. Kinds start at 1, so no fruit can match it.
constexpr SceneElement kAskedFruitIcon{.picture = "cakecreamminigame/fruits/1.png",
                                       .position = {321.f, 789.01404f},
                                       .z = 1,
                                       .tag = -1,
                                       .visible = false};
constexpr const char* kInstructionPicture = "cakecreamminigame/dlg_cake_find ingredients_bg.png";
constexpr Vec2 kProgressBarPosition{320.f, 919.4365f};
constexpr int kButtonsZ = 2;
constexpr int kQuitPanelZ = 3;

constexpr const char* kBurstTexture = "fruitsminigame/particle_texture.png";
constexpr Vec2 kBurstPosition{320.f, 246.3803f};
constexpr int kBurstZ = 1;

constexpr float kFirstQuestionSeconds = 2.f;
// The mark changes colour for about 2 of these 4 seconds, which leaves about 2 seconds to tap the
// fruit shown.
constexpr float kQuestionSeconds = 4.f;
constexpr float kTintSeconds = 0.666f;
constexpr float kMarkGrowSeconds = 0.2f;
constexpr float kMarkScale = 1.5f;
constexpr float kMarkFadeSeconds = 0.1f;
// Ten correct picks fill the bar.
constexpr float kPercentPerPick = 10.f;
constexpr float kBarGrowSeconds = 0.3f;
constexpr float kBarWaitSeconds = 0.7f;
constexpr float kDonePercent = 100.f;
// Lies between the last two stops of the bar: at 90 the game can still be resumed, at 100 it is
// over.
constexpr float kResumableBelow = 99.f;
constexpr float kRushSpeed = 3.f;
constexpr float kPressedScale = 0.9f;

constexpr float kJumpSeconds = 1.f;
constexpr float kJumpTop = 710.1409f;
constexpr float kAboveBasket = 30.f;
// The shrinking ends at 0.666 + 0.333 = 0.999 seconds, just as the one-second jump lands, so the
// fruit vanishes at the basket and not in the air.
constexpr float kShrinkAfter = 0.666f;
constexpr float kShrinkSeconds = 0.333f;
constexpr float kBasketSquashSeconds = 0.1f;

constexpr const char* kQuestionSound = "cakecreamminigame/questionmarksound.mp3";
constexpr const char* kWrongSound = "cakecreamminigame/wrongsound.mp3";
constexpr const char* kDropSounds[] = {
    "cakecreamminigame/braces sticker_dropping sound_1.mp3",
    "cakecreamminigame/braces sticker_dropping sound_2.mp3",
};
constexpr const char* kTickPicture = "cakecreamminigame/tick_icon.png";
constexpr const char* kWrongPicture = "cakecreamminigame/wrong_icon.png";
constexpr int kMarkZ = 3;
constexpr const char* kAdPlacement = "Cake_IcingMinigame_NextBtn";

eng::AudioEngine& audio() {
    return eng::AudioEngine::getInstance();
}

void pressButton(eng::Sprite& button) {
    button.setScale(kPressedScale);
    audio().playEffect(ActivitySceneFrame::kButtonSound);
}

float randomZeroToOne() {
    return Utilities::Random::getInstance()->getRandomZerotoOne();
}

// The longest int still gives a path of 40 characters, well within the buffer.
std::string fruitPicture(int kind) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, kFruitFormat, kind);
    return buffer;
}

}  // namespace

std::shared_ptr<eng::Scene> CakeCreamMinigame::scene() {
    return eng::Scene::withLayer<CakeCreamMinigame>("CakeCreamMinigame");
}

// Maps r from 0 to 1 onto the kinds 1 to kFruitKinds: 0.5 becomes 49, and its remainder plus one
// is the kind. The added one keeps 0 from ever being a kind.
int CakeCreamMinigame::fruitKindFor(float r) {
    return int(r * 99.f) % kFruitKinds + 1;
}

int CakeCreamMinigame::askedKindFor(float r) {
    return int(r * 79.f) % kFruitKinds + 1;
}

float CakeCreamMinigame::jumpHeightFrom(float y) {
    float h = kJumpTop - y;
    if (h >= 200.f && h <= 310.f) h += 50.f;
    if (h <= 110.f) h += 150.f;
    return h;
}

// Returns a pointer into the constant table, which the caller must not free, or null for a tag
// that is no fruit kind.
const eng::Color4F* CakeCreamMinigame::burstColourFor(int kind) {
    if (kind < 1 || kind > kFruitKinds) return nullptr;
    return &kBurstColours[kind - 1];
}

// The frame is built before arrangeFrame and the dialogue, because these use its progress bar,
// quit panel and dimmer. No fruit appears yet: the game waits for OK in the dialogue.
bool CakeCreamMinigame::init() {
    if (!eng::Layer::init()) return false;
    frame_.addBanner(*this);
    frame_.addBackground(kBackground, kBackgroundZ);
    addBasket();
    addQuestion();
    frame_.build(frameConfig());
    arrangeFrame();
    addInstructionDialogue();
    addBasketBurst();
    audio().preloadEffect(kQuestionSound);
    return true;
}

ActivitySceneFrameConfig CakeCreamMinigame::frameConfig() {
    using Config = ActivitySceneFrameConfig;
    Config config;
    config.nextScene = findScene("CakeiceMakingScene");
    config.nextChange = SceneChange::fade(0.5f);
    config.beforeNext = [] { AdManager::getinstance()->ShowAddatPlacement(kAdPlacement); };
    config.nextButtonMode = Config::NextButtonMode::HiddenUntilCompletion;
    config.buttonsZ = kButtonsZ;
    config.progressBar = Config::ProgressBar::Shown;
    // The game ends with the pop-up sound alone.
    config.hasStarBurst = false;
    // The No button must do more than close the panel here: it also has to wake the paused game.
    config.onNo = [this] { NoButtonReleased(); };
    return config;
}

// Makes the basket from two pictures at the same place, with room between their z levels for the
// jumping fruit. The anchor at the bottom keeps the basket standing on its base when BasketScale
// squashes it.
void CakeCreamMinigame::addBasket() {
    const eng::Size screen = eng::Director::getInstance().getWinSize();
    for (auto* basket : {&basketBack_, &basketFront_}) {
        const bool back = basket == &basketBack_;
        *basket = eng::Sprite::create(back ? kBasketBackPicture : kBasketFrontPicture);
        (*basket)->setAnchorPoint({0.5f, 0.f});
        (*basket)->setPosition(0.5f * screen.width,
                               kBasketTopY - (*basket)->getContentSize().height / 2.f);
        addChild(*basket, back ? kBasketBackZ : kBasketFrontZ);
    }
}

void CakeCreamMinigame::addQuestion() {
    speechBubble_ = addSceneElement(*this, kSpeechBubble);
    questionMark_ = addSceneElement(*this, kQuestionMark);
    askedFruitIcon_ = addSceneElement(*this, kAskedFruitIcon);
}

// The bar runs higher here, and the quit panel shares the dimmer's level: the
// instruction dialogue stands above both.
void CakeCreamMinigame::arrangeFrame() {
    frame_.progressBar()->setPosition(kProgressBarPosition);
    reorderChild(frame_.quitPanel().get(), kQuitPanelZ);
}

void CakeCreamMinigame::addInstructionDialogue() {
    InstructionDialogueConfig intro;
    intro.picture = kInstructionPicture;
    // Shared with the quit panel, which is why NoButtonReleased checks the dialogue before hiding
    // it.
    intro.dimmer = frame_.dimmer();
    intro.onOk = [this] { StartGame(); };
    intro_.build(*this, std::move(intro));
}

void CakeCreamMinigame::addBasketBurst() {
    basketBurst_ = eng::ParticleSystem::createExplosion();
    basketBurst_->setTexture(kBurstTexture);
    basketBurst_->setTotalParticles(10);
    basketBurst_->setStartSize(15.f);
    basketBurst_->setEndSize(25.f);
    basketBurst_->setPosVar({50.f, 50.f});
    basketBurst_->setStartColor({1.f, 0.f, 0.f, 1.f});
    // Without variance all particles take the exact colour of the caught fruit. The red is only a
    // start value that BasketScale replaces.
    basketBurst_->setStartColorVar({0.f, 0.f, 0.f, 0.f});
    basketBurst_->setEndColor({1.f, 0.f, 0.f, 1.f});
    basketBurst_->setEndColorVar({0.f, 0.f, 0.f, 0.f});
    basketBurst_->setDuration(0.25f);
    basketBurst_->setLife(0.f);
    // With a base life of 0, the variance alone lets particles live, for half a second at most.
    basketBurst_->setLifeVar(0.5f);
    basketBurst_->setPosition(kBurstPosition);
    // Silent until the first fruit lands and BasketScale restarts it.
    basketBurst_->stopSystem();
    addChild(basketBurst_, kBurstZ);
}

// The bar itself is the score, with no separate counter, so a value read while it is growing lies
// between two stops.
float CakeCreamMinigame::progress() const {
    return frame_.progressFill()->getPercentage();
}

// --- spawning -----------------------------------------------------------------------

void CakeCreamMinigame::SpawnFruit() {
    // The schedule is not cancelled by a pause or by the end of the game, so the tick has to be
    // ignored here.
    if (!running_) return;
    const float width = eng::Director::getInstance().getWinSize().width;
    for (const RowLine& line : kRows) {
        const Vec2 left{-kFruitMargin, line.y};
        const Vec2 right{width + kFruitMargin, line.y};
        CreateFruit(line.leftToRight ? left : right, line.leftToRight ? right : left, line.row);
    }
}

void CakeCreamMinigame::CreateFruit(Vec2 start, Vec2 end, Row row) {
    int kind = fruitKindFor(randomZeroToOne());
    // Redrawn against the row's fruits on screen: equal neighbours get rarer,
    // but are not ruled out.
    for (const Fruit& fruit : fruits_) {
        if (fruit.row == row && fruit.sprite->getTag() == kind)
            kind = fruitKindFor(randomZeroToOne());
    }
    auto sprite = eng::Sprite::create(fruitPicture(kind));
    sprite->setPosition(start);
    // The kind goes into the tag, where the repeat check, PickFruit and the basket's burst colour
    // read it.
    addChild(sprite, kFruitZ, kind);
    fruits_.push_back({sprite, row});

    // Removal has its own timer beside the glide. When the glide is sped up at the end, the fruit
    // leaves early and waits outside the screen until this timer ends.
    sprite->runAction(act::seq(act::delay(kTravelSeconds),
                               act::callFuncN([this](eng::Node* n) { DestroyFruit(n); })));
    // Wrapped in a speed action at normal pace, and tagged, so that GotoCakeiceScene can find it
    // later and make it faster.
    eng::ActionPtr glide = act::speed(act::moveTo(kTravelSeconds, end), 1.f);
    glide->setTag(kGlideActionTag);
    sprite->runAction(std::move(glide));
}

// Drops a fruit from the list and the layer when its time is up. It is called from the fruit's own
// action, so the sprite must stay alive until the removal is done.
void CakeCreamMinigame::DestroyFruit(eng::Node* fruit) {
    const auto it = std::find_if(fruits_.begin(), fruits_.end(),
                                 [&](const Fruit& f) { return f.sprite.get() == fruit; });
    if (it == fruits_.end()) return;
    auto keep = it->sprite;  // the list held the last reference to it
    fruits_.erase(it);
    keep->removeFromParent();
}

// --- asking -------------------------------------------------------------------------

void CakeCreamMinigame::AnimateQuestionmark() {
    if (!running_) return;
    // Withdraws the old question at once, so while the mark is changing colour no tap counts as
    // correct.
    askedFruitIcon_->setTag(-1);
    askedFruitIcon_->setVisible(false);
    questionMark_->setVisible(true);
    speechBubble_->setVisible(true);
    // A sequence still running from an earlier question would otherwise reveal its fruit too soon.
    questionMark_->stopAllActions();
    // Three tints of 0.666 seconds: the fruit is revealed after about 2 seconds.
    questionMark_->runAction(
        act::seq(act::tintTo(kTintSeconds, 255, 0, 0), act::tintTo(kTintSeconds, 255, 255, 0),
                 act::tintTo(kTintSeconds, 0, 0, 255), act::callFunc([this] { Showfruiticon(); })));
    // The first question comes after a short wait; from then on the same schedule key runs at the
    // longer interval.
    if (firstQuestion_) {
        firstQuestion_ = false;
        schedule(
            kQuestionSchedule, [this](float) { AnimateQuestionmark(); }, kQuestionSeconds);
    }
    audio().playEffect(kQuestionSound);
}

void CakeCreamMinigame::Showfruiticon() {
    // The tinting goes on during a pause. Returning here leaves nothing asked, and the next
    // scheduled question starts afresh.
    if (!running_) return;
    questionMark_->setVisible(false);
    speechBubble_->setVisible(false);
    const int kind = askedKindFor(randomZeroToOne());
    askedFruitIcon_->setTexture(fruitPicture(kind));
    askedFruitIcon_->setVisible(true);
    // From here on a tap on this kind counts.
    askedFruitIcon_->setTag(kind);
}

// --- picking ------------------------------------------------------------------------

void CakeCreamMinigame::PickFruit(Vec2 point) {
    // Checks the fruits under the finger in spawning order and stops at the first match. Those
    // passed over before it get a cross each, and so does any fruit tapped while nothing is asked.
    std::shared_ptr<eng::Sprite> picked;
    // A copy: a wrong mark does not change the list, but stay safe against it.
    const auto fruits = fruits_;
    for (const Fruit& fruit : fruits) {
        if (!fruit.sprite->boundingBox().containsPoint(point)) continue;
        if (fruit.sprite->getTag() == askedFruitIcon_->getTag()) {
            picked = fruit.sprite;
            break;
        }
        createWrong(fruit.sprite->getPosition());
    }
    if (!picked) return;
    // A copy makes the jump into the basket; the original glides on unseen until its timer removes
    // it.
    picked->setVisible(false);
    SpawnJumpFruit(picked->getTag(), picked->getPosition());
    createGood(picked->getPosition());
}

// A tick or a cross that grows, fades and goes.
void CakeCreamMinigame::showMark(const char* picture, Vec2 point) {
    auto mark = eng::Sprite::create(picture);
    mark->setPosition(point);
    addChild(mark, kMarkZ);
    mark->runAction(act::seq(act::scaleTo(kMarkGrowSeconds, kMarkScale),
                             act::fadeOut(kMarkFadeSeconds), act::removeSelf()));
}

void CakeCreamMinigame::createWrong(Vec2 point) {
    showMark(kWrongPicture, point);
    audio().playEffect(kWrongSound);
}

void CakeCreamMinigame::createGood(Vec2 point) {
    // Makes AnimateQuestionmark set up its schedule again, so the next interval counts from this
    // pick and not from the previous question.
    firstQuestion_ = true;
    AnimateQuestionmark();
    // Comes after the new question has begun, so it also cuts that question's sound and the drop
    // sound is heard alone.
    audio().stopAllEffects();
    showMark(kTickPicture, point);
    // Only odd or even matters: 40 plays the first sound, 41 the second.
    const int n = int(randomZeroToOne() * 79.f);
    audio().playEffect(kDropSounds[n % 2]);
    // The bar is at rest by now: after a pick it grows for 0.3 seconds, while the next fruit to
    // tap is revealed only after about 2. So the picks add up in full tens.
    const float from = progress();
    frame_.progressFill()->runAction(
        act::seq(act::progressFromTo(kBarGrowSeconds, from, from + kPercentPerPick),
                 act::delay(kBarWaitSeconds), act::callFunc([this] { GotoCakeiceScene(); })));
}

// Launches a separate sprite that is not in fruits_, so it can be neither tapped nor halted by
// setFruitsPaused, and a jump once begun runs to its end.
void CakeCreamMinigame::SpawnJumpFruit(int kind, Vec2 point) {
    auto fruit = eng::Sprite::create(fruitPicture(kind));
    fruit->setPosition(point);
    addChild(fruit, kJumpingFruitZ, kind);
    const Vec2 target{basketFront_->getPositionX(), basketFront_->getPositionY() + kAboveBasket};
    // Runs alongside the sequence below, so the fruit shrinks during the last third of its flight.
    fruit->runAction(act::jumpTo(kJumpSeconds, target, jumpHeightFrom(point.y), 1));
    fruit->runAction(act::seq(act::delay(kShrinkAfter), act::scaleTo(kShrinkSeconds, 0.5f),
                              act::hide(),
                              act::callFuncN([this](eng::Node* n) { BasketScale(n); })));
}

void CakeCreamMinigame::BasketScale(eng::Node* fruit) {
    // For an unknown kind the burst keeps the colours it had before.
    if (const eng::Color4F* colour = burstColourFor(fruit->getTag())) {
        basketBurst_->setStartColor(*colour);
        basketBurst_->setEndColor(*colour);
    }
    basketBurst_->resetSystem();
    for (const auto& basket : {basketBack_, basketFront_}) {
        basket->runAction(act::seq(act::scaleTo(kBasketSquashSeconds, 1.f, 0.9f),
                                   act::scaleTo(kBasketSquashSeconds, 1.f, 1.f)));
    }
    // In the basket now; nothing shows it any more.
    fruit->runAction(act::removeSelf());
}

void CakeCreamMinigame::GotoCakeiceScene() {
    // Called one second after each correct pick; before the tenth the bar is not full and the game
    // goes on.
    if (progress() < kDonePercent) return;
    running_ = false;
    for (const Fruit& fruit : fruits_) {
        // A glide that has already ended is no longer found; the cast then gives null and the
        // fruit is passed over.
        if (auto* glide =
                dynamic_cast<eng::SpeedAction*>(fruit.sprite->getActionByTag(kGlideActionTag)))
            glide->setSpeed(kRushSpeed);
    }
    // The last pick has already started a new question, which must not reveal another fruit.
    questionMark_->stopAllActions();
    askedFruitIcon_->setVisible(false);
    questionMark_->setVisible(false);
    speechBubble_->setVisible(false);
    frame_.revealNextButton();
    // Silences what is still playing first, so that the pop-up sound after it is not cut off.
    audio().stopAllEffects();
    PopupSound();
    frame_.progressBar()->setVisible(false);
}

void CakeCreamMinigame::PopupSound() {
    audio().playEffect(ActivitySceneFrame::kDialogueSound);
}

// --- touches ------------------------------------------------------------------------

bool CakeCreamMinigame::isBackButtonHit(Vec2 p) const {
    // While the instructions are open the back button does not react, so the game cannot be paused
    // before it has begun this way.
    return frame_.isBackHit(p) && intro_.isClosed();
}

bool CakeCreamMinigame::isNextButtonHit(Vec2 p) const {
    return frame_.isNextHit(p);
}

void CakeCreamMinigame::onTouchBegan(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    if (running_) PickFruit(p);
    if (isBackButtonHit(p)) pressButton(*frame_.backButton());
    intro_.touchBegan(p);
    if (isNextButtonHit(p)) pressButton(*frame_.nextButton());
    // Yes and no are the frame's: it takes every touch on the open panel.
}

void CakeCreamMinigame::onTouchEnded(const eng::Touch& touch) {
    const Vec2 p = touch.getLocation();
    if (isNextButtonHit(p)) {
        frame_.nextButton()->setScale(1.f);
        // The frame asks for the ad placement just before the scene change.
        frame_.goToNextScene();
    }
    if (isBackButtonHit(p)) PauseGame();
}

void CakeCreamMinigame::onKeyBack() {
    // Opens the dialogue without pausing: the fruits go on behind it.
    frame_.keyBack();
}

void CakeCreamMinigame::StartGame() {
    // Fruits come each second but the first question only after two, so there is something on
    // screen to choose from when it appears.
    schedule(
        kQuestionSchedule, [this](float) { AnimateQuestionmark(); }, kFirstQuestionSeconds);
    schedule(
        kSpawnSchedule, [this](float) { SpawnFruit(); }, kSpawnSeconds);
    running_ = true;
}

void CakeCreamMinigame::PauseGame() {
    // Stops new fruits, questions and picks; the fruits already on their way must be halted
    // separately.
    running_ = false;
    setFruitsPaused(true);
    frame_.backButton()->setScale(1.f);
    frame_.keyBack();  // dimmer, panel up, dialogue sound
}

// Closes the quit panel and brings the game back to where it stood: not begun, under way, or
// already won.
void CakeCreamMinigame::NoButtonReleased() {
    frame_.noButton()->setScale(1.f);
    // The instructions may still stand behind the quit panel, on the same dimmer.
    if (intro_.isOkPressed() || intro_.isClosed()) frame_.dimmer()->setVisible(false);
    frame_.shutQuitPanel();
    // Only a game that has begun is resumed.
    if (!intro_.isOkPressed()) return;
    // A full bar keeps the game over, but its last fruits must still rush
    // off rather than hang frozen on the screen.
    if (progress() < kResumableBelow) running_ = true;
    setFruitsPaused(false);
}

// Pausing the sprite holds its glide and its removal timer together. If the timer ran on, a halted
// fruit would vanish in the middle of the screen.
void CakeCreamMinigame::setFruitsPaused(bool paused) {
    for (const Fruit& fruit : fruits_) {
        if (paused) {
            fruit.sprite->pause();
        } else {
            fruit.sprite->resume();
        }
    }
}
