#include "kitchen/InstructionDialogue.h"

#include "app/SceneElement.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Log.h"

namespace act = eng::act;

namespace {
constexpr eng::Vec2 kOkButtonPosition{248.f, 20.281769f};
constexpr int kOkButtonZ = 1;
constexpr eng::Vec2 kScreenCentre{320.f, 480.f};
constexpr float kPopInSeconds = 0.3f;
constexpr float kCloseSeconds = 0.2f;
}  // namespace

void InstructionDialogue::build(eng::Node& layer, Config config) {
    if (dialogue_) {
        eng::log("InstructionDialogue: built already; build ignored");
        return;
    }
    config_ = std::move(config);

    dimmer_ = config_.dimmer;
    if (!dimmer_) {
        dimmer_ = addSceneElement(
            layer, {.picture = kDimmerPicture, .position = kScreenCentre, .z = config_.dimmerZ});
    } else if (dimmer_->getLocalZOrder() != config_.dimmerZ) {
        // Only when it moves: reordering sends it behind its equals' later arrivals.
        layer.reorderChild(dimmer_.get(), config_.dimmerZ);
    }
    dimmer_->setVisible(false);

    dialogue_ = addSceneElement(
        layer, {.picture = config_.picture, .position = config_.position, .z = config_.z});
    dialogue_->setScale(0.f);  // closed: no point converts into it, so OK takes no hits
    okButton_ = addSceneElement(
        *dialogue_, {.picture = kOkButtonPicture, .position = kOkButtonPosition, .z = kOkButtonZ});

    dialogue_->runAction(act::seq(act::delay(kDelaySeconds), act::callFunc([] {
                                      eng::AudioEngine::getInstance().playEffect(kPopUpSound);
                                  }),
                                  act::scaleTo(kPopInSeconds, 1.f)));
    dimmer_->runAction(act::seq(act::delay(kDelaySeconds), act::show()));
}

bool InstructionDialogue::touchBegan(eng::Vec2 p) {
    if (!dialogue_ || okPressed_) return false;
    if (!okButton_->boundingBox().containsPoint(dialogue_->convertToNodeSpace(p))) return false;
    // Once: a second tap while it closes would start the game again.
    okPressed_ = true;
    eng::AudioEngine::getInstance().playEffect(kButtonSound);
    // Pressed while it pops in: the pop-in must not stand it up again.
    dialogue_->stopAllActions();
    dialogue_->runAction(act::scaleTo(kCloseSeconds, 0.f));
    dimmer_->setVisible(false);
    if (config_.onOk) config_.onOk();
    return true;
}

bool InstructionDialogue::isClosed() const {
    return !dialogue_ || dialogue_->getScale() <= 0.f;
}
