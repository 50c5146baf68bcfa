#pragma once
// The microwave the baking scenes share. A dish (a tray, a cake mould) is
// dragged from its home point into the oven: the door opens when it is picked
// up and closes once it is inside; the oven runs for a while, shaking and
// blinking, while the frame's progress bar fills and steam rises; the bell
// rings, the hand points at the door, a tap opens it and the dish is dragged
// back out, which completes the scene.
//
// A scene layer owns one microwave as a member; the frame's progress bar is
// the timer and its hand pointer the hint:
//
//   bool MyScene::init() {
//       frame_.addBanner(*this);
//       frame_.addBackground("pizzacookingscene/bg.jpg");
//       Microwave::Config oven{.oven = kOven, ..., .dish = kTray, .homePoint = home};
//       oven.ovenStarts = [this] { StartMicrowaveoven(); };
//       oven.takenOut = [this] { showstarsParticle(); };
//       oven_.build(*this, frame_, std::move(oven));
//       oven_.dish().addChild(myDishLayer);           // what bakes, on the dish
//       ActivitySceneFrameConfig frame;
//       oven_.configureFrame(frame);                  // timer bar and drag hint
//       frame_.build(frame);
//   }
//   void MyScene::onTouchBegan(const eng::Touch& t) {
//       frame_.touchBegan(t.getLocation());
//       oven_.touchBegan(t.getLocation());
//   }
//   void MyScene::onTouchMoved(const eng::Touch& t) { oven_.touchMoved(t.getLocation()); }
//   void MyScene::onTouchEnded(const eng::Touch& t) {
//       frame_.touchEnded(t.getLocation());
//       oven_.touchEnded();
//   }
//   void MyScene::StartMicrowaveoven() { oven_.startBaking(); ...the dish's own change... }
//   void MyScene::showstarsParticle() { oven_.showSteam(); frame_.celebrateCompletion(); }
//
// Each hook of the config runs in place of the step it names: set it to add to
// the step, and call the microwave's operation for that step from it. An unset
// hook runs the operation alone. The sprites are children of the scene layer
// (the open door is the oven's, the steam the dish's) and live as long as it
// does; the microwave keeps shared handles to them and plain pointers to the
// layer and the frame that own it.

#include <functional>
#include <memory>

#include "app/ActivitySceneFrame.h"
#include "app/SceneElement.h"
#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"

class Microwave {
public:
    // The engine's smoke, rising from the dish.
    struct Steam {
        eng::Vec2 position{};  // in the dish
        int z = 2;
        float emissionRate = 600.f;  // per second
        eng::Vec2 positionVariance{130.f, 30.f};
        float startSize = 10.f;
        float endSize = 30.f;
        eng::Color4F startColour{1.f, 1.f, 1.f, 0.1f};
        eng::Color4F endColour{1.f, 1.f, 1.f, 0.175f};
    };

    struct Config {
        SceneElement oven{};
        // At this point of the oven, on the layer, so that it covers the dish going in.
        SceneElement closedDoor{};
        SceneElement openDoor{};  // in the oven's space
        SceneElement light{};     // starts at opacity 0
        SceneElement dish{};      // placed at the home point
        Steam steam{};

        eng::Vec2 homePoint{};
        eng::Vec2 ovenPoint{320.f, 629.5773f};  // the drop target
        // From the finger, so that it does not hide the dish.
        eng::Vec2 carryOffset{};
        // While carried: scaleAtOven + scaleRange x (finger to oven) / (home to oven).
        float scaleAtOven = 0.7f;
        float scaleRange = 0.3f;
        eng::Vec2 inOvenPosition{};
        float inOvenScale = 0.7f;
        // Let go over the oven after baking: the dish stays held, so the next
        // drag anywhere moves it; otherwise it waits there to be picked up again.
        bool staysHeldOverOven = false;

        float bakeSeconds = 5.f;
        float goInSeconds = 0.5f;
        float doorPauseSeconds = 0.5f;
        float returnSeconds = 0.2f;  // dropped short of the oven
        float takeOutSeconds = 0.5f;
        float lightFadeSeconds = 0.5f;
        eng::Vec2 shake{0.f, 3.f};
        float shakeSeconds = 0.1f;
        eng::Vec2 doorHintPoint{450.f, 650.f};
        float handPulseScale = 0.8f;
        float handPulseSeconds = 0.5f;

        const char* doorOpenSound = "sounds/microwave_door_open.mp3";
        const char* doorCloseSound = "sounds/microwave_door_close.mp3";
        const char* pickSound = "sounds/birthday_candle pick up.mp3";
        const char* ovenSound = "sounds/microwave_in progress_sound.mp3";
        const char* bellSound = "sounds/microwave_completion bell.mp3";

        // The scene's steps at the ends of the action sequences (see above):
        std::function<void()> doorCloses{};  // closeDoor()
        std::function<void()> ovenStarts{};  // startBaking()
        std::function<void()> ovenStops{};   // stopBaking()
        std::function<void()> takenOut{};    // showSteam(); the scene's completion
    };

    Microwave() = default;
    Microwave(const Microwave&) = delete;
    Microwave& operator=(const Microwave&) = delete;

    // Adds the oven, the doors, the light, the dish and its steam to `layer`.
    // `frame` gives the progress bar and the hand; it may be built afterwards.
    void build(eng::Layer& layer, ActivitySceneFrame& frame, Config config);
    // The frame's part: the bar shown from the start, the drag hint to the oven.
    void configureFrame(ActivitySceneFrameConfig& frame) const;

    // --- touches (after the frame's checks) ----------------------------------------
    void touchBegan(eng::Vec2 p);
    void touchMoved(eng::Vec2 p);
    void touchEnded();

    // --- steps ------------------------------------------------------------------------
    void closeDoor();
    // Steam, timer bar, light, hum and shaking; the bar's end stops the oven.
    void startBaking();
    // Bell, the hand on the door, the dish free to be taken out.
    void stopBaking();
    // Shows the steam and restarts it in its colours.
    void showSteam();

    // --- state ------------------------------------------------------------------------
    bool isDishMovable() const { return dishMovable_; }
    bool isBaked() const { return baked_; }
    eng::Vec2 homePoint() const { return config_.homePoint; }
    eng::Vec2 ovenPoint() const { return config_.ovenPoint; }
    eng::Sprite& oven() const { return *oven_; }
    eng::Sprite& closedDoor() const { return *closedDoor_; }
    eng::Sprite& openDoor() const { return *openDoor_; }
    eng::Sprite& light() const { return *light_; }
    eng::Sprite& dish() const { return *dish_; }
    eng::ParticleSystem& steam() const { return *steam_; }

private:
    void openDoorOnTheBakedDish();
    void pickUpDish();
    void putDishInOven();
    void returnDishHome();
    void takeDishOut();
    void dropBakedDish();
    // The scene's hook for a step if it has one, else the step itself.
    void runStep(const std::function<void()>& hook, void (Microwave::*step)());

    eng::Layer* layer_ = nullptr;
    ActivitySceneFrame* frame_ = nullptr;
    Config config_;

    std::shared_ptr<eng::Sprite> oven_;
    std::shared_ptr<eng::Sprite> closedDoor_;
    std::shared_ptr<eng::Sprite> openDoor_;
    std::shared_ptr<eng::Sprite> light_;
    std::shared_ptr<eng::Sprite> dish_;
    std::shared_ptr<eng::ParticleSystem> steam_;

    bool dishMovable_ = true;
    bool baked_ = false;
};
