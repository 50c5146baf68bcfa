#pragma once
// Actions stepped through the real action manager, on real nodes in a running scene.
#include <gtest/gtest.h>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace eng {

inline constexpr float kFrame = 1.f / 60.f;

class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance().reset();
        scene_ = Scene::create("ActionTest");
        Director::getInstance().runWithScene(scene_);
        Director::getInstance().mainLoop(0.f);
        node_ = addNode();
    }
    void TearDown() override { Director::getInstance().reset(); }

    Ref<Node> addNode() {
        auto n = Node::create();
        scene_->addChild(n);
        return n;
    }
    static ActionManager& manager() { return Director::getInstance().getActionManager(); }
    static void step(float dt) { manager().update(dt); }
    // Whole frames of 1/60 s.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) step(kFrame);
    }

    Ref<Scene> scene_;
    Ref<Node> node_;
};

}  // namespace eng
