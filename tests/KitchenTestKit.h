#pragma once
// What the kitchen mechanism tests share: a small test layer, set up and
// initialised in a scene of its own, made the running scene.

#include <memory>

#include "engine/Director.h"
#include "engine/Scene.h"

namespace kitchentest {

// `setUp(layer)` runs before the layer's init; the director owns the scene.
template <class L, class SetUp>
L& runTestLayer(SetUp&& setUp) {
    auto scene = eng::Scene::create();
    auto layer = std::make_shared<L>();
    setUp(*layer);
    layer->init();
    scene->addChild(layer);
    eng::Director::getInstance().runWithScene(scene);
    return *layer;
}

}  // namespace kitchentest
