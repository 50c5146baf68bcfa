// The bite and snapshot mechanism of the dish models, in the two ways the pizza
// model does not use it: restoring over the bites, and a snapshot of a node.

#include <gtest/gtest.h>

#include <memory>

#include "PizzaSceneTestKit.h"
#include "engine/Canvas.h"
#include "kitchen/BiteCanvases.h"

using eng::Vec2;
using namespace pizzatest;

namespace {

constexpr const char* kBiteMark = "pizzacookingscene/bite_cake mark.png";  // a 40-point disc
constexpr Vec2 kAt{320.f, 480.f};
constexpr eng::Size kScreen{640.f, 960.f};
constexpr eng::Color4F kRed{1.f, 0.f, 0.f, 1.f};
constexpr eng::Color4F kBlue{0.f, 0.f, 1.f, 1.f};

class BiteCanvasesTest : public PizzaTest {
protected:
    static std::shared_ptr<eng::Canvas> filled(eng::Color4F colour) {
        auto canvas = eng::Canvas::create(640, 960);
        canvas->clear(colour);
        return canvas;
    }
};

TEST_F(BiteCanvasesTest, ABiteGoesThroughEveryCanvasAndRedoOverTheBitesFillsItAgain) {
    BiteCanvases bites;
    bites.setUp(kBiteMark, 2.5f, kScreen);
    auto bottom = filled(kRed), top = filled(kBlue);
    bites.add(bottom);
    bites.add(top);
    bites.takeSnapshot();
    // The top canvas covers the bottom one in the snapshot.
    EXPECT_EQ(canvasPixel(*bites.snapshot(), kAt), (Rgba{0, 0, 255, 255}));

    bites.bite(kAt);
    for (eng::Canvas* canvas : {bottom.get(), top.get()}) {
        // 40 x 2.5 = 100 points across.
        EXPECT_EQ(canvasPixel(*canvas, kAt).a, 0);
        EXPECT_EQ(canvasPixel(*canvas, kAt + Vec2{35.f, 0.f}).a, 0);
        EXPECT_EQ(canvasPixel(*canvas, kAt + Vec2{70.f, 0.f}).a, 255);
    }

    bites.restore(BiteCanvases::Restore::OverBites);
    for (eng::Canvas* canvas : {bottom.get(), top.get()})
        EXPECT_EQ(canvasPixel(*canvas, kAt), (Rgba{0, 0, 255, 255}));
}

TEST_F(BiteCanvasesTest, ASnapshotOfANodeRestoresIntoAnEmptyCanvasAndIsOfNow) {
    BiteCanvases bites;
    bites.setUp(kBiteMark, 1.5f, kScreen);
    auto eating = eng::Canvas::create(640, 960);
    bites.add(eating);
    auto dish = filled(kRed);
    bites.takeSnapshotOf(*dish);
    bites.restore(BiteCanvases::Restore::OverBites);
    EXPECT_EQ(canvasPixel(*eating, kAt), (Rgba{255, 0, 0, 255}));

    // A second snapshot holds only what is there now.
    dish->clear();
    bites.takeSnapshotOf(*dish);
    EXPECT_EQ(canvasPixel(*bites.snapshot(), kAt).a, 0);
    bites.restore(BiteCanvases::Restore::Cleared);
    EXPECT_EQ(canvasPixel(*eating, kAt).a, 0);
}

TEST_F(BiteCanvasesTest, AsTakenPutsEachCanvasBackToItsOwnPixels) {
    BiteCanvases bites;
    bites.setUp(kBiteMark, 2.5f, kScreen);
    // A see-through top over an opaque bottom: the composition is neither.
    auto bottom = filled(kRed), top = filled({0.f, 0.f, 0.5f, 0.5f});
    bites.add(bottom);
    bites.add(top);
    bites.takeSnapshot(true);
    const Rgba bottomBefore = canvasPixel(*bottom, kAt), topBefore = canvasPixel(*top, kAt);
    bites.bite(kAt);
    bites.restore(BiteCanvases::Restore::AsTaken);
    EXPECT_EQ(canvasPixel(*bottom, kAt), bottomBefore);
    EXPECT_EQ(canvasPixel(*top, kAt), topBefore);

    // Without kept pixels it restores as Cleared: both hold the composition.
    bites.takeSnapshot();
    bites.bite(kAt);
    bites.restore(BiteCanvases::Restore::AsTaken);
    EXPECT_EQ(canvasPixel(*top, kAt), canvasPixel(*bites.snapshot(), kAt));
    EXPECT_EQ(canvasPixel(*bottom, kAt), canvasPixel(*bites.snapshot(), kAt));
}

}  // namespace
