#pragma once
// What the pizza model and pizza scene tests share: a headless renderer for the
// whole suite (the model lives in canvases), pictures of the manifest's sizes
// drawn as plain shapes (the dough a disc, so its outline is known), a recorder
// that also keeps log lines and stop-all, and touch helpers for drags.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../engine/tests/HeadlessScreen.h"
#include "ShellTestSupport.h"
#include "engine/Canvas.h"
#include "engine/Director.h"
#include "engine/Observer.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "pizza/Pizza.h"

namespace pizzatest {

using eng::Vec2;
using eng::test::Rgba;

// The dough as the model places it, and its picture's size.
constexpr Vec2 kDoughCentre{323.6144f, 479.06815f};
constexpr float kDoughRadiusX = 257.f;  // 514 x 528
constexpr float kDoughRadiusY = 264.f;
// Colours of the test pictures (opaque unless said).
constexpr Rgba kBoardColour{30, 100, 200, 255};
constexpr Rgba kDoughColour{246, 223, 174, 255};
constexpr Rgba kSauceColour{224, 68, 42, 255};
constexpr Rgba kCookedColour{120, 60, 20, 128};  // straight alpha
constexpr Rgba kPepperoniColour{189, 27, 36, 255};

enum class Shape { Rect, Disc };

struct Picture {
    std::string path;
    int width;
    int height;
    Shape shape = Shape::Rect;
    Rgba colour{200, 120, 60, 255};
};

inline std::vector<Picture> pizzaPictures() {
    return {
        // the frame
        {"common/IngameInterface_AdmobBanner.jpg", 640, 100},
        {"selection/back button.png", 100, 100},
        {"common/minigames_bar.png", 60, 520},
        {"common/minigames_bar_fill.png", 44, 500},
        {"common/black_bg.png", 640, 960, Shape::Rect, {0, 0, 0, 150}},
        {"common/quitedialogue/dialogue.png", 487, 330},
        {"common/quitedialogue/yes_button.png", 160, 70},
        {"common/quitedialogue/no_button.png", 160, 70},
        {"common/hand.png", 96, 112},
        // the model
        {"doughmakingscene/pizzadoughrolling/bg.jpg", 640, 960, Shape::Rect, kBoardColour},
        {"doughmakingscene/pizzadoughrolling/pizza dough_rolling ping_big.png", 514, 528,
         Shape::Disc, kDoughColour},
        {"doughmakingscene/pizzasauce/pizza_tomato sauce.png", 460, 470, Shape::Disc, kSauceColour},
        {"doughmakingscene/pizzasauce/cheese_piece.png", 50, 40, Shape::Rect, {255, 225, 92, 255}},
        {"common/brush2_16x16.png", 16, 16, Shape::Disc, {255, 255, 255, 255}},
        {"pizzacookingscene/bite_cake mark.png", 40, 40, Shape::Disc, {0, 0, 0, 255}},
        {"pizzacookingscene/pizza dough_cooked overlay.png", 514, 528, Shape::Disc, kCookedColour},
        {"fruitsminigame/fruits/ingredient_bell pepper.png",
         90,
         90,
         Shape::Rect,
         {65, 128, 0, 255}},
        {"fruitsminigame/fruits/ingredient_mushroom.png",
         100,
         90,
         Shape::Rect,
         {217, 195, 137, 255}},
        {"fruitsminigame/fruits/ingredient_olive.png", 70, 70, Shape::Rect, {64, 51, 28, 255}},
        {"fruitsminigame/fruits/ingredient_pepperoni.png", 90, 90, Shape::Rect, kPepperoniColour},
        // the sauce scene
        {"doughmakingscene/pizzasauce/cheese pot.png", 160, 150},
        {"doughmakingscene/pizzasauce/tomato sauce_pot.png", 172, 160},
        {"doughmakingscene/pizzasauce/tomato sauce_spoon.png", 130, 170},
        // the toppings scene
        {"pizzatoppingscnee/olives pot.png", 140, 130},
        {"pizzatoppingscnee/mushroom pot.png", 140, 130},
        {"pizzatoppingscnee/pepperoni pot.png", 140, 130},
        {"pizzatoppingscnee/bell pepper pot.png", 140, 130},
        {"pizzatoppingscnee/redobtn.png", 100, 100},
        // the oven
        {"pizzacookingscene/bg.jpg", 640, 960},
        {"pizzacookingscene/microwave oven_main.png", 520, 330},
        {"pizzacookingscene/microwave_door_closed.png", 400, 265},
        {"pizzacookingscene/microwave_door_open.png", 400, 90},
        {"pizzacookingscene/microwavelight.png", 330, 230},
        {"pizzacookingscene/pizza_tray.png", 410, 234},
    };
}

// Straight-alpha pixels of the picture: a filled rectangle, or an ellipse
// touching its edges with nothing outside.
inline std::vector<uint8_t> picturePixels(const Picture& p) {
    std::vector<uint8_t> px(size_t(p.width) * size_t(p.height) * 4, 0);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const float dx = (x + 0.5f - p.width / 2.f) / (p.width / 2.f);
            const float dy = (y + 0.5f - p.height / 2.f) / (p.height / 2.f);
            if (p.shape == Shape::Disc && dx * dx + dy * dy > 1.f) continue;
            uint8_t* out = &px[(size_t(y) * size_t(p.width) + size_t(x)) * 4];
            out[0] = p.colour.r;
            out[1] = p.colour.g;
            out[2] = p.colour.b;
            out[3] = p.colour.a;
        }
    }
    return px;
}

// Where a design point lies against the dough: < 1 inside, > 1 outside.
inline float doughEllipse(Vec2 p) {
    const float dx = (p.x - kDoughCentre.x) / kDoughRadiusX;
    const float dy = (p.y - kDoughCentre.y) / kDoughRadiusY;
    return dx * dx + dy * dy;
}

