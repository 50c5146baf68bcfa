#pragma once
// The frame every activity scene carries around its own task: banner
// placeholder, back and next buttons, the quit dialogue, an optional progress
// bar, the star burst with its completion sound, and an optional hand hint.
//
// A scene layer owns one frame as a member and drives it from its hooks:
//
//   bool MyScene::init() {
//       frame_.addBanner(*this);                  // first, as in every scene
//       frame_.addBackground("my/bg.jpg");
//       ... the scene's own objects ...
//       frame_.build(config());                   // the rest; enables touches
//   }
//   void MyScene::onTouchBegan(const eng::Touch& t) { frame_.touchBegan(t.getLocation()); ... }
//   void MyScene::onTouchEnded(const eng::Touch& t) { frame_.touchEnded(t.getLocation()); ... }
//   void MyScene::onKeyBack() { frame_.keyBack(); }
//   void MyScene::ShowStarsParticle() { frame_.celebrateCompletion(); }
//
// The sprites are children of the scene layer and live as long as it does; the
// frame keeps shared handles to them and a plain pointer to the layer that owns it.
//
// While the quit panel is open it is drawn above everything of the scene, and
// the frame claims from the director every touch that begins, and every
// release that ends, on the panel's picture: those reach none of the scene's
// handlers, so a card or an object hidden beneath the panel cannot be pressed
// through it. Elsewhere the open dialogue is not modal.

#include <functional>
#include <memory>
#include <string>

#include "app/SceneChange.h"
#include "engine/Action.h"
#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"

struct ActivitySceneFrameConfig {
    enum class NextButtonMode {
        HiddenUntilCompletion,  // hidden, pulsing from creation; the celebration shows it
        HiddenNoPulse,          // hidden, still; the celebration shows it and starts the pulse
        VisibleFromStart,       // the player may leave at any time; no pulse
        ShownAfterOneSecond,    // hidden, pulsing; shown 1 s after the scene starts
    };
    enum class ProgressBar { None, Shown, Hidden };

    struct HandPointer {
        enum class Motion {
            Tap,   // from -> to in stepSeconds, to -> from in stepSeconds, forever
            Drag,  // from -> to in 1 s, then an instant jump back, forever
        };
        bool enabled = false;
        Motion motion = Motion::Tap;
        eng::Vec2 from{};
        eng::Vec2 to{};
        float rotation = 40.f;  // degrees, clockwise
        float stepSeconds = 0.3f;
        int z = 3;
        bool visible = true;
    };

    // Where the next button leads, and how. Every scene names it through
    // findScene (app/SceneRegistry.h): a name missing from the table gives no
    // factory, and the next button then leaves nothing.
    SceneFactory nextScene{};
    SceneChange nextChange = SceneChange::immediate();
    // Runs just before the next scene replaces this one, while the dish model
    // is still in this scene (the step's last work on the model, ad placements).
    std::function<void()> beforeNext{};
    // Where yes in the quit dialogue leads: the menu, sliding in over 1 s.
    SceneChange quitChange = SceneChange::slideInTop(1.f);
    // Runs once yes has asked for the menu (a scene that silences more than
    // its loops at once).
    std::function<void()> onQuit{};
    // What a release on no does, for scenes whose game waits behind the
    // dialogue (its scale back to 1 is done already); without it no closes
    // the dialogue.
    std::function<void()> onNo{};

    NextButtonMode nextButtonMode = NextButtonMode::HiddenUntilCompletion;
    // The celebration pops the next button in from scale 0 instead of just showing it.
    bool popInNextButton = false;
    int buttonsZ = 3;  // the back and next buttons share it

    ProgressBar progressBar = ProgressBar::None;

    bool hasStarBurst = true;
    eng::Vec2 starBurstPosition{347.40854f, 271.81903f};
    int starBurstZ = 2;

    HandPointer hand{};

