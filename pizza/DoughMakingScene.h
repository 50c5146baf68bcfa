#pragma once
// The first pizza scene: five ingredients dragged from the shelf into the bowl
// in a fixed order (water, flour, cooking oil, sugar, salt), then a spoon that
// stirs the dough while it is moved briskly inside the bowl.
//
// The stirring animations (the ingredients fading into dough, the bowl's
// contents turning) are started once and then held by pausing every running
// action of the scene; brisk stirring resumes the targets paused at the start,
// anything else pauses them again. The animations so only advance while the
// spoon works the bowl.

#include <array>
#include <memory>
#include <vector>

#include "app/ActivitySceneFrame.h"
#include "engine/Layer.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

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
    int step() const { return step_; }
    bool areToolsEnabled() const { return toolsEnabled_; }
    bool isMixingDone() const { return mixingDone_; }
    eng::Sprite& icon(int index) const { return *icons_[size_t(index)]; }
    eng::Sprite& tool(int index) const { return *tools_[size_t(index)]; }
    eng::ParticleSystem& stream(int index) const { return *streams_[size_t(index)]; }
    // The ingredient's layer in the bowl; index 5 is the finished dough.
    eng::Sprite& inBowl(int index) const { return *inBowl_[size_t(index)]; }
    eng::Sprite& bowl() const { return *bowl_; }
    eng::Sprite& bowlContents() const { return *bowlContents_; }
    eng::Sprite& spoon() const { return *spoon_; }
    eng::Sprite& spoonTip() const { return *spoonTip_; }
    eng::Sprite& mixingArea() const { return *mixingArea_; }
    // The pour target marker in world space.
    eng::Vec2 pourTarget() const;
    // Where the spoon rests beside the bowl while it is not held.
    eng::Vec2 spoonRestPosition() const;
    const ActivitySceneFrame& frame() const { return frame_; }

private:
    // A bowl layer and the targets its pause caught (only the first one's is
    // non-empty: the later calls find everything paused already).
    struct MixingLayer {
        eng::Sprite* layer;
        std::vector<std::weak_ptr<eng::Node>> pausedTargets;
    };

    void addBowl();
    void addShelf();
    void addTools();
    void addSpoon();
    ActivitySceneFrameConfig frameConfig() const;

    // Touch began.
    void pickIngredient(eng::Vec2 p);
    void wiggleCurrentIcon();
    void pickSpoon(eng::Vec2 p);
    // Touch moved.
    void carryTool(int index, eng::Vec2 p);
    void pourTool(int index);
    void stir(const eng::Touch& touch);
    bool isSpoonTipInMixingArea() const;
    // Touch ended.
    void dropTool(int index);
    void releaseSpoon();
    void completeMixing();

    // Fades the poured tool out and opens the next step.
    void ingredientPoured(int index);
    // Pauses every running action but the player's own controls; returns what it paused.
    std::vector<std::weak_ptr<eng::Node>> pauseSceneActions();
    void resumeMixing();

    ActivitySceneFrame frame_;
    eng::Size screen_;

    std::shared_ptr<eng::Sprite> bowl_;
    std::shared_ptr<eng::Sprite> pourTargetMarker_;
    std::shared_ptr<eng::Sprite> mixingArea_;
    std::shared_ptr<eng::Sprite> bowlContents_;
    // water, flour, oil, sugar, salt, finished dough
    std::array<std::shared_ptr<eng::Sprite>, kIngredientCount + 1> inBowl_;
    std::array<std::shared_ptr<eng::Sprite>, kIngredientCount> icons_;
    std::array<std::shared_ptr<eng::Sprite>, kIngredientCount> tools_;
    std::array<std::shared_ptr<eng::ParticleSystem>, kIngredientCount> streams_;
    std::shared_ptr<eng::Sprite> spoon_;
    std::shared_ptr<eng::Sprite> spoonTip_;

    int step_ = 1;
    bool toolsEnabled_ = true;
    eng::Sprite* pickedIcon_ = nullptr;  // the water icon once the shelf is built
    eng::Vec2 toolStartPosition_{};
    float dragDistance_ = 0.f;
    std::vector<MixingLayer> mixingList_;
    bool mixingDone_ = false;
};
