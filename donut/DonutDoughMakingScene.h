#pragma once
// The first donut scene: flour, water, an egg and sugar go into the bowl in
// that order, then the electric hand mixer whirrs and sprays while it is
// rubbed briskly inside the bowl, until the dough is made.

#include <memory>

#include "app/ActivitySceneFrame.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "kitchen/MixingBowl.h"

class DonutDoughMakingScene : public eng::Layer {
public:
    // Ingredients by index (tag - 1).
    enum : int { kFlour, kWater, kEgg, kSugar, kIngredientCount };

    static std::shared_ptr<eng::Scene> scene();

    bool init() override;
    void onTouchBegan(const eng::Touch& touch) override;
    void onTouchMoved(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onKeyBack() override;

    // Run at the end of each ingredient's motion.
    void FlourBagMoveCompleted();
    void WaterjugMoveCompleted();
    void EggMoveCompleted();
    void SugarBagMoveCompleted();

    void StartMixingDough();
    void StopMixingDough();
    void DoughMixingCompleted();
    void ShowstarsParticle();

    // --- read access for tests ---------------------------------------------------
    const MixingBowl& bowl() const { return bowl_; }
    const ActivitySceneFrame& frame() const { return frame_; }

private:
    MixingBowl::Config bowlConfig();
    ActivitySceneFrameConfig frameConfig() const;

    ActivitySceneFrame frame_;
    MixingBowl bowl_;
};
