/*
 * Starts each layer at the director's window size, with its anchor at (0, 0).
 */
#include "engine/Layer.h"

#include "engine/Director.h"

namespace eng {

Layer::Layer() {
    setAnchorPoint({0.f, 0.f});
    setContentSize(Director::getInstance().getWinSize());
}

std::shared_ptr<Layer> Layer::create() {
    return std::make_shared<Layer>();
}

}  // namespace eng
