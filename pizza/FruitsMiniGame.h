#pragma once
// The catching game between the sauce and the toppings: ingredients and the
// odd poop fall from above the screen, the player slides a bowl along the
// bottom, and every catch moves a bar across the top (+4 for an ingredient,
// -4 for a poop) until it is full.

#include <memory>
#include <vector>

#include "app/ActivitySceneFrame.h"
#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "kitchen/InstructionDialogue.h"

class FruitsMiniGame : public eng::Layer {
public:
    static std::shared_ptr<eng::Scene> scene();

    // A falling item's kind (its sprite's tag), 1 to 5.
    struct ItemKind {
        const char* picture;
        float fallSeconds;
        int barDirection;  // +1 an ingredient, -1 the poop
        eng::Color3B burstColour;
    };
    static constexpr int kPoop = 4;
    // nullptr for a kind outside 1 to 5.
    static const ItemKind* itemKind(int kind);
    // The kind a random r in [0, 1) gives: int(r x 99) mod 5 + 1.
    static int kindFor(double r);

    // Action tags of a falling item: its fall and its spin, both speed actions.
    static constexpr int kFallActionTag = 11;
    static constexpr int kSpinActionTag = 12;
    // The key of the spawn callback, every 0.75 s once the game has started.
    static constexpr const char* kSpawnSchedule = "GenerateFruitAtRandomPoint";

    bool init() override;
    void update(float dt) override;
    void onTouchBegan(const eng::Touch& touch) override;
    void onTouchMoved(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onKeyBack() override;

    void StartMiniGame();
    // x in [0.1, 0.85) of the screen width from lrand48, 50 points above the top.
    eng::Vec2 GenerateRandomPoint();
    void GenerateFruitAtRandomPoint(float dt);
    void GenerateReward(int kind);
    void BarfillActionCompleted();
    void MiniGameCompleted();
    void DestroyFruit(eng::Node* node);

    // --- read access for tests ---------------------------------------------------
    bool isGameRunning() const { return isRunning_; }
    bool isGameCompleted() const { return isCompleted_; }
    const ActivitySceneFrame& frame() const { return frame_; }
    eng::Sprite& bowlFront() const { return *bowlFront_; }
    eng::Sprite& bowlBack() const { return *bowlBack_; }
    eng::Sprite& catchPointMiddle() const { return *catchPointMiddle_; }
    eng::Sprite& catchPointRight() const { return *catchPointRight_; }
    eng::Sprite& catchPointLeft() const { return *catchPointLeft_; }
    eng::Sprite& progressBar() const { return *progressBar_; }
    eng::ProgressTimer& progressFill() const { return *progressFill_; }
    eng::Sprite& collectDialogue() const { return *intro_.dialogue(); }
    eng::Sprite& okButton() const { return *intro_.okButton(); }
    eng::ParticleSystem& catchBurst() const { return *catchBurst_; }
    const std::vector<std::shared_ptr<eng::Sprite>>& fallingItems() const { return fallingItems_; }
    // A catch point's place in the layer's space.
    eng::Vec2 catchPointInLayer(const eng::Sprite& point) const;

private:
    ActivitySceneFrameConfig frameConfig();
    void addBowl();
    void addProgressBar();
    void addCollectDialogue();
    void addCatchBurst();
    void arrangeFrame();

    bool isBackButtonHit(eng::Vec2 p) const;
    bool isNextButtonHit(eng::Vec2 p) const;
    void PauseMiniGame();
    void NoButtonReleased();
    void setItemsPaused(bool paused);

    void CatchFruitInMiddle(const std::shared_ptr<eng::Sprite>& item);
    void CatchFruitAtSide(const std::shared_ptr<eng::Sprite>& item, float rotation);
    void SpeedOffRemainingFruits();

    ActivitySceneFrame frame_;
    std::shared_ptr<eng::Sprite> bowlFront_;
    std::shared_ptr<eng::Sprite> bowlBack_;
    std::shared_ptr<eng::Sprite> catchPointMiddle_;
    std::shared_ptr<eng::Sprite> catchPointRight_;
    std::shared_ptr<eng::Sprite> catchPointLeft_;
    std::shared_ptr<eng::Sprite> progressBar_;
    std::shared_ptr<eng::ProgressTimer> progressFill_;
    InstructionDialogue intro_;
    std::shared_ptr<eng::ParticleSystem> catchBurst_;
    // Still falling and not caught, in spawn order; missed items stay here.
    std::vector<std::shared_ptr<eng::Sprite>> fallingItems_;

    bool isRunning_ = false;
    int catchesToFill_ = 25;
    // Two bar animations may both end at the top; the game ends once.
    bool isCompleted_ = false;
};
