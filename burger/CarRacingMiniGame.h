#pragma once
// The drive to the shop: the road scrolls under the burger van, cars come down
// three lanes, a tap left or right of the van moves it one lane over, and a
// bar fills over 40 s (a crash costs 20 points of it). When it is full the
// finish line with the shop rolls in, the van parks and the shop opens by
// itself.

#include <memory>
#include <vector>

#include "app/ActivitySceneFrame.h"
#include "engine/Layer.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "kitchen/InstructionDialogue.h"

class CarRacingMiniGame : public eng::Layer {
public:
    static std::shared_ptr<eng::Scene> scene();

    static constexpr float kLaneX[3] = {161.38464f, 323.13287f, 484.8811f};
    static constexpr float kLaneStep = 161.74823f;
    static constexpr float kRaceSeconds = 40.f;
    static constexpr float kCrashCost = 20.f;
    static constexpr const char* kSpawnSchedule = "GenerateCars";

    bool init() override;
    void update(float dt) override;
    void onTouchBegan(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onKeyBack() override;

    void StartMinigame();
    void GenerateCars();
    void DestroyCar(eng::Node* car);
    void CarControls(eng::Vec2 p);
    void CarMoveCompleted();
    void CarsCollide();
    void BarfillActionCompleted();
    void PauseGame();
    void MiniGameCompleted();

    // --- read access for tests ---------------------------------------------------
    const ActivitySceneFrame& frame() const { return frame_; }
    eng::Sprite& van() const { return *van_; }
    eng::Sprite& raceBar() const { return *raceBar_; }
    eng::ProgressTimer& raceBarFill() const { return *raceBarFill_; }
    eng::Sprite& finishLine() const { return *finishLine_; }
    eng::Sprite& parkingSpace() const { return *parkingSpace_; }
    const InstructionDialogue& intro() const { return intro_; }
    const std::vector<std::shared_ptr<eng::Sprite>>& cars() const { return cars_; }
    const std::vector<std::shared_ptr<eng::Sprite>>& roadTiles() const { return roadTiles_; }
    bool isRunning() const { return running_; }
    bool isSpawning() const { return spawning_; }
    bool isVanReady() const { return vanReady_; }
    float roadSpeed() const { return roadSpeed_; }
    // Adds a car at a lane point's x and height y, fresh, as the generator would.
    eng::Sprite& addCar(float x, float y, int colour);

private:
    ActivitySceneFrameConfig frameConfig();
    void addRoad();
    void addVanAndBar();
    void addFinishLine();
    void addIntroDialogue();
    void arrangeFrame();

    bool isBackHit(eng::Vec2 p) const;
    void pauseRace();
    void resumeRace();
    void crash(eng::Sprite& car);
    void runBarFrom(float percent);

    ActivitySceneFrame frame_;
    std::vector<std::shared_ptr<eng::Sprite>> roadTiles_;
    std::shared_ptr<eng::Sprite> van_;
    std::shared_ptr<eng::ParticleSystem> vanStars_;
    std::shared_ptr<eng::Sprite> raceBar_;
    std::shared_ptr<eng::ProgressTimer> raceBarFill_;
    std::shared_ptr<eng::Sprite> finishLine_;
    std::shared_ptr<eng::Sprite> parkingSpace_;
    InstructionDialogue intro_;
    // On the road, in spawn order.
    std::vector<std::shared_ptr<eng::Sprite>> cars_;

    bool running_ = false;
    bool spawning_ = true;
    bool vanReady_ = true;
    bool accelerating_ = true;
    float roadSpeed_ = 250.f;
    float wrapHeight_ = 960.f;
    // The bar is full: the finish runs once.
    bool finishing_ = false;
};
