/*
 * Seats a customer by placing a shared figure according to its row of looks, then hangs a hidden
 * mouth on the head, so the mouth follows the head and is placed in its space.
 */
#include "app/SeatedCustomer.h"

namespace {
constexpr const char* kChairPicture = "common/Eating Scene_chair.png";
constexpr eng::Vec2 kChairAt{320.f, 395.493f};
}  // namespace

SeatedCustomer SeatedCustomer::seat(eng::Node& layer, int id) {
    SeatedCustomer seated;
    seated.chair_ = eng::Sprite::create(kChairPicture);
    seated.chair_->setPosition(kChairAt);
    layer.addChild(seated.chair_, kChairZ);

    seated.figure_ = CustomerFigure::addTo(layer, id, kBodyZ);
    const CustomerLook& look = *seated.figure_.look;
    seated.figure_.body->setPosition(look.seatedAt);

    seated.mouth_ = eng::Sprite::create(look.eatingMouth);
    seated.mouth_->setPosition(look.mouthAt);
    seated.mouth_->setVisible(false);
    seated.figure_.head->addChild(seated.mouth_, 1);
    return seated;
}

eng::ActionPtr SeatedCustomer::chewing() {
    using namespace eng::act;
    // Four waits of 0.1 s make 0.4 s, and the last step hides the mouth, ready for another bite.
    return seq(delay(0.1f), show(), delay(0.1f), hide(), delay(0.1f), show(), delay(0.1f), hide());
}

void SeatedCustomer::chew() const {
    if (mouth_) mouth_->runAction(chewing());
}
