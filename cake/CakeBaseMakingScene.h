#pragma once
// The first cake scene: flour shaken through a sieve, then cooking oil, an
// egg, milk and sugar into the bowl in that order, and a spoon that stirs the
// batter while it is moved briskly inside the bowl (kitchen/MixingBowl).

#include <memory>

#include "app/ActivitySceneFrame.h"
#include "engine/Layer.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "kitchen/MixingBowl.h"

class CakeBaseMakingScene : public eng::Layer {
public:
    // Shelf order, index = tag - 1.
    enum Ingredient : int { kFlour, kOil, kEgg, kMilk, kSugar, kIngredientCount };
    // Bowl layers: the five ingredients as they lie in the bowl, then the batter.
    enum BowlLayer : int {
        kFlourInBowl,
        kOilInBowl,
        kYolkInBowl,
        kMilkInBowl,
        kSugarInBowl,
        kBatter,
    };

    static std::shared_ptr<eng::Scene> scene();

    bool init() override;
    void onTouchBegan(const eng::Touch& touch) override;
    void onTouchMoved(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onKeyBack() override;

    // Run at the end of action sequences.
    void CanDropFlour();
    void FlourBagMoveCompleted();
    void FlourSieveCompleted();
    void CookingoilBottleMoveCompleted();
    void EggMoveCompleted();
    void MilkBoxMoveCompleted();
    void SugarBagMoveCompleted();
    void StartMixingDough();
    void StopMixingDough();
    void DoughMixingCompleted();
    void PlayToolSound();

    // --- read access for tests ---------------------------------------------------
    int step() const { return bowl_.step(); }
    bool areToolsEnabled() const { return bowl_.areToolsEnabled(); }
    bool isMixingDone() const { return bowl_.isMixingDone(); }
    bool isSieveInPlace() const { return sieveInPlace_; }
    bool isSieveFilled() const { return sieveFilled_; }
    const MixingBowl& mixingBowl() const { return bowl_; }
    eng::Sprite& sieve() const { return *sieve_; }
    eng::Sprite& flourInSieve() const { return *flourInSieve_; }
    eng::Sprite& flourBagGhost() const { return *flourBagGhost_; }
    eng::ParticleSystem& sieveSpray() const { return *sieveSpray_; }
    const ActivitySceneFrame& frame() const { return frame_; }

private:
    MixingBowl::Config bowlConfig();
    ActivitySceneFrameConfig frameConfig() const;
    void addSieve();

    void CallSieve();
    bool pickSieve(eng::Vec2 p);
    void ShakeSieve(eng::Vec2 p);
    void releaseSieve();

    ActivitySceneFrame frame_;
    MixingBowl bowl_;
    std::shared_ptr<eng::Sprite> sieve_;
    std::shared_ptr<eng::Sprite> flourInSieve_;
    std::shared_ptr<eng::Sprite> flourBagGhost_;
    std::shared_ptr<eng::ParticleSystem> sieveSpray_;

    bool firstFlourPick_ = true;
    bool sieveInPlace_ = false;
    bool sieveFilled_ = false;
};