// Log lines and stop-all, which the shell recorder leaves out.
class PizzaRecorder : public eng::EngineObserver {
public:
    void onScene(const std::string& name) override { add("scene", name); }
    void onSound(const std::string& path, bool loop) override {
        add(loop ? "sound-loop" : "sound", path);
    }
    void onSoundStop(const std::string& path) override { add("sound-stop", path); }
    void onSoundStopAll() override { add("sound-stop-all", ""); }
    void onLog(const std::string& line) override { add("log", line); }

    int count(const std::string& kind, const std::string& detail) const {
        return int(std::count_if(events.begin(), events.end(), [&](const shelltest::Event& e) {
            return e.kind == kind && e.detail == detail;
        }));
    }
    int countKind(const std::string& kind) const {
        return int(std::count_if(events.begin(), events.end(),
                                 [&](const shelltest::Event& e) { return e.kind == kind; }));
    }
    // Sounds in order (plain and looping).
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.kind == "sound" || e.kind == "sound-loop") out.push_back(e.detail);
        return out;
    }
    void clear() { events.clear(); }

    std::vector<shelltest::Event> events;

private:
    void add(std::string kind, std::string detail) {
        events.push_back(
            {eng::Director::getInstance().getTotalTime(), std::move(kind), std::move(detail)});
    }
};

class PizzaTest : public shelltest::SceneTest {
protected:
    static void SetUpTestSuite() {
        eng::PlatformConfig config;
        config.headless = true;
        platform_ = eng::Platform::create(config);
        // Frames are drawn only when a test reads the screen: stepping through
        // a 5 s bake need not draw 300 of them.
        eng::Director::getInstance().setDrawsEveryFrame(false);
        savedRoots_() = eng::FileUtils::getInstance().searchRoots();
        namespace fs = std::filesystem;
        for (const Picture& p : pizzaPictures()) {
            const fs::path file = fs::path(root()) / p.path;
            fs::create_directories(file.parent_path());
            eng::test::writePng(file.string(), p.width, p.height, picturePixels(p));
        }
    }
    static void TearDownTestSuite() {
        Pizza::destroyView();
        eng::Director::getInstance().reset();
        eng::Director::getInstance().setDrawsEveryFrame(true);
        eng::TextureCache::getInstance().removeAll();
        platform_.reset();
        std::filesystem::remove_all(root());
        eng::FileUtils::getInstance().setSearchRoots(savedRoots_());
    }

    void SetUp() override {
        ASSERT_NE(platform_, nullptr) << "no headless renderer";
        SceneTest::SetUp();
        Pizza::destroyView();
        eng::FileUtils::getInstance().setSearchRoots({root()});
        eng::TextureCache::getInstance().removeAll();
        eng::setObserver(&events_);
    }
    void TearDown() override {
        eng::Director::getInstance().reset();
        Pizza::destroyView();
        SceneTest::TearDown();
    }

    // A touch moving to p, then one frame.
    void moveTo(Vec2 p) {
        eng::Director::getInstance().queueTouchMoved(1, view(p));
        frames(1);
    }
    // Down at `from`, `steps` moves to `to`; the touch stays down.
    void dragTo(Vec2 from, Vec2 to, int steps = 10) {
        down(from);
        for (int i = 1; i <= steps; ++i) moveTo(from + (to - from) * (float(i) / float(steps)));
    }

    // The scene's layer, of type L.
    template <class L>
    static L* layerOf(eng::Scene& scene) {
        for (const auto& child : scene.getChildren())
            if (auto* layer = dynamic_cast<L*>(child.get())) return layer;
        return nullptr;
    }
    // Runs the scene for a frame and returns its layer.
    template <class L>
    L& start(std::shared_ptr<eng::Scene> scene) {
        L* layer = layerOf<L>(*scene);
        EXPECT_NE(layer, nullptr);
        run(std::move(scene));
        frames(1);
        return *layer;
    }

    // Opens the quit dialogue with the back key and releases on yes.
    template <class Frame>
    void quitThroughYes(const Frame& frame) {
        back();
        wait(0.3f);
        tap(frame.quitPanel()->convertToWorldSpace(frame.yesButton()->getPosition()));
    }

    // The canvas's pixel at a design point (origin bottom-left).
    static Rgba canvasPixel(eng::Canvas& canvas, Vec2 p) {
        std::vector<uint8_t> px;
        EXPECT_TRUE(canvas.readPixels(px));
        return eng::test::pixelAt(px, canvas.pixelWidth(), int(p.x),
                                  canvas.pixelHeight() - 1 - int(p.y));
    }
    static std::vector<uint8_t> canvasPixels(eng::Canvas& canvas) {
        std::vector<uint8_t> px;
        EXPECT_TRUE(canvas.readPixels(px));
        return px;
    }
    // Draws a frame of the running scene without advancing time and reads it.
    static std::vector<uint8_t> screen() {
        eng::Director::getInstance().mainLoop(0.f);
        eng::Director::getInstance().drawPendingFrame();
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        eng::Director::getInstance().getRenderer()->readFrame(px, w, h);
        return px;
    }
    static Rgba screenPixel(const std::vector<uint8_t>& px, Vec2 p) {
        return eng::test::pixelAt(px, 640, int(p.x), 959 - int(p.y));
    }

    PizzaRecorder events_;

private:
    static std::string root() {
        return (std::filesystem::temp_directory_path() /
                ("ovf-pizza-pictures-" + std::to_string(::getpid())))
            .string();
    }
    static std::vector<std::string>& savedRoots_() {
        static std::vector<std::string> roots;
        return roots;
    }
    static inline std::unique_ptr<eng::Platform> platform_;
};

}  // namespace pizzatest
