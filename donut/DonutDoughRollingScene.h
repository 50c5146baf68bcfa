#pragma once
// The second donut scene: the lump of dough rolled out with brisk strokes of
// the pin until it reaches full size, then the cutter pressed onto it, over
// the faint ghost that shows where it belongs, to stamp out the donuts.

#include <memory>

#include "app/ActivitySceneFrame.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

class DonutDoughRollingScene : public eng::Layer {
public:
    static std::shared_ptr<eng::Scene> scene();

    bool init() override;
    void onTouchBegan(const eng::Touch& touch) override;
    void onTouchMoved(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onKeyBack() override;

    void EnableToolsDrag();
    void PlayToolSound();
    void ShowStarsParticle();

    // --- read access for tests ---------------------------------------------------
    bool areToolsEnabled() const { return toolsEnabled_; }
    bool isCutDone() const { return cutDone_; }
    eng::Sprite& dough() const { return *dough_; }
    eng::Sprite& rollingArea() const { return *rollingArea_; }
    eng::Sprite& rollingPin() const { return *rollingPin_; }
    eng::Sprite& pinMarker() const { return *pinMarker_; }
    eng::Sprite& cutDough() const { return *cutDough_; }
    eng::Sprite& cutter() const { return *cutter_; }
    eng::Sprite& cutterGhost() const { return *cutterGhost_; }
    // Where the cutter waits once it has slid in.
    eng::Vec2 cutterRestPosition() const;
    const ActivitySceneFrame& frame() const { return frame_; }

private:
    void addDough();
    void addTools();
    ActivitySceneFrameConfig frameConfig() const;

    void pickTools(eng::Vec2 p);
    void roll(const eng::Touch& touch);
    void finishRolling();
    void moveCutter(eng::Vec2 p);
    void cut();
    void releaseTools();

    ActivitySceneFrame frame_;
    std::shared_ptr<eng::Sprite> dough_;
    std::shared_ptr<eng::Sprite> rollingArea_;
    std::shared_ptr<eng::Sprite> rollingPin_;
    std::shared_ptr<eng::Sprite> pinMarker_;
    std::shared_ptr<eng::Sprite> cutDough_;
    std::shared_ptr<eng::Sprite> cutter_;
    std::shared_ptr<eng::Sprite> cutterGhost_;

    // The pin or the cutter may be picked up; off while the cutter comes in
    // and for good after the cut.
    bool toolsEnabled_ = true;
    bool cutDone_ = false;
    // The cutter has slid in, once the rolling is done.
    bool cutterIn_ = false;
};
