#pragma once
// The second pizza scene: a small ball of dough that grows a little with every
// brisk stroke of the rolling pin over it, until it is rolled out to full size.

#include <memory>

#include "app/ActivitySceneFrame.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

class DoughRollingScene : public eng::Layer {
public:
    static std::shared_ptr<eng::Scene> scene();

    bool init() override;
    void onTouchBegan(const eng::Touch& touch) override;
    void onTouchMoved(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onKeyBack() override;

    // --- read access for tests ---------------------------------------------------
    bool isRollingOpen() const { return rollingOpen_; }
    eng::Sprite& dough() const { return *dough_; }
    eng::Sprite& rollingPin() const { return *rollingPin_; }
    eng::Sprite& pinMarker() const { return *pinMarker_; }
    eng::Sprite& rollingArea() const { return *rollingArea_; }
    const ActivitySceneFrame& frame() const { return frame_; }

private:
    void addDough();
    void addRollingPin();
    ActivitySceneFrameConfig frameConfig() const;

    void pickRollingPin(eng::Vec2 p);
    void roll(const eng::Touch& touch);
    void completeRolling();
    void releaseRollingPin();

    ActivitySceneFrame frame_;
    std::shared_ptr<eng::Sprite> dough_;
    std::shared_ptr<eng::Sprite> rollingArea_;
    std::shared_ptr<eng::Sprite> rollingPin_;
    std::shared_ptr<eng::Sprite> pinMarker_;

    // The pin may be picked up and the completion has not run yet.
    bool rollingOpen_ = true;
};