    // Scenes that show (or own) a dish model. Leaving by next or yes, the
    // frame takes the model's layer out of the scene (the model survives for
    // the next scene). Left through yes, once the scene has left the stage,
    // the frame logs `destroyingLog` and calls `destroy`, so that the next
    // dish starts from nothing. `exists` (optional) says whether there is a
    // model to destroy at all; without it there always is.
    struct DishModel {
        std::function<void()> detach{};
        std::function<bool()> exists{};
        std::function<void()> destroy{};
        const char* destroyingLog = nullptr;
    };
    DishModel dishModel{};
};

class ActivitySceneFrame : private eng::TouchClaim {
public:
    using Config = ActivitySceneFrameConfig;

    // Resource paths the frame uses.
    static constexpr const char* kButtonSound = "sounds/btnsound.mp3";
    static constexpr const char* kDialogueSound = "sounds/tool_comes in-1.mp3";
    static constexpr const char* kStarParticle = "doughmakingscene/particles/starparticle.plist";

    ActivitySceneFrame() = default;
    ~ActivitySceneFrame() override;
    ActivitySceneFrame(const ActivitySceneFrame&) = delete;
    ActivitySceneFrame& operator=(const ActivitySceneFrame&) = delete;

    // --- building ---------------------------------------------------------------
    // Adds the banner placeholder to `layer`, the frame's first element.
    void addBanner(eng::Layer& layer);
    // The scene's background: centred, tag 1.
    std::shared_ptr<eng::Sprite> addBackground(const std::string& picture, int z = 0);
    // Adds the remaining elements, preloads the button sound and enables the
    // back key and touches on the layer. Adds the banner too if addBanner was
    // not called. Call once, after the scene's own objects.
    void build(eng::Layer& layer, Config config);
    void build(Config config);

    // --- input ------------------------------------------------------------------
    // Design-space points. Each returns true when a frame button took the touch;
    // the scene's own checks may run regardless, in the order its scene needs.
    bool touchBegan(eng::Vec2 p);
    bool touchEnded(eng::Vec2 p);
    // Opens the quit dialogue (again, if it is open already).
    void keyBack();
    // For scenes that run the dialogue's checks themselves: the point is on
    // yes or no (in the panel's space; never while the panel is closed), and
    // what no does (dimmer hidden, panel shut in 0.1 s).
    bool isYesHit(eng::Vec2 p) const;
    bool isNoHit(eng::Vec2 p) const;
    // The point is on the back or the next button, and that button is shown.
    bool isBackHit(eng::Vec2 p) const;
    bool isNextHit(eng::Vec2 p) const;
    void closeDialogue();
    // The panel alone shuts (scale 0 in 0.1 s, replacing an opening under
    // way), the dimmer left as it is; for scenes whose instructions may still
    // need it. While open, the dimmer and the panel are drawn above all else
    // of the scene; shut, they go back to their own z.
    void shutQuitPanel();

    // --- completion -------------------------------------------------------------
    // Star burst, one of the three completion sounds, next button revealed.
    void celebrateCompletion();
    // The parts, for scenes that play another sound or add steps.
    void resetStarBurst();
    void playCompletionSound();
    void revealNextButton();
    // int(r x 99) mod 3 picks sound 1, 2 or 3; r is expected in [0, 1).
    static const char* completionSoundFor(float r);
    // The next button's pulse, forever; also for buttons of that kind that
    // are not the frame's own (a dish model's done and next).
    static eng::ActionPtr buttonPulse();

    // Leaves for the next scene as the next button does (scenes whose own
    // control moves on): beforeNext, the dish model out, the next scene in.
    // Runs once; later calls are ignored. Without a next scene it logs and
    // leaves the scene as it was.
    void goToNextScene();
    // Leaves for the menu as yes in the quit dialogue does (scenes that run the
    // dialogue's checks themselves): takes the dish model out, sets the leave
    // flag. Runs once; later calls are ignored.
    // Both ways out go through SceneChange, which stops the scene's looping
    // effects at once and stills the whole scene for the rest of its slide or
    // fade: nothing of it plays a sound or restarts a step once it is left.
    void leaveToMenu();

    // --- progress bar -----------------------------------------------------------
    // 0 to 100; ignored when the scene has no bar.
    void setProgress(float percent);
    void showProgressBar();

