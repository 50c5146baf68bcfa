#pragma once
// The patty on the stove: the knob lights the flame, the pan goes on the hob,
// oil is poured in, the raw patty goes from the plate into the pan and fries
// against the cooking bar's marker. A tap while the marker is in the window
// flips it, a second takes it out; too late and it burns and the plate comes
// back with a fresh one. The cooked patty ends on the plate.

#include <memory>
#include <string>

#include "app/ActivitySceneFrame.h"
#include "engine/Action.h"
#include "engine/Layer.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "kitchen/FryingGauge.h"

class PattyFryingScene : public eng::Layer {
public:
    static std::shared_ptr<eng::Scene> scene();

    bool init() override;
    void onTouchBegan(const eng::Touch& touch) override;
    void onTouchMoved(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onKeyBack() override;

    // Frames 1..count of `format` from the sprite-frame cache.
    static eng::ActionPtr PlayAnimation(int count, const std::string& format, float delay,
                                        bool restoreOriginalFrame, bool forever);
    void ShowStovefryingpan();
    void showcookingoilBottle();
    void CookingoilBottleMoveCompleted();
    void ShowFryingPanPatty();
    void CookPattyAgain();
    void PattyBurnt();
    void showblastparticle();
    void RestartPattyMiniGame();
    void playtoolsound();
    void ShowStarsParticle();

    // --- read access for tests ---------------------------------------------------
    const ActivitySceneFrame& frame() const { return frame_; }
    eng::Sprite& stove() const { return *stove_; }
    eng::Sprite& redKnob() const { return *redKnob_; }
    eng::Sprite& greenKnob() const { return *greenKnob_; }
    eng::Sprite& stovePan() const { return *stovePan_; }
    eng::Sprite& panPatty() const { return *panPatty_; }
    eng::Sprite& cookedOverlay() const { return *cookedOverlay_; }
    eng::Sprite& panTool() const { return *panTool_; }
    eng::Sprite& oilBottle() const { return *oilBottle_; }
    eng::Sprite& oilInPan() const { return *oilInPan_; }
    eng::Sprite& plate() const { return *plate_; }
    eng::Sprite& rawPlatePatty() const { return *rawPlatePatty_; }
    eng::Sprite& cookedPlatePatty() const { return *cookedPlatePatty_; }
    const FryingGauge& gauge() const { return gauge_; }
    eng::Sprite& cookingBar() const { return *gauge_.bar(); }
    eng::Sprite& indicator() const { return *gauge_.marker(); }
    eng::Sprite& knobHand() const { return *knobHand_; }
    eng::Sprite& flipHand() const { return *flipHand_; }
    eng::Sprite& plateHand() const { return *plateHand_; }
    eng::ParticleSystem& smoke() const { return *smoke_; }
    bool isInteractionEnabled() const { return interactionEnabled_; }
    bool isStoveOff() const { return stoveOff_; }
    bool isFlipArmed() const { return flipArmed_; }
    bool isSecondSideDone() const { return secondSideDone_; }
    int zoneTaps() const { return zoneTaps_; }

private:
    ActivitySceneFrameConfig frameConfig() const;
    void addStove();
    void addPan();
    void addTools();
    void addPlate();
    void addHands();
    void addCookingBar();

    void pickPanTool(eng::Vec2 p);
    void pickOilBottle(eng::Vec2 p);
    void turnStoveOn(eng::Vec2 p);
    void pickRawPatty(eng::Vec2 p);
    void checkZone();
    void takeCookedPatty(eng::Vec2 p);
    void flipPatty(eng::Vec2 p);
    void pickCookedPatty(eng::Vec2 p);

    void movePanTool(eng::Vec2 p);
    void moveOilBottle(eng::Vec2 p);
    void moveRawPatty(eng::Vec2 p);
    void moveCookedPatty(eng::Vec2 p);

    // One side on the fire: the marker runs, the burn comes at 8 s, the
    // patty browns over 5 s and the loops play.
    void fryOneSide();
    // A hint hand shows once the side has browned; hiding it cancels that.
    static void showHandLater(eng::Sprite& hand);
    static void hideHand(eng::Sprite& hand);

    ActivitySceneFrame frame_;
    std::shared_ptr<eng::Sprite> stove_;
    std::shared_ptr<eng::Sprite> flame_;
    std::shared_ptr<eng::Sprite> redKnob_;
    std::shared_ptr<eng::Sprite> greenKnob_;
    std::shared_ptr<eng::Sprite> stovePan_;
    std::shared_ptr<eng::Sprite> panPatty_;
    std::shared_ptr<eng::Sprite> cookedOverlay_;
    std::shared_ptr<eng::Sprite> panTool_;
    std::shared_ptr<eng::Sprite> oilInPan_;
    std::shared_ptr<eng::Sprite> oilBottle_;
    std::shared_ptr<eng::ParticleSystem> bubbles_;
    std::shared_ptr<eng::ParticleSystem> oilStream_;
    std::shared_ptr<eng::ParticleSystem> smoke_;
    std::shared_ptr<eng::Sprite> plate_;
    std::shared_ptr<eng::Sprite> rawPlatePatty_;
    std::shared_ptr<eng::Sprite> cookedPlatePatty_;
    std::shared_ptr<eng::ParticleSystem> blast_;
    std::shared_ptr<eng::Sprite> knobHand_;
    std::shared_ptr<eng::Sprite> flipHand_;
    std::shared_ptr<eng::Sprite> plateHand_;
    FryingGauge gauge_;

    bool interactionEnabled_ = true;
    bool panNotPlaced_ = true;
    bool stoveOff_ = true;
    bool platePattyDraggable_ = true;
    bool secondSideDone_ = false;
    bool pickUpAllowed_ = true;
    int zoneTaps_ = 0;
    bool flipArmed_ = false;
    // The patty has been turned and fries its second side.
    bool onSecondSide_ = false;
    eng::Vec2 bottleStart_{};
    float bottleStartDistance_ = 0.f;
};
