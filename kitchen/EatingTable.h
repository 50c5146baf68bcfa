#pragma once
// The table where every dish line ends: the customer of the counter seated
// behind the dish, a bite wherever the finger lands (the mouth chews twice),
// redo back to the dish as served, done with the great job dialogue (confetti,
// applause) and its thanks button back to the counter, the tap hint until the
// first bite, and the quit dialogue of the activity frame. The table knows
// nothing of the dish itself: the scene hands it the dish's bite, restore and
// lifetime as hooks.
//
// The lines check their buttons in different orders, so the table offers the
// steps and each scene calls them in its own order:
//
//   constexpr EatingTableLayout kLayout{.background = "burgermaker/.../bg.jpg", ...};
//
//   bool CakeEatingScene::init() {
//       table_.seat(*this, kLayout);      // banner, background, customer, table
//       cake_ = Cake::getInstance();      // the dish, right after the table
//       addChild(cake_->sharedFromThis(), 1);
//       cake_->takeScreenshot();
//       table_.build(config());           // buttons, dialogues, frame, hint, confetti
//   }
//   EatingTableConfig CakeEatingScene::config() {
//       EatingTableConfig c;
//       c.dish.bite = [this](eng::Vec2 p) { cake_->EatPizza(p); };
//       c.dish.restore = [this] { cake_->resetCake(); };
//       c.dish.detach = [this] { cake_->removeFromParent(); };
//       c.dish.destroy = [this] { Cake::destroyView(); cake_ = nullptr; };
//       c.destroyingLog = "*** destroying cake instance ****";
//       c.biteSound = "sounds/birthday_cake bite.mp3";
//       return c;
//   }
//   void CakeEatingScene::onTouchBegan(const eng::Touch& t) {
//       const eng::Vec2 p = t.getLocation();
//       bool touched = table_.pressDone(p);
//       touched |= table_.pressRedo(p);
//       touched |= table_.pressQuitButtons(p);
//       if (table_.pressThanks(p)) { table_.leaveToSelection(); touched = true; }
//       if (!touched) table_.bite(p);
//   }
//   void CakeEatingScene::onTouchEnded(const eng::Touch& t) {
//       table_.releaseDone(t.getLocation());
//       table_.releaseQuitButtons(t.getLocation());
//   }
//   void CakeEatingScene::onKeyBack() { table_.keyBack(); }
//   void CakeEatingScene::onExit() { eng::Layer::onExit(); table_.leaveStage(); }
//
// The other lines differ only in their values: a dish of the scene's own (a
// picture the scene bites) leaves detach, destroy and destroyingLog empty; a
// dish that chews for itself sets chewOnBite = false and bites with
// customer().mouth(); a dish that brings its own tap hint leaves tapHint out.
//
// A button of the open quit panel lies over the thanks button: there the
// visible quit button takes the touch and thanks does not, in every order.

#include <functional>
#include <memory>
#include <optional>

#include "app/ActivitySceneFrame.h"
#include "app/SceneElement.h"
#include "app/SeatedCustomer.h"
#include "engine/Layer.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"

// The scene's own pictures, places and layers for the table.
struct EatingTableLayout {
    const char* background = nullptr;  // at the screen centre
    int backgroundZ = 0;
    const char* table = nullptr;  // centred across, standing on the bottom edge
    int tableZ = 0;
    SceneElement doneButton{};
    SceneElement redoButton{};
    SceneElement greatJobDialogue{};  // scale 0: closed
    const char* thanksButton =
        nullptr;  // in the dialogue, at half its width, a quarter of its height
    int thanksZ = 0;
    // Fades in and out until the first bite; none where the dish brings its own.
    std::optional<SceneElement> tapHint{};
    // Only taps in its box bite; none: every tap that reaches the bite step does.
    std::optional<SceneElement> eatArea{};
    const char* confetti = nullptr;  // particle description
    eng::Vec2 confettiPosition{};
    int confettiZ = 0;
    float confettiPerSecond = 0.f;
    // The frame's star burst plays on redo.
    eng::Vec2 starBurstPosition{};
    int starBurstZ = 0;
};

// The dish in front of the customer. Points are in design space.
struct EatenDish {
    // Cuts a bite where the finger is (the dish plays its own bite sound, if any).
    std::function<void(eng::Vec2)> bite;
    // Makes the dish whole again, as it was when the scene began.
    std::function<void()> restore;
    // A model that outlives scenes: taken off the table before the scene leaves,
    // and destroyed once it has left the stage. Empty for a dish of the scene's own.
    std::function<void()> detach;
    std::function<void()> destroy;
};

