#pragma once
// The cooking gauge over a frying pan or an oil tank: a bar across the top of
// the screen with the raw, cooked and burnt zones drawn on its fill, and a
// marker that slides along it while the food fries. The food can be taken
// out (or turned) only while the marker is inside the window between two x
// values; left longer, it burns. The timeline is carried by actions on the
// marker, so stopping the marker stops the burn too.
//
// A frying scene owns one as a member:
//
//   FryingGaugeConfig gauge;                      // the common bar, 10 s run, window (347, 446)
//   gauge.visibleAtStart = false;                 // shown when the patty is in the pan
//   gauge.burnSeconds = 8.f;
//   gauge.onBurnt = [this] { PattyBurnt(); };
//   gauge_.build(*this, gauge);
//
//   void MyScene::ShowFryingPanPatty() {
//       gauge_.setVisible(true);
//       gauge_.startFrying();                     // marker from the start; the two loops play
//   }
//   void MyScene::onTouchBegan(const eng::Touch& t) {
//       ...
//       if (gauge_.touchInWindow()) ...           // in the window; the loops fall silent
//   }
//   void MyScene::takeOut() { gauge_.stop(); }    // the marker stays where it is: no burn
//   void MyScene::RestartPattyMiniGame() { gauge_.reset(); gauge_.setVisible(false); }

#include <functional>
#include <memory>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"

struct FryingGaugeConfig {
    eng::Vec2 barPosition{320.f, 900.f};
    int barZ = 1;
    eng::Vec2 markerStart{126.f, 902.53503f};
    eng::Vec2 markerEnd{522.f, 902.53503f};
    int markerZ = 1;
    // The marker's run from start to end, in seconds (39.6 points a second by default).
    float runSeconds = 10.f;
    // The window is the open interval (windowFromX, windowToX) of the marker's x.
    float windowFromX = 347.f;
    float windowToX = 446.f;
    // Seconds after the start of a run when onBurnt is called; 0 or no callback:
    // the scene times the burn itself.
    float burnSeconds = 0.f;
    std::function<void()> onBurnt{};
    // Looping effects started with every run, in this order.
    std::vector<const char*> fryingLoops{"sounds/clock_running.mp3", "sounds/Frying Sound.mp3"};
    // Bar and marker shown from the start, or hidden until setVisible(true).
    bool visibleAtStart = true;
};

class FryingGauge {
public:
    using Config = FryingGaugeConfig;

    static constexpr const char* kBarPicture = "common/minigames_bar.png";
    static constexpr const char* kFillPicture = "common/cooking_bar_fill.png";
    static constexpr const char* kMarkerPicture = "common/cooking_bar_indicator.png";

    FryingGauge() = default;
    FryingGauge(const FryingGauge&) = delete;
    FryingGauge& operator=(const FryingGauge&) = delete;

    // Adds the bar (turned 90 degrees, its fill full) and the marker at its
    // start to `parent`, the scene layer that owns this gauge. Call once.
    void build(eng::Node& parent, Config config);

    // A run: the marker starts again from its start and moves to its end in
    // runSeconds; the burn call is timed from now; the frying loops play.
    // Replaces a run still going.
    void startFrying();
    // Ends the run where the marker is: no burn call follows.
    void stop();
    // Ends the run and puts the marker back at its start.
    void reset();

    // The marker's x lies strictly inside the window.
    bool isInWindow() const;
    // For every touch that begins: whether the marker is in the window; if it
    // is, all sound effects stop (the sizzle and the clock fall silent at any
    // touch, on the food or not).
    bool touchInWindow();

    // Bar and marker together.
    void setVisible(bool visible);

    const std::shared_ptr<eng::Sprite>& bar() const { return bar_; }
    const std::shared_ptr<eng::ProgressTimer>& fill() const { return fill_; }
    const std::shared_ptr<eng::Sprite>& marker() const { return marker_; }

private:
    Config config_;
    std::shared_ptr<eng::Sprite> bar_;
    std::shared_ptr<eng::ProgressTimer> fill_;
    std::shared_ptr<eng::Sprite> marker_;
};
