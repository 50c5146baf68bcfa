#pragma once
// The first pizza scene: five ingredients dragged from the shelf into the bowl
// in a fixed order (water, flour, cooking oil, sugar, salt), then a spoon that
// stirs the dough while it is moved briskly inside the bowl (kitchen/MixingBowl).

#include <memory>

#include "app/ActivitySceneFrame.h"
#include "engine/Layer.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "kitchen/MixingBowl.h"

class DoughMakingScene : public eng::Layer {
public:
    static constexpr int kIngredientCount = 5;
    // The step after the salt: the spoon is due.
    static constexpr int kMixingStep = kIngredientCount + 1;

    static std::shared_ptr<eng::Scene> scene();

    bool init() override;
    void onTouchBegan(const eng::Touch& touch) override;
    void onTouchMoved(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onKeyBack() override;

    // Run at the end of each tool's pour motion.
    void WaterjugMoveCompleted();
    void FlourBagMoveCompleted();
    void CookingoilBottleMoveCompleted();
    void SugarBagMoveCompleted();
    void SaltBottleMoveCompleted();

    void StartMixingDough();
    void StopMixingDough();
    void DoughMixingCompleted();

    // --- read access for tests ---------------------------------------------------
    // Ingredients by index 0..4 (tag - 1): water, flour, cooking oil, sugar, salt.
    int step() const { return bowl_.step(); }
    bool areToolsEnabled() const { return bowl_.areToolsEnabled(); }
    bool isMixingDone() const { return bowl_.isMixingDone(); }
    eng::Sprite& icon(int index) const { return bowl_.icon(index); }
    eng::Sprite& tool(int index) const { return bowl_.tool(index); }
    eng::ParticleSystem& stream(int index) const { return *bowl_.stream(index); }
    // The ingredient's layer in the bowl; index 5 is the finished dough.
    eng::Sprite& inBowl(int index) const { return bowl_.layer(index); }
    eng::Sprite& bowl() const { return bowl_.bowl(); }
    eng::Sprite& bowlContents() const { return bowl_.contents(); }
    eng::Sprite& spoon() const { return bowl_.stirrer(); }
    eng::Sprite& spoonTip() const { return bowl_.stirrerTip(); }
    eng::Sprite& mixingArea() const { return bowl_.mixingArea(); }
    // The pour target marker in world space.
    eng::Vec2 pourTarget() const { return bowl_.pourTarget(); }
    // Where the spoon rests beside the bowl while it is not held.
    eng::Vec2 spoonRestPosition() const { return bowl_.stirrerRestPosition(); }
    const ActivitySceneFrame& frame() const { return frame_; }

private:
    MixingBowl::Config bowlConfig();
    ActivitySceneFrameConfig frameConfig() const;

    ActivitySceneFrame frame_;
    MixingBowl bowl_;
};
