// Canvases on the real renderer (headless OpenGL): erasing, canvases drawn
// into canvases, snapshots, batched stamps, and where things land on screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "HeadlessScreen.h"
#include "RecordingObserver.h"
#include "TestPictures.h"
#include "engine/Canvas.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace eng {
namespace {

using test::busyPixels;
using test::differingBytes;
using test::pixelAt;
using test::Rgba;

// Every canvas here is made at this size, so one canvas pixel is one design point and a stamp
// placed at (100, 100) is read back at (100, 100). Most checks take the same path: fill a sprite
// with one colour, draw it into a canvas, read the bytes back and compare them with values worked
// out by hand.
constexpr int kW = 640, kH = 960;

// A solid square of premultiplied colour.
std::shared_ptr<Texture> square(int size, Rgba premultiplied) {
    std::vector<uint8_t> px;
    // Four bytes a pixel: size 16 gives 1024 bytes, the full amount for a 16 x 16 texture.
    for (int i = 0; i < size * size; ++i)
        px.insert(px.end(), {premultiplied.r, premultiplied.g, premultiplied.b, premultiplied.a});
    return std::make_shared<Texture>(size, size, std::move(px));
}

// Canvas pixel at a design point (origin bottom-left).
Rgba at(const std::vector<uint8_t>& px, int x, int y) {
    // The rows run from the top down while design y runs up, so y 100 is row 859 and y 0 is the
    // last row, 959. The point must lie inside the canvas.
    return pixelAt(px, kW, x, kH - 1 - y);
}

class CanvasTest : public test::HeadlessScreenTest {};

TEST_F(CanvasTest, EraserStampRemovesExactlyItsAlpha) {
    // Both ends matter: 0 must leave the canvas as it was and 255 must empty it.
    for (int alpha : {0, 1, 64, 128, 200, 255}) {
        auto canvas = Canvas::create(kW, kH);
        canvas->clear({1.f, 0.f, 0.f, 1.f});
        const auto a = uint8_t(alpha);
        // All four channels hold the same value because the colour is premultiplied: this is white
        // at that alpha.
        auto stamp = Sprite::createWithTexture(square(16, {a, a, a, a}));
        stamp->setBlendFunc(BlendFunc::ERASER);
        stamp->setPosition(100, 100);
        canvas->begin();
        canvas->drawNode(*stamp);
        canvas->end();
        std::vector<uint8_t> px;
        ASSERT_TRUE(canvas->readPixels(px));
        // The canvas starts as opaque red, where red and alpha are both 255, so both shrink alike:
        // a stamp of alpha 200 leaves 55 in each.
        const auto left = uint8_t(255 - alpha);
        EXPECT_TRUE(test::near(at(px, 100, 100), {left, 0, 0, left}))
            << "alpha " << alpha << ": " << at(px, 100, 100);
        // A 16-point stamp centred on 100 ends at 108, so 120 must be untouched, to the exact
        // byte.
        EXPECT_EQ(at(px, 120, 100), (Rgba{255, 0, 0, 255})) << "outside, alpha " << alpha;
    }
}

// Half-covering red (premultiplied 128, 0, 0, 128) over opaque dark blue.
TEST_F(CanvasTest, BlendFunctionsComposePremultipliedColours) {
    struct Case {
        const char* name;
        BlendFunc blend;
        Rgba want;
    };
    // Worked per channel: normal keeps 127/255 of what is below, so blue 100 becomes 50 and alpha
    // is 128 + 127 = 255. Additive keeps all of it, and alpha stops at 255. The eraser only scales
    // by 127/255. Multiply takes stamp times canvas: red 128 x 0 = 0, alpha 128 x 255 / 255 = 128.
    const Case cases[] = {
        {"normal", BlendFunc::NORMAL, {128, 0, 50, 255}},
        {"additive adds the colour as it is", BlendFunc::ADDITIVE, {128, 0, 100, 255}},
        {"eraser", BlendFunc::ERASER, {0, 0, 50, 127}},
        {"any pair: multiply", {GL_DST_COLOR_, GL_ZERO_}, {0, 0, 0, 128}},
    };
    for (const auto& c : cases) {
        auto canvas = Canvas::create(kW, kH);
        canvas->clear({0.f, 0.f, 100.f / 255.f, 1.f});
        auto stamp = Sprite::createWithTexture(square(16, {128, 0, 0, 128}));
        stamp->setBlendFunc(c.blend);
        stamp->setPosition(100, 100);
        // Drawn without begin and end around it, so this test also needs a lone drawNode to reach
        // the canvas.
        canvas->drawNode(*stamp);
        std::vector<uint8_t> px;
        ASSERT_TRUE(canvas->readPixels(px));
        EXPECT_TRUE(test::near(at(px, 100, 100), c.want)) << c.name << ": " << at(px, 100, 100);
    }
}

TEST_F(CanvasTest, ACanvasDrawnIntoAnotherLinesUpPixelForPixel) {
    for (bool translucent : {false, true}) {
        auto source = Canvas::create(kW, kH);
        // The translucent pass needs premultiplied blending over an empty target: the source is
        // added to nothing, so its bytes must come through unchanged.
        const std::vector<uint8_t> want = busyPixels(kW, kH, {.translucent = translucent});
        ASSERT_TRUE(source->writePixels(want));
        auto target = Canvas::create(kW, kH);
        target->begin();
        // The source is never positioned. It stands at the screen's centre by default and so
        // covers the target exactly; half a pixel off would mix neighbouring texels.
        target->drawNode(*source);
        target->end();
        std::vector<uint8_t> got;
        ASSERT_TRUE(target->readPixels(got));
        EXPECT_EQ(differingBytes(got, want), 0u) << (translucent ? "translucent" : "opaque");
    }
}

TEST_F(CanvasTest, ASnapshotRestoresEveryPixel) {
    auto canvas = Canvas::create(kW, kH);
    ASSERT_TRUE(canvas->writePixels(busyPixels(kW, kH)));
    std::vector<uint8_t> snapshot;
    ASSERT_TRUE(canvas->readPixels(snapshot));

    auto stamp = Sprite::createWithTexture(square(64, {255, 255, 255, 255}));
    canvas->drawStamps(*stamp, {{50, 50}, {300, 500}});
    stamp->setBlendFunc(BlendFunc::ERASER);
    canvas->drawStamps(*stamp, {{600, 900}});
    std::vector<uint8_t> changed;
    ASSERT_TRUE(canvas->readPixels(changed));
    // Without a real change in between, the restore below would prove nothing.
    ASSERT_GT(differingBytes(changed, snapshot), 0u);

    ASSERT_TRUE(canvas->writePixels(snapshot));
    std::vector<uint8_t> restored;
    ASSERT_TRUE(canvas->readPixels(restored));
    EXPECT_EQ(differingBytes(restored, snapshot), 0u);
    // A full picture is 640 x 960 x 4 = 2457600 bytes.
    EXPECT_FALSE(canvas->writePixels(std::vector<uint8_t>(16)));  // wrong size: refused
}

TEST_F(CanvasTest, ManyStampsAreOneDrawCall) {
    auto canvas = Canvas::create(kW, kH);
    auto stamp = Sprite::createWithTexture(square(8, {0, 0, 255, 255}));
    stamp->setScale(2.f);
    std::vector<Vec2> points;
    // The last stamp lands at (608, 873), still wholly inside the canvas. Neighbours are 17 apart
    // in y and 16 high, so no two overlap and the edge checks below see the first stamp alone.
    for (int i = 0; i < 50; ++i) points.push_back({20.f + i * 12.f, 40.f + i * 17.f});
    // A new frame is begun first so that the count read below belongs to this batch.
    renderer().beginFrame();
    canvas->begin();
    canvas->drawStamps(*stamp, points);
    canvas->end();
    // Drawing the stamps one by one would give 50 here.
    EXPECT_EQ(renderer().drawCallCount(), 1);
    std::vector<uint8_t> px;
    ASSERT_TRUE(canvas->readPixels(px));
    for (Vec2 p : points) EXPECT_EQ(at(px, int(p.x), int(p.y)), (Rgba{0, 0, 255, 255})) << p.x;
    // Scaled to 16 points: 7 away is inside, 9 away is not.
    EXPECT_EQ(at(px, 27, 40).a, 255);
    EXPECT_EQ(at(px, 29, 40).a, 0);
}

TEST_F(CanvasTest, BeginDoesNotClearAndClearDoes) {
    auto canvas = Canvas::create(kW, kH);
    auto stamp = Sprite::createWithTexture(square(8, {0, 255, 0, 255}));
    stamp->setPosition(10, 10);
    canvas->begin();
    canvas->drawNode(*stamp);
    canvas->end();
    stamp->setPosition(40, 10);
    // If begin cleared the canvas, the first dot at (10, 10) would be gone after this second
    // round.
    canvas->begin();
    canvas->drawNode(*stamp);
    canvas->end();
    std::vector<uint8_t> px;
    ASSERT_TRUE(canvas->readPixels(px));
    EXPECT_EQ(at(px, 10, 10).g, 255);
    EXPECT_EQ(at(px, 40, 10).g, 255);
    canvas->clear();
    ASSERT_TRUE(canvas->readPixels(px));
    // Clear without a colour leaves transparent black, all four channels 0.
    EXPECT_EQ(at(px, 10, 10), Rgba{});
}

TEST_F(CanvasTest, FramesShowNodesWhereTheyStandAndCanvasesAtTheScreenCentre) {
    auto scene = Scene::create("S");
    auto red = Sprite::createWithTexture(square(20, {255, 0, 0, 255}));
    red->setPosition(100, 800);  // near the top: y is up
    scene->addChild(red);
    auto canvas = Canvas::create(kW, kH);
    auto dot = Sprite::createWithTexture(square(10, {0, 0, 255, 255}));
    dot->setPosition(500, 200);
    canvas->drawNode(*dot);
    scene->addChild(canvas);
    Director::getInstance().runWithScene(scene);

    const auto px = frame();
    EXPECT_EQ(framePixel(px, 100, 800), (Rgba{255, 0, 0, 255}));
    // 160 is 960 - 800, where the red square would show if y were upside down.
    EXPECT_EQ(framePixel(px, 100, 160), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(framePixel(px, 500, 200), (Rgba{0, 0, 255, 255}));
    // The dot is 10 high and ends at 205, so only the bare background is left here.
    EXPECT_EQ(framePixel(px, 500, 215), (Rgba{0, 0, 0, 255}));
}

TEST_F(CanvasTest, SavedPngHoldsTheCanvas) {
    test::TempDir dir("ovf-canvas");
    auto canvas = Canvas::create(kW, kH);
    canvas->clear({0.f, 1.f, 0.f, 1.f});
    auto half = Sprite::createWithTexture(square(32, {128, 0, 0, 128}));
    half->setPosition(200, 200);
    canvas->drawNode(*half);
    const std::string file = dir.file("shot.png");
    ASSERT_TRUE(canvas->saveToFile(file));
    auto loaded = Texture::loadFile(file);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->width(), kW);
    EXPECT_EQ(loaded->height(), kH);
    std::vector<uint8_t> px;
    ASSERT_TRUE(canvas->readPixels(px));
    // One point in the half-covered square and one near each of two opposite corners, so a flipped
    // or shifted file would show.
    for (Vec2 p : {Vec2{200, 200}, Vec2{10, 10}, Vec2{630, 950}}) {
        const Rgba want = at(px, int(p.x), int(p.y));
        const Rgba got = at(loaded->pixels(), int(p.x), int(p.y));
        EXPECT_TRUE(test::near(got, want)) << got << " vs " << want;
    }
    // A folder that does not exist makes the save return false.
    EXPECT_FALSE(canvas->saveToFile(dir.file("no/such/folder/x.png")));
}

TEST(CanvasWithoutRenderer, LogsAndDoesNothing) {
    // The Director is shared by all tests, so the renderer is taken away explicitly.
    Director::getInstance().setRenderer(nullptr);
    test::RecordingObserver observer;
    auto canvas = Canvas::create(kW, kH);
    auto stamp = Sprite::createWithTexture(square(4, {255, 255, 255, 255}));
    canvas->begin();
    canvas->drawNode(*stamp);
    canvas->drawStamps(*stamp, {{1, 1}});
    canvas->end();
    canvas->clear();
    std::vector<uint8_t> px;
    EXPECT_FALSE(canvas->readPixels(px));
    EXPECT_FALSE(canvas->writePixels(px));
    EXPECT_FALSE(canvas->saveToFile("/tmp/never.png"));
    // At least four, so that a call may log more than once.
    EXPECT_GE(observer.logs.size(), 4u);
    // It is still a node of the screen's size at the screen's centre.
    EXPECT_EQ(canvas->getContentSize(), Size(kW, kH));
    EXPECT_EQ(canvas->getPosition(), Vec2(320, 480));
}

}  // namespace
}  // namespace eng