struct EatingTableConfig {
    EatenDish dish{};
    // Logged when the scene leaves the stage, just before the dish is destroyed.
    const char* destroyingLog = nullptr;
    // Redo: this sound first (none: none), then optionally all effects stopped,
    // then the restored sound.
    const char* redoSound = nullptr;
    bool redoStopsEffects = false;
    // Played by the table on each bite; none where the dish plays its own.
    const char* biteSound = nullptr;
    // The table makes the customer chew; false where the dish does it (it is
    // handed customer().mouth()).
    bool chewOnBite = true;
    // Played when thanks leads back to the counter.
    const char* thanksSound = nullptr;
    // Done answers only while the great job dialogue is closed.
    bool doneOnlyWhileClosed = false;
};

class EatingTable {
public:
    using Layout = EatingTableLayout;
    using Config = EatingTableConfig;

    static constexpr const char* kRestoredSound = "sounds/task complete task.mp3";
    static constexpr const char* kApplauseSound = "sounds/Applause.mp3";

    EatingTable() = default;
    EatingTable(const EatingTable&) = delete;
    EatingTable& operator=(const EatingTable&) = delete;

    // --- building -----------------------------------------------------------------
    // Adds to `layer`: the banner, the background, the chair and the customer of
    // the last spawn (SelectionScene::characterSelected), and the table. The
    // scene adds its dish next.
    void seat(eng::Layer& layer, const Layout& layout);
    // Adds the done button, the great job dialogue with thanks, the redo button,
    // the frame (star burst, dimmer, quit dialogue; no back or next button), the
    // tap hint, the confetti and the eat area; enables the back key and touches.
    void build(Config config);

    // --- touch began: each step returns true when it took the touch ----------------
    // Redo, when hit while the great job dialogue is closed.
    bool pressRedo(eng::Vec2 p);
    bool pressDone(eng::Vec2 p);
    bool pressThanks(eng::Vec2 p);
    // Yes and no of the quit panel.
    bool pressQuitButtons(eng::Vec2 p);
    // In the eat area (anywhere, without one): chew, bite, the tap hint gone for good.
    bool bite(eng::Vec2 p);

    // --- touch ended --------------------------------------------------------------
    bool releaseDone(eng::Vec2 p);
    // Thanks: back to the counter.
    bool releaseThanks(eng::Vec2 p);
    // Yes (to the menu, the dish off the table) and no (the quit dialogue closes).
    bool releaseQuitButtons(eng::Vec2 p);

    void keyBack() { frame_.keyBack(); }
    // From the scene's onExit, after the layer's own: the dish is destroyed,
    // however the scene was left.
    void leaveStage();

    // --- the steps ------------------------------------------------------------------
    void RedoDish();
    void ShowGreatJobDialogue();
    // The dish off the table, the counter sliding in over 1 s. Once only, and
    // not once the quit dialogue's yes is on its way.
    void leaveToSelection();

    // --- state ----------------------------------------------------------------------
    bool isGreatJobOpen() const;
    bool isThanksHit(eng::Vec2 p) const;

    const ActivitySceneFrame& frame() const { return frame_; }
    const SeatedCustomer& customer() const { return customer_; }
    eng::Sprite& doneButton() const { return *doneButton_; }
    eng::Sprite& redoButton() const { return *redoButton_; }
    eng::Sprite& greatJobDialogue() const { return *greatJobDialogue_; }
    eng::Sprite& thanksButton() const { return *thanksButton_; }
    eng::ParticleSystem& confetti() const { return *confetti_; }
    // Null where the layout has none.
    eng::Sprite* tapHint() const { return tapHint_.get(); }
    eng::Sprite* eatArea() const { return eatArea_.get(); }

private:
    ActivitySceneFrameConfig frameConfig();
    void addButtonsAndDialogue();
    void removeFrameButtons();
    void addHintConfettiAndEatArea();
    bool doneAnswers(eng::Vec2 p) const;

    eng::Layer* layer_ = nullptr;
    Layout layout_{};
    Config config_{};
    ActivitySceneFrame frame_;
    SeatedCustomer customer_;
    std::shared_ptr<eng::Sprite> doneButton_;
    std::shared_ptr<eng::Sprite> redoButton_;
    std::shared_ptr<eng::Sprite> greatJobDialogue_;
    std::shared_ptr<eng::Sprite> thanksButton_;
    std::shared_ptr<eng::Sprite> tapHint_;
    std::shared_ptr<eng::Sprite> eatArea_;
    std::shared_ptr<eng::ParticleSystem> confetti_;
};
