#pragma once
// The title screen: waving chef, rocking title, a toy car crossing again and
// again, the play button, the sound toggle, rate, and the cross-promotion strip.

#include <memory>
#include <vector>

#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

class MenuScene : public eng::Layer {
public:
    static std::shared_ptr<eng::Scene> scene();

    bool init() override;
    void onTouchBegan(const eng::Touch& touch) override;
    void onKeyBack() override;

    // One pass of the car: a new random car drives across in a random direction,
    // then the road stays empty for a while and the next pass starts.
    void MoveCar();
    void PlayPopUpSound();

    static constexpr const char* kMusic = "sounds/bgmusic.mp3";
    static constexpr float kMusicVolume = 0.3f;

private:
    void addBackdrop();
    void addChef();
    void addFirstCar();
    void addButtons();
    void popIn();
    void addCrossPromotion();
    void startMusicOnce();

    bool touchPlayButton(eng::Vec2 p);
    bool touchSoundButton(eng::Vec2 p);
    bool touchRateButton(eng::Vec2 p);
    void touchCrossPromotion(eng::Vec2 p);

    std::shared_ptr<eng::Sprite> makeCar(int number);

    float width_ = 0.f;
    float height_ = 0.f;
    std::shared_ptr<eng::Sprite> playButton_;
    std::shared_ptr<eng::Sprite> soundOnButton_;
    std::shared_ptr<eng::Sprite> soundOffButton_;
    std::shared_ptr<eng::Sprite> rateButton_;
    std::shared_ptr<eng::Sprite> title_;
    std::shared_ptr<eng::Sprite> chefBody_;
    std::shared_ptr<eng::Sprite> chefArm_;
    std::shared_ptr<eng::Sprite> car_;
    // The car that called MoveCar is kept alive until the next pass: it is
    // removed from the layer while its own sequence is still running.
    std::shared_ptr<eng::Sprite> retiredCar_;
    std::vector<std::shared_ptr<eng::Sprite>> popInNodes_;
    std::shared_ptr<eng::Sprite> crossPromotion_;
    std::vector<std::shared_ptr<eng::Sprite>> crossPromotionIcons_;
};
