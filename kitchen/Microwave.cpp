/*
 * Takes one dish through one bake, driven by touches and by chains of timed actions. The dish's
 * tag (1 while held), dishMovable_ and baked_ tell the touch handlers which step is next. A drag
 * onto the oven point locks the dish and leads through closeDoor and startBaking to stopBaking,
 * which unlocks it; a tap on the door and a drag home then end in takeDishOut and showSteam. Steps
 * that end a chain go through runStep, so a hook that leaves out its operation breaks the sequence
 * there. build must come before any touch, as the sprites are null until then.
 */
#include "kitchen/Microwave.h"

#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/ProgressTimer.h"

using eng::Vec2;
namespace act = eng::act;

namespace {

eng::AudioEngine& audio() {
    return eng::AudioEngine::getInstance();
}

}  // namespace

void Microwave::build(eng::Layer& layer, ActivitySceneFrame& frame, Config config) {
    layer_ = &layer;
    frame_ = &frame;
    config_ = std::move(config);

    oven_ = addSceneElement(layer, config_.oven);
    closedDoor_ = addSceneElement(layer, config_.closedDoor);
    // The configured position is a point of the oven, so the oven has to be placed first.
    closedDoor_->setPosition(oven_->convertToWorldSpace(config_.closedDoor.position));
    openDoor_ = addSceneElement(*oven_, config_.openDoor);
    light_ = addSceneElement(layer, config_.light);
    light_->setOpacity(0);

    dish_ = addSceneElement(layer, config_.dish);
    dish_->setPosition(config_.homePoint);
    dish_->setTag(0);

    const Steam& s = config_.steam;
    steam_ = eng::ParticleSystem::createSmoke();
    steam_->setPosition(s.position);
    steam_->setEmissionRate(s.emissionRate);
    steam_->setPosVar(s.positionVariance);
    steam_->setStartSize(s.startSize);
    steam_->setEndSize(s.endSize);
    steam_->setEmitterMode(eng::ParticleSystem::EmitterMode::Gravity);
    steam_->setStartColor(s.startColour);
    steam_->setEndColor(s.endColour);
    steam_->stopSystem();
    dish_->addChild(steam_, s.z);
}

// Reads the points from config_, so call it after build; earlier, the hint would start from the
// default home point.
void Microwave::configureFrame(ActivitySceneFrameConfig& frame) const {
    using Config = ActivitySceneFrameConfig;
    frame.progressBar = Config::ProgressBar::Shown;
    frame.hand.enabled = true;
    frame.hand.motion = Config::HandPointer::Motion::Drag;
    frame.hand.from = config_.homePoint;
    frame.hand.to = config_.ovenPoint;
    frame.hand.z = 3;
}

void Microwave::runStep(const std::function<void()>& hook, void (Microwave::*step)()) {
    if (hook) {
        hook();
    } else {
        (this->*step)();
    }
}

// --- touches ----------------------------------------------------------------------

void Microwave::touchBegan(Vec2 p) {
    // The door is tested before the dish behind it, and the return keeps one touch from both
    // opening the door and picking up the dish.
    if (baked_ && closedDoor_->isVisible() && closedDoor_->boundingBox().containsPoint(p)) {
        openDoorOnTheBakedDish();
        return;
    }
    if (dishMovable_ && dish_->boundingBox().containsPoint(p)) pickUpDish();
}

void Microwave::touchMoved(Vec2 p) {
    if (dish_->getTag() != 1 || !dishMovable_) return;
    dish_->setPosition(p + config_.carryOffset);
    // Full size at home, smaller as it nears the oven.
    const float toOven = p.distance(config_.ovenPoint);
    const float homeToOven = config_.homePoint.distance(config_.ovenPoint);
    // With the defaults a finger half way gives 0.7 + 0.3 x 0.5 = 0.85, and one twice as far off
    // as home gives 1.3. Equal points would divide by zero, so the scale is then left alone.
    if (homeToOven > 0.f) {
        dish_->setScale(config_.scaleAtOven + config_.scaleRange * toOven / homeToOven);
    }

    // Both drops happen during the drag, without waiting for the finger to lift; the box is taken
    // after the move and the scaling.
    const eng::Rect box = dish_->boundingBox();
    if (!baked_ && box.containsPoint(config_.ovenPoint)) {
        putDishInOven();
    } else if (baked_ && box.containsPoint(config_.homePoint)) {
        takeDishOut();
    }
}

void Microwave::touchEnded() {
    if (dish_->getTag() != 1 || !dishMovable_) return;
    if (baked_) {
        dropBakedDish();
    } else {
        returnDishHome();
    }
}

// --- the door and the dish ------------------------------------------------------------

void Microwave::openDoorOnTheBakedDish() {
    openDoor_->setVisible(true);
    closedDoor_->setVisible(false);
    frame_->startHandDragHint(config_.ovenPoint, config_.homePoint);
    // The door pulse may have been stopped half way down.
    if (frame_->hand()) frame_->hand()->setScale(1.f);
    audio().playEffect(config_.doorOpenSound);
}

void Microwave::closeDoor() {
    closedDoor_->setVisible(true);
    openDoor_->setVisible(false);
    audio().playEffect(config_.doorCloseSound);
}