    // --- hand pointer -----------------------------------------------------------
    // Creates the hand if the scene has none yet, places it at `from` and runs
    // the motion forever (replacing an earlier one).
    void startHandTapHint(eng::Vec2 a, eng::Vec2 b, float stepSeconds = 0.3f);
    void startHandDragHint(eng::Vec2 start, eng::Vec2 target);
    void showHand();
    void hideHand();

    // --- state ------------------------------------------------------------------
    // Set by yes: the scene is left to the menu, so its dish model goes too.
    bool leaveFlag() const { return leaveFlag_; }
    bool isDialogueOpen() const;
    // The quit panel shows and its yes or no button lies under p: what the
    // player sees there is that button, whatever lies beneath.
    bool isOnQuitButton(eng::Vec2 p) const;
    // The open quit panel, drawn above all else, covers p (its picture, or
    // yes or no where they reach past its edge).
    bool isUnderOpenPanel(eng::Vec2 p) const;
    bool isLeaving() const { return leaving_; }

    eng::Layer* layer() const { return layer_; }
    const std::shared_ptr<eng::Sprite>& banner() const { return banner_; }
    const std::shared_ptr<eng::Sprite>& background() const { return background_; }
    const std::shared_ptr<eng::Sprite>& backButton() const { return backButton_; }
    const std::shared_ptr<eng::Sprite>& nextButton() const { return nextButton_; }
    const std::shared_ptr<eng::Sprite>& progressBar() const { return progressBar_; }
    const std::shared_ptr<eng::ProgressTimer>& progressFill() const { return progressFill_; }
    const std::shared_ptr<eng::ParticleSystem>& starBurst() const { return starBurst_; }
    const std::shared_ptr<eng::Sprite>& dimmer() const { return dimmer_; }
    const std::shared_ptr<eng::Sprite>& quitPanel() const { return quitPanel_; }
    const std::shared_ptr<eng::Sprite>& yesButton() const { return yesButton_; }
    const std::shared_ptr<eng::Sprite>& noButton() const { return noButton_; }
    const std::shared_ptr<eng::Sprite>& hand() const { return hand_; }

private:
    // The director offers these before any handler of the scene runs.
    bool claimTouchBegan(const eng::Touch& t) override;
    bool claimTouchEnded(const eng::Touch& t) override;
    void pressQuitButtons(eng::Vec2 p);
    void releaseQuitButtons(eng::Vec2 p);
    void addProgressBar();
    void addStarBurst();
    void addButtons();
    void addQuitDialogue();
    void addHand();
    void startNextPulse();
    void openDialogue();
    void raiseDialogue();
    void lowerDialogue();
    void scalePanel(float seconds, float scale);
    std::shared_ptr<eng::Sprite> ensureHand();
    void addExitHook();
    void sceneLeftStage();
    void detachDishModel();
    // The button's box contains p, the button is visible, and (for the panel's
    // buttons) p is taken into the panel's space first.
    static bool hits(const eng::Sprite& button, eng::Vec2 p);
    bool hitsInPanel(const eng::Sprite& button, eng::Vec2 p) const;

    eng::Layer* layer_ = nullptr;
    Config config_;
    bool built_ = false;
    bool leaveFlag_ = false;
    bool leaving_ = false;
    bool pulseRunning_ = false;
    bool raised_ = false;
    int dimmerRestZ_ = 0;
    int panelRestZ_ = 0;

    std::shared_ptr<eng::Sprite> banner_;
    std::shared_ptr<eng::Sprite> background_;
    std::shared_ptr<eng::Sprite> progressBar_;
    std::shared_ptr<eng::ProgressTimer> progressFill_;
    std::shared_ptr<eng::ParticleSystem> starBurst_;
    std::shared_ptr<eng::Sprite> backButton_;
    std::shared_ptr<eng::Sprite> nextButton_;
    std::shared_ptr<eng::Sprite> dimmer_;
    std::shared_ptr<eng::Sprite> quitPanel_;
    std::shared_ptr<eng::Sprite> yesButton_;
    std::shared_ptr<eng::Sprite> noButton_;
    std::shared_ptr<eng::Sprite> hand_;
};
