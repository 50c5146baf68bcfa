/*
 * Moves a marker along a bar and judges the food by where the marker is, with no timer of its own.
 * The run and the burn call are both actions on the marker, so stopping its actions ends them
 * together. Until build has made the marker, the other methods do nothing and the window counts as
 * missed.
 */
#include "kitchen/FryingGauge.h"

#include "app/SceneElement.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Log.h"

namespace act = eng::act;

void FryingGauge::build(eng::Node& parent, Config config) {
    if (marker_) {
        eng::log("FryingGauge: built already; build ignored");
        return;
    }
    config_ = std::move(config);

    // The fill shows the zones, so it stays full; only the marker moves.
    auto [bar, fill] = addTurnedBar(
        parent, {.picture = kBarPicture, .position = config_.barPosition, .z = config_.barZ},
        kFillPicture, 100.f);
    bar_ = std::move(bar);
    fill_ = std::move(fill);

    marker_ = eng::Sprite::create(kMarkerPicture);
    marker_->setPosition(config_.markerStart);
    parent.addChild(marker_, config_.markerZ);

    setVisible(config_.visibleAtStart);
}

void FryingGauge::startFrying() {
    if (!marker_) return;
    // Clears the old run first, or two moves and two burn calls would act on one marker.
    reset();
    // With the default values the marker enters the window after about 5.6 seconds (221 / 39.6)
    // and leaves it after about 8.1 (320 / 39.6).
    marker_->runAction(act::moveTo(config_.runSeconds, config_.markerEnd));
    if (config_.onBurnt && config_.burnSeconds > 0.f) {
        // On the marker: stopping it for a take-out or a flip cancels the burn.
        marker_->runAction(act::seq(act::delay(config_.burnSeconds),
                                    act::callFunc([this] { config_.onBurnt(); })));
    }
    for (const char* loop : config_.fryingLoops)
        eng::AudioEngine::getInstance().playEffect(loop, true);
}

// Halts the marker only; the frying loops play on until the effects are stopped, as touchInWindow
// does.
void FryingGauge::stop() {
    if (marker_) marker_->stopAllActions();
}

void FryingGauge::reset() {
    if (!marker_) return;
    marker_->stopAllActions();
    marker_->setPosition(config_.markerStart);
}

bool FryingGauge::isInWindow() const {
    if (!marker_) return false;
    const float x = marker_->getPositionX();
    // Both ends are excluded: exactly 347 is still too early by default. Only the position counts,
    // so a marker stopped inside the window keeps answering true.
    return x > config_.windowFromX && x < config_.windowToX;
}

bool FryingGauge::touchInWindow() {
    if (!isInWindow()) return false;
    eng::AudioEngine::getInstance().stopAllEffects();
    return true;
}

void FryingGauge::setVisible(bool visible) {
    if (!marker_) return;
    bar_->setVisible(visible);
    marker_->setVisible(visible);
}
