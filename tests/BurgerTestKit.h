#pragma once
// What the burger line's tests share: a headless renderer (the burger lives in
// canvases), every picture the line loads drawn as a plain opaque rectangle of
// the resource manifest's size (the bite mark as a disc, so its outline is
// known), a recorder that also keeps log lines and stop-all, and touch helpers
// for drags.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../engine/tests/HeadlessScreen.h"
#include "PizzaSceneTestKit.h"
#include "ShellTestSupport.h"
#include "burger/Burger.h"
#include "burger/BurgerDecorationScene.h"
#include "engine/Canvas.h"
#include "engine/Director.h"
#include "engine/Observer.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Texture.h"

namespace burgertest {

using eng::Vec2;
using eng::test::Rgba;
// The pizza kit draws the pictures.
using pizzatest::Picture;
using pizzatest::picturePixels;
using pizzatest::Shape;

constexpr const char* kBitePicture = "pizzacookingscene/bite_cake mark.png";
// Every picture of the line is this colour, opaque; the bite mark is a disc.
constexpr Rgba kPictureColour{200, 120, 60, 255};

// Manifest rows of pictures whose path starts with one of these.
inline const std::vector<std::string>& linePrefixes() {
    static const std::vector<std::string> prefixes{
        "burgermaker/",
        "carracingminigame/",
        "common/",
        "selection/back button.png",
        "fruitsminigame/",
        "pizzacookingscene/bite_cake mark.png",
        "pizzatoppingscnee/redobtn.png",
        "donutdoughmakingscene/donuttopping/extratopping/donut topping decoration_panel.png",
        "doughmakingscene/dough making_cooking oil big.png",
    };
    return prefixes;
}

// The line's pictures with their manifest sizes.
inline std::vector<Picture> linePictures() {
    std::ifstream manifest(std::string(OVF_SOURCE_DIR) + "/resources/manifest");
    std::vector<Picture> out;
    std::string line;
    while (std::getline(manifest, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cols;
        for (size_t start = 0;;) {
            const size_t bar = line.find(" | ", start);
            cols.push_back(line.substr(start, bar == std::string::npos ? bar : bar - start));
            if (bar == std::string::npos) break;
            start = bar + 3;
        }
        if (cols.size() < 3 || cols[1] != "picture") continue;
        const auto& prefixes = linePrefixes();
        if (std::none_of(prefixes.begin(), prefixes.end(),
                         [&](const std::string& p) { return cols[0].rfind(p, 0) == 0; }))
            continue;
        int w = 0, h = 0;
        if (std::sscanf(cols[2].c_str(), "%dx%d", &w, &h) == 2)
            out.push_back({cols[0], w, h, cols[0] == kBitePicture ? Shape::Disc : Shape::Rect,
                           kPictureColour});
    }
    return out;
}

// Log lines and stop-all too.
class BurgerRecorder : public shelltest::Recorder {
public:
    void onSoundStopAll() override { events.push_back({now(), "sound-stop-all", ""}); }
    void onLog(const std::string& line) override { events.push_back({now(), "log", line}); }
    int countKind(const std::string& kind) const { return int(of(kind).size()); }

private:
    static double now() { return eng::Director::getInstance().getTotalTime(); }
};

class BurgerTest : public shelltest::SceneTest {
protected:
    static void SetUpTestSuite() {
        eng::PlatformConfig config;
        config.headless = true;
        platform_ = eng::Platform::create(config);
        // Frames are drawn only when a test reads pixels.
        eng::Director::getInstance().setDrawsEveryFrame(false);
        savedRoots_() = eng::FileUtils::getInstance().searchRoots();
        namespace fs = std::filesystem;
        for (const Picture& p : linePictures()) {
            const fs::path file = fs::path(root()) / p.path;
            fs::create_directories(file.parent_path());
            eng::test::writePng(file.string(), p.width, p.height, picturePixels(p));
        }
    }
    static void TearDownTestSuite() {
        Burger::destroyView();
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
        Burger::destroyView();
        eng::FileUtils::getInstance().setSearchRoots({root()});
        eng::TextureCache::getInstance().removeAll();
        eng::setObserver(&events_);
    }
    void TearDown() override {
        eng::Director::getInstance().reset();
        Burger::destroyView();
        SceneTest::TearDown();
    }

    void moveTo(Vec2 p) {
        eng::Director::getInstance().queueTouchMoved(1, view(p));
        frames(1);
    }
    // Down at `from`, `steps` moves to `to`; the touch stays down.
    void dragTo(Vec2 from, Vec2 to, int steps = 10) {
        down(from);
        for (int i = 1; i <= steps; ++i) moveTo(from + (to - from) * (float(i) / float(steps)));
    }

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
    // The running scene's layer of type L, or nullptr.
    template <class L>
    static L* runningLayer() {
        eng::Scene* scene = eng::Director::getInstance().getRunningScene();
        return scene ? layerOf<L>(*scene) : nullptr;
    }

    static std::vector<uint8_t> canvasPixels(eng::Canvas& canvas) {
        std::vector<uint8_t> px;
        EXPECT_TRUE(canvas.readPixels(px));
        return px;
    }
    static Rgba canvasPixel(const std::vector<uint8_t>& px, Vec2 p) {
        return eng::test::pixelAt(px, 640, int(p.x), 959 - int(p.y));
    }

    BurgerRecorder events_;

private:
    static std::string root() {
        return (std::filesystem::temp_directory_path() /
                ("ovf-burger-pictures-" + std::to_string(::getpid())))
            .string();
    }
    static std::vector<std::string>& savedRoots_() {
        static std::vector<std::string> roots;
        return roots;
    }
    static inline std::unique_ptr<eng::Platform> platform_;
};

// A picked topping has landed: flight 0.7 s, squash 0.2 s, and a margin.
constexpr float kToppingLanding = 0.95f;

// The decoration stage and the burger's picker.
class BurgerDecorationTest : public BurgerTest {
protected:
    BurgerDecorationScene& decorate() {
        deco_ = &start<BurgerDecorationScene>(BurgerDecorationScene::scene());
        return *deco_;
    }
    Burger& burger() { return *Burger::getInstance(); }
    // Where topping button n (1 to 9) is on screen now.
    Vec2 button(int n) {
        const auto& b = *burger().toppingButtons()[size_t(n - 1)];
        return burger().toppingList().getContainer()->convertToWorldSpace(b.getPosition());
    }
    // Taps topping button n and waits until the topping has landed.
    void pick(int n) {
        tap(button(n));
        wait(kToppingLanding);
    }

    BurgerDecorationScene* deco_ = nullptr;
};

}  // namespace burgertest