// The first pick opens the door for the dish. After baking the door has its own tap, so the pick
// only hides the steam, until dropBakedDish or showSteam brings it back.
void Microwave::pickUpDish() {
    dish_->setTag(1);
    if (!baked_) {
        openDoor_->setVisible(true);
        closedDoor_->setVisible(false);
        frame_->hideHand();
        audio().playEffect(config_.doorOpenSound);
    } else {
        steam_->setVisible(false);
        audio().playEffect(config_.pickSound);
    }
}

void Microwave::putDishInOven() {
    // Locked before the moves start, so no touch can pull the dish off its path. Move and scale
    // run side by side and the chain hangs on the scale: with the defaults the door closes at 0.5
    // s and baking starts at 1 s.
    dish_->setTag(0);
    dishMovable_ = false;
    dish_->runAction(act::moveTo(config_.goInSeconds, config_.inOvenPosition));
    dish_->runAction(
        act::seq(act::scaleTo(config_.goInSeconds, config_.inOvenScale),
                 act::callFunc([this] { runStep(config_.doorCloses, &Microwave::closeDoor); }),
                 act::delay(config_.doorPauseSeconds),
                 act::callFunc([this] { runStep(config_.ovenStarts, &Microwave::startBaking); })));
}

void Microwave::returnDishHome() {
    dish_->runAction(act::moveTo(config_.returnSeconds, config_.homePoint));
    dish_->setTag(0);
    dish_->setScale(1.f);
    openDoor_->setVisible(false);
    closedDoor_->setVisible(true);
    frame_->showHand();
    audio().playEffect(config_.doorCloseSound);
}

void Microwave::dropBakedDish() {
    steam_->setVisible(true);
    if (!dish_->boundingBox().containsPoint(config_.ovenPoint)) {
        takeDishOut();
        return;
    }
    // Still over the oven: it stays there. Unless the scene keeps it held, a
    // later drag elsewhere does not pull it along; it can be picked up again.
    if (!config_.staysHeldOverOven) dish_->setTag(0);
}

// Reached from the drag or from the release. The cleared tag keeps the release after a finished
// drag from running it again, and the dish stays locked, since only stopBaking unlocks it.
void Microwave::takeDishOut() {
    dishMovable_ = false;
    dish_->setTag(0);
    dish_->runAction(act::moveTo(config_.takeOutSeconds, config_.homePoint));
    dish_->runAction(act::seq(act::scaleTo(config_.takeOutSeconds, 1.f), act::callFunc([this] {
                                  runStep(config_.takenOut, &Microwave::showSteam);
                              })));
    frame_->hideHand();
}

// --- the oven -----------------------------------------------------------------------------

void Microwave::startBaking() {
    steam_->resetSystem();

    // The fill's action is also the timer: stopping the fill's actions would keep stopBaking from
    // running.
    if (const auto& fill = frame_->progressFill()) {
        fill->runAction(act::seq(
            act::progressFromTo(config_.bakeSeconds, 0.f, 100.f),
            act::callFunc([this] { runStep(config_.ovenStops, &Microwave::stopBaking); })));
    } else {
        // No bar to time it: the oven times itself.
        layer_->runAction(act::seq(act::delay(config_.bakeSeconds), act::callFunc([this] {
                                       runStep(config_.ovenStops, &Microwave::stopBaking);
                                   })));
    }

    light_->runAction(act::repeatForever(
        act::seq(act::fadeIn(config_.lightFadeSeconds), act::fadeOut(config_.lightFadeSeconds))));
    audio().playEffect(config_.ovenSound);

    // Out and back by the same amount, so a full pass, 0.2 s with the defaults, ends where it
    // began. The open door needs no shake of its own, as it moves with its parent, the oven.
    for (eng::Sprite* shaking : {oven_.get(), closedDoor_.get(), dish_.get()}) {
        shaking->runAction(
            act::repeatForever(act::seq(act::moveBy(config_.shakeSeconds, config_.shake),
                                        act::moveBy(config_.shakeSeconds, -config_.shake))));
    }
}

void Microwave::stopBaking() {
    if (const auto& hand = frame_->hand()) {
        hand->stopAllActions();
        hand->setPosition(config_.doorHintPoint);
        hand->setVisible(true);
        hand->runAction(act::repeatForever(
            act::seq(act::scaleTo(config_.handPulseSeconds, config_.handPulseScale),
                     act::scaleTo(config_.handPulseSeconds, 1.f))));
    }
    if (const auto& bar = frame_->progressBar()) bar->setVisible(false);

    // The shaking objects stay where the shake left them.
    for (eng::Sprite* shaking : {oven_.get(), closedDoor_.get(), dish_.get(), light_.get()})
        shaking->stopAllActions();
    light_->setOpacity(0);

    dishMovable_ = true;
    baked_ = true;

    // Silences the oven, and every other effect, before the bell; the other way round the bell
    // would be cut off.
    audio().stopAllEffects();
    audio().playEffect(config_.bellSound);
}

// Undoes the hiding by pickUpDish, then sets the colours before the restart so that the new
// particles take them.
void Microwave::showSteam() {
    steam_->setVisible(true);
    steam_->setStartColor(config_.steam.startColour);
    steam_->setEndColor(config_.steam.endColour);
    steam_->resetSystem();
}
