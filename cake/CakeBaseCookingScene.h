#pragma once
// Baking the cake in the microwave (kitchen/Microwave): the mould of batter
// is dragged into the oven, bakes for five seconds while the batter turns
// into cake during the last one, and is dragged back out when the bell has
// rung and the door is open.

#include <memory>

#include "app/ActivitySceneFrame.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "kitchen/Microwave.h"

class CakeBaseCookingScene : public eng::Layer {
public:
    static constexpr float kBakeSeconds = 5.f;

    static std::shared_ptr<eng::Scene> scene();

    bool init() override;
    void onTouchBegan(const eng::Touch& touch) override;
    void onTouchMoved(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onKeyBack() override;

    // Run at the ends of the oven's action sequences.
    void StartMicrowaveoven();
    void showstarsParticle();

    // --- read access for tests ---------------------------------------------------
    const ActivitySceneFrame& frame() const { return frame_; }
    const Microwave& oven() const { return oven_; }
    eng::Sprite& mould() const { return oven_.dish(); }
    eng::Sprite& bakedCake() const { return *bakedCake_; }

private:
    Microwave::Config ovenConfig();
    ActivitySceneFrameConfig frameConfig();

    ActivitySceneFrame frame_;
    Microwave oven_;
    std::shared_ptr<eng::Sprite> bakedCake_;
};
