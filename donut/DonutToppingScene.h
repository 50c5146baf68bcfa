#pragma once
// The glazing machine: open its cap, pour in the milk, tip in one bowl of
// fruit (the pieces fall in under physics and settle), close the cap, switch
// the machine on to make juice, and pull the lever to spray the glaze onto
// the donut under the nozzle. A hand shows every step. The fruit chosen
// becomes the donut's glaze for the scenes that follow.

#include <array>
#include <memory>

#include "app/ActivitySceneFrame.h"
#include "app/PhysicsSprites.h"
#include "engine/Layer.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

class DonutToppingScene : public eng::Layer {
public:
    static constexpr int kFruitCount = 4;
    static constexpr int kPieceCount = 7;

    static std::shared_ptr<eng::Scene> scene();

    bool init() override;
    void update(float dt) override;
    void onTouchBegan(const eng::Touch& touch) override;
    void onTouchMoved(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onKeyBack() override;

    void SpawnTopping();
    void DropMilk();
    void StopMilkDrop();
    void EnableToppingTools();
    void ShowMachineCapCloseHandPointer();
    void ShowBtnoffHandPointer();
    void ShowBtnonHandPointer();
    void ShowLiverHandPointer();
    void StopToppingParticle();
    void ShowStarsParticle();

    // --- read access for tests ---------------------------------------------------
    int selectedFruit() const { return physics_.selectedFruit(); }
    int spawnCount() const { return spawnCount_; }
    bool isCapOpened() const { return capOpened_; }
    bool isCapClosable() const { return capClosable_; }
    bool isMilkDragEnabled() const { return milkDragEnabled_; }
    bool isMilkPourEnabled() const { return milkPourEnabled_; }
    bool areBowlsEnabled() const { return bowlsEnabled_; }
    bool isButtonEnabled() const { return buttonEnabled_; }
    bool isLeverEnabled() const { return leverEnabled_; }
    // Bowls by index 0..3 (kind - 1).
    eng::Sprite& bowl(int index) const { return *bowls_[size_t(index)]; }
    eng::Sprite& machine() const { return *machine_; }
    eng::Sprite& cap() const { return *cap_; }
    eng::Sprite& plainDonut() const { return *plainDonut_; }
    eng::Sprite& glaze() const { return *glaze_; }
    eng::Sprite& buttonOff() const { return *buttonOff_; }
    eng::Sprite& buttonOn() const { return *buttonOn_; }
    eng::Sprite& lever() const { return *lever_; }
    eng::Sprite& leverMarker() const { return *leverMarker_; }
    eng::Sprite& milkCarton() const { return *milkCarton_; }
    eng::Sprite& pouringCarton() const { return *pouringCarton_; }
    eng::ProgressTimer& milkLevel() const { return *milkLevel_; }
    eng::Sprite& juice() const { return *juice_; }
    eng::ParticleSystem& creamSpray() const { return *creamSpray_; }
    eng::Sprite& mainHand() const { return *mainHand_; }
    eng::Sprite& bowlHand() const { return *bowlHand_; }
    const PhysicsSprites& physics() const { return physics_; }
    const ActivitySceneFrame& frame() const { return frame_; }

private:
    void addBowls();
    void addMachine();
    void addMachineControls();
    void addMilk();
    void addJuiceAndNozzle();
    void addHands();
    ActivitySceneFrameConfig frameConfig() const;

    bool hitsInMachine(const eng::Sprite& part, eng::Vec2 p) const;
    void runMainHandTapHint(eng::Vec2 a, eng::Vec2 b, float showAfter);
    void pickBowl(eng::Vec2 p);
    void carryBowl(eng::Vec2 p);
    void tipBowl(eng::Sprite& bowl);
    void releaseBowl();
    void openCap(eng::Vec2 p);
    void pickMilkCarton(eng::Vec2 p);
    void carryMilkCarton(eng::Vec2 p);
    void releaseMilkCarton();
    void pourMilk(eng::Vec2 p);
    void closeCap(eng::Vec2 p);
    void switchOn(eng::Vec2 p);
    void pullLever(eng::Vec2 p);

    ActivitySceneFrame frame_;
    PhysicsSprites physics_;
    std::array<std::shared_ptr<eng::Sprite>, kFruitCount> bowls_{};
    std::shared_ptr<eng::Sprite> machine_;
    std::shared_ptr<eng::Sprite> plainDonut_;
    std::shared_ptr<eng::Sprite> glaze_;
    std::shared_ptr<eng::Sprite> cap_;
    std::shared_ptr<eng::Sprite> buttonOff_;
    std::shared_ptr<eng::Sprite> buttonOn_;
    std::shared_ptr<eng::Sprite> buttonGlow_;
    std::shared_ptr<eng::Sprite> lever_;
    std::shared_ptr<eng::Sprite> leverMarker_;
    std::shared_ptr<eng::Sprite> milkCarton_;
    std::shared_ptr<eng::Sprite> pouringCarton_;
    std::shared_ptr<eng::ParticleSystem> milkStream_;
    std::shared_ptr<eng::ProgressTimer> milkLevel_;
    std::shared_ptr<eng::Sprite> juice_;
    std::shared_ptr<eng::Sprite> creamPortion_;
    std::shared_ptr<eng::ParticleSystem> creamSpray_;
    std::shared_ptr<eng::Sprite> mainHand_;
    std::shared_ptr<eng::Sprite> bowlHand_;

    // Where the dragged bowl or carton started; it goes back there if dropped early.
    eng::Vec2 itemStart_{};
    int spawnCount_ = 0;
    bool capOpened_ = false;
    // Set once the fruit is in; the cap closes once.
    bool capClosable_ = false;
    bool milkDragEnabled_ = true;
    bool milkPourEnabled_ = true;
    bool bowlsEnabled_ = false;
    bool buttonEnabled_ = false;
    bool leverEnabled_ = false;
};
