/*
 * Checks a bar that draws a percentage of a picture and a view that scrolls wide content under a
 * finger. Most drawing checks send the bar to a counting renderer and measure the corners and
 * texture coordinates it receives, while one renders a headless frame and reads its pixels. The
 * scroll tests queue a touch on the director and run a frame to have it delivered, then look at
 * the view's offset and at the layer beneath it. The director is one shared object, so the tests
 * that use it reset it before building a scene and again at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "CountingRenderer.h"
#include "engine/Director.h"
#include "engine/Platform.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"

namespace eng {
namespace {

// Opaque white: four bytes a pixel, all 255, so a 10 x 10 picture takes 400 bytes.
std::shared_ptr<Sprite> solidSprite(int w, int h) {
    std::vector<uint8_t> px(size_t(w * h * 4), 255);
    return Sprite::createWithTexture(std::make_shared<Texture>(w, h, std::move(px)));
}

// --- progress timer ------------------------------------------------------------------

TEST(ProgressTimer, PercentageIsClampedToZeroToHundred) {
    auto bar = ProgressTimer::create(solidSprite(10, 10));
    struct Case {
        float in, out;
    };
    // NAN fails every ordered comparison, so whether a plain min and max would stop it depends on
    // the order of their arguments. It has its own case, which must end at 0.
    for (const Case c : {Case{-5.f, 0.f}, Case{0.f, 0.f}, Case{50.f, 50.f}, Case{100.f, 100.f},
                         Case{130.f, 100.f}, Case{NAN, 0.f}}) {
        SCOPED_TRACE(c.in);
        bar->setPercentage(c.in);
        EXPECT_EQ(bar->getPercentage(), c.out);
    }
}

struct Box {
    float x0, y0, x1, y1;  // local points
};

// The drawn quad's extent (identity world) and texture-coordinate extent.
bool drawnBox(ProgressTimer& bar, Box& pos, Box& uv) {
    // A fresh renderer for each call, so the count and the first batch belong to this draw alone.
    test::CountingRenderer r;
    bar.draw(r, Affine::identity());
    if (r.drawCallCount() == 0) return false;
    // EXPECT and not ASSERT, because a fatal assertion returns nothing and cannot be used in a
    // function that returns bool.
    EXPECT_EQ(r.drawCallCount(), 1);
    const auto& v = r.batches[0].vertices;
    // The box starts inside out, low corner at 1e9 and high corner at -1e9, so the first vertex
    // replaces all four values.
    pos = {1e9f, 1e9f, -1e9f, -1e9f};
    uv = pos;
    for (const Vertex& q : v) {
        pos = {std::min(pos.x0, q.pos.x), std::min(pos.y0, q.pos.y), std::max(pos.x1, q.pos.x),
               std::max(pos.y1, q.pos.y)};
        uv = {std::min(uv.x0, q.uv.x), std::min(uv.y0, q.uv.y), std::max(uv.x1, q.uv.x),
              std::max(uv.y1, q.uv.y)};
    }
    return true;
}

TEST(ProgressTimer, DrawsThePartGivenByMidpointChangeRateAndPercentage) {
    struct Case {
        const char* what;
        Vec2 midpoint, rate;
        float percent;
        Box pos;  // in the 100 x 40 picture's points
        // Points count up from the bottom and v counts down from the top, so a fill from y 0 to 30
        // of 40 has v from 1 - 30/40 = 0.25 to 1.
        Box uv;   // v runs down the picture
    };
    // An axis with rate 1 shrinks to the percentage, and an axis with rate 0 stays whole. The
    // midpoint says which part stays put: the low edge is midpoint * (size - filled). With
    // midpoint x 1 and 25 percent of 100 that is 1 * (100 - 25) = 75, so the fill spans 75 to 100.
    // From the centre at 50 percent it is 0.5 * (100 - 50) = 25 across and 0.5 * (40 - 20) = 10
    // up.
    const std::vector<Case> cases = {
        {"grows up from the bottom edge", {0, 0}, {0, 1}, 50, {0, 0, 100, 20}, {0, 0.5f, 1, 1}},
        {"full", {0, 0}, {0, 1}, 100, {0, 0, 100, 40}, {0, 0, 1, 1}},
        {"grows right from the left edge", {0, 0}, {1, 0}, 25, {0, 0, 25, 40}, {0, 0, 0.25f, 1}},
        {"grows left from the right edge", {1, 0}, {1, 0}, 25, {75, 0, 100, 40}, {0.75f, 0, 1, 1}},
        {"grows down from the top edge", {0, 1}, {0, 1}, 25, {0, 30, 100, 40}, {0, 0, 1, 0.25f}},
        {"milk level: centred x, up from the bottom",
         {0.5f, 0},
         {0, 1},
         75,
         {0, 0, 100, 30},
         {0, 0.25f, 1, 1}},
        {"both axes from the centre",
         {0.5f, 0.5f},
         {1, 1},
         50,
         {25, 10, 75, 30},
         {0.25f, 0.25f, 0.75f, 0.75f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto bar = ProgressTimer::create(solidSprite(100, 40));
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percent);
        Box pos, uv;
        // Fatal, because both boxes are left unset when nothing was drawn and the checks below
        // would read them.
        ASSERT_TRUE(drawnBox(*bar, pos, uv));
        EXPECT_NEAR(pos.x0, c.pos.x0, 1e-3f);
        EXPECT_NEAR(pos.y0, c.pos.y0, 1e-3f);
        EXPECT_NEAR(pos.x1, c.pos.x1, 1e-3f);
        EXPECT_NEAR(pos.y1, c.pos.y1, 1e-3f);
        EXPECT_NEAR(uv.x0, c.uv.x0, 1e-4f);
        EXPECT_NEAR(uv.y0, c.uv.y0, 1e-4f);
        EXPECT_NEAR(uv.x1, c.uv.x1, 1e-4f);
        EXPECT_NEAR(uv.y1, c.uv.y1, 1e-4f);
    }
}

TEST(ProgressTimer, EmptyBarAndMissingPictureDrawNothing) {
    auto bar = ProgressTimer::create(solidSprite(100, 40));
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({0, 1});
    // With the changing axis at zero length there is no area left, and the bar must make no draw
    // call rather than send an empty quad.
    bar->setPercentage(0);
    test::CountingRenderer r;
    bar->draw(r, Affine::identity());
    EXPECT_EQ(r.drawCallCount(), 0);

    // Set to 100 percent so that an empty fill cannot be the reason nothing is drawn. The renderer
    // is the one used above, so its count must still be 0.
    auto missing = ProgressTimer::create("no/such/picture.png");
    missing->setPercentage(100);
    missing->draw(r, Affine::identity());
    EXPECT_EQ(r.drawCallCount(), 0);
}

TEST(ProgressTimer, SitsLikeASpriteInItsParent) {
    // The frame places the fill at the centre of the bar's content size.
    auto bar = ProgressTimer::create(solidSprite(100, 40));
    EXPECT_EQ(bar->getContentSize(), Size(100, 40));
    bar->setPosition(50, 20);
    // The bar is anchored at its centre: (50, 20) less half of 100 x 40 puts the low corner at (0,
    // 0).
    EXPECT_EQ(bar->boundingBox(), Rect(0, 0, 100, 40));
}

// The bar of the activity frame: a tall picture turned 90 degrees, filling
// from the left of the screen as its fill grows up the picture.
TEST(ProgressTimer, TurnedBarFillsLeftToRightOnScreen) {
    auto platform = Platform::create(PlatformConfig{
        .headless = true, .windowWidth = 640, .windowHeight = 960, .resizable = false});
    ASSERT_TRUE(platform) << "no headless renderer";
    Director& director = Director::getInstance();
    director.reset();
    std::vector<uint8_t> red;
    for (int i = 0; i < 40 * 200; ++i) red.insert(red.end(), {255, 0, 0, 255});
    auto bar = ProgressTimer::create(
        Sprite::createWithTexture(std::make_shared<Texture>(40, 200, std::move(red))));
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({0, 1});
    bar->setPercentage(50);
    bar->setPosition(320, 480);
    // Turned about its centre at (320, 480), the 200-high picture lies across x 220 to 420. The
    // rotation is clockwise, so the picture's bottom edge comes to the left, and a half fill
    // covers x 220 to 320.
    bar->setRotation(90);
    auto scene = Scene::create("BarTestScene");
    scene->addChild(bar);
    director.runWithScene(scene);
    director.mainLoop(1.f / 60.f);

    std::vector<uint8_t> frame;
    int w = 0, h = 0;
    ASSERT_TRUE(director.getRenderer()->readFrame(frame, w, h));
    ASSERT_EQ(w, 640);
    // Rows of the frame run from the top while y counts up, hence h - 1 - y. Four bytes make a
    // pixel and the first is red: for (230, 480) in a frame 960 high the index is (479 * 640 +
    // 230) * 4.
    auto redAt = [&](int x, int y) { return frame[(size_t((h - 1 - y) * w + x)) * 4]; };
    // The outer probes lie 10 inside the bar's ends at 220 and 420, the inner ones 10 to either
    // side of the fill's edge at 320, which keeps them clear of blended edge pixels.
    EXPECT_GT(redAt(230, 480), 200) << "filled end, left";
    EXPECT_GT(redAt(310, 480), 200);
    EXPECT_LT(redAt(330, 480), 50) << "empty half, right";
    EXPECT_LT(redAt(410, 480), 50);
    director.reset();
    // The platform is a local of this test, so its renderer is taken off the shared director
    // before the platform goes out of scope.
    director.setRenderer(nullptr);
}

// --- scroll view ------------------------------------------------------------------------

class RecordingLayer : public Layer {
public:
    void onTouchBegan(const Touch&) override { ++began; }
    void onTouchMoved(const Touch&) override { ++moved; }
    void onTouchEnded(const Touch&) override { ++ended; }
    int began = 0, moved = 0, ended = 0;
};

// A scene with a layer and, on it, a 585 x 169 strip at (10, 700) whose
// content is 882.5 wide.
class ScrollFixture : public ::testing::Test {
protected:
    // The strip is a child of the touch-enabled layer, so a finger on the strip concerns both of
    // them. A frame is run here before a test sends its first touch.
    void SetUp() override {
        director().reset();
        auto scene = Scene::create("ScrollTestScene");
        layer = std::make_shared<RecordingLayer>();
        layer->setTouchEnabled(true);
        scene->addChild(layer);
        strip = ScrollView::create({585.f, 169.f}, {882.5f, 124.f});
        strip->setPosition(10.f, 700.f);
        layer->addChild(strip);
        director().runWithScene(scene);
        director().mainLoop(1.f / 60.f);
    }
    void TearDown() override { director().reset(); }

    static Director& director() { return Director::getInstance(); }
    // Design points to window pixels (640 x 960 frame, y down).
    static Vec2 view(float x, float y) { return {x, 960.f - y}; }
    // Queueing does not deliver; the frame run after it does. The id is 1 in all three helpers, so
    // a down, its moves and an up make one touch.
    void down(float x, float y) {
        director().queueTouchBegan(1, view(x, y));
        director().mainLoop(1.f / 60.f);
    }
    void move(float x, float y) {
        director().queueTouchMoved(1, view(x, y));
        director().mainLoop(1.f / 60.f);
    }
    void up(float x, float y) {
        director().queueTouchEnded(1, view(x, y));
        director().mainLoop(1.f / 60.f);
    }

    std::shared_ptr<RecordingLayer> layer;
    std::shared_ptr<ScrollView> strip;
};

TEST_F(ScrollFixture, DragScrollsTheContentAndTheLayerStillGetsEveryTouch) {
    // The strip covers x 10 to 595 and y 700 to 869, so the press lands on it. The finger then
    // goes from x 400 to 300, which gives the offset of -100; its 10 points of upward travel are
    // dropped.
    down(400.f, 780.f);
    move(350.f, 785.f);
    move(300.f, 790.f);
    EXPECT_TRUE(strip->isDragging());
    up(300.f, 790.f);
    // Horizontal only.
    EXPECT_EQ(strip->getContentOffset(), Vec2(-100.f, 0.f));
    EXPECT_TRUE(strip->isDragging()) << "kept for the layer's ended handler";
    EXPECT_EQ(layer->began, 1);
    EXPECT_EQ(layer->moved, 2);
    EXPECT_EQ(layer->ended, 1);
}

TEST_F(ScrollFixture, TapIsNotADrag) {
    // Starting away from 0 leaves room to move right. The content follows even this small move,
    // -50 + 3 = -47, so a tap is told from a drag by isDragging and not by an offset that stayed
    // the same.
    strip->setContentOffset({-50.f, 0.f});
    down(400.f, 780.f);
    move(403.f, 781.f);
    up(403.f, 781.f);
    EXPECT_FALSE(strip->isDragging());
    EXPECT_LT(strip->getLastDragDistance(), ScrollView::kDragThreshold);
    EXPECT_NEAR(strip->getContentOffset().x, -47.f, 1e-3f);
    EXPECT_EQ(layer->began, 1);
    EXPECT_EQ(layer->ended, 1);
}

TEST_F(ScrollFixture, OffsetStaysWithinTheContentBounds) {
    struct Case {
        Vec2 in, out;
    };
    // The lowest offset is the view's width less the content's: 585 - 882.5 = -297.5. The NAN case
    // expects the offset to stay as it was, and its -20 comes from the case before it, so the
    // order of these two matters.
    for (const Case c : {Case{{50.f, 0.f}, {0.f, 0.f}}, Case{{-100.f, 0.f}, {-100.f, 0.f}},
                         Case{{-297.5f, 0.f}, {-297.5f, 0.f}}, Case{{-1000.f, 0.f}, {-297.5f, 0.f}},
                         Case{{-20.f, 30.f}, {-20.f, 0.f}}, Case{{NAN, 0.f}, {-20.f, 0.f}}}) {
        strip->setContentOffset(c.in);
        EXPECT_EQ(strip->getContentOffset(), c.out) << c.in.x << ", " << c.in.y;
    }
    // Dragging past either end stops there.
    strip->setContentOffset({0.f, 0.f});
    down(100.f, 780.f);
    move(500.f, 780.f);
    EXPECT_EQ(strip->getContentOffset(), Vec2(0.f, 0.f));
    // Now 500 to the left of the press at x 100, more than the 297.5 there is to scroll, so the
    // offset stops at the far end.
    move(-400.f, 780.f);
    EXPECT_EQ(strip->getContentOffset(), Vec2(-297.5f, 0.f));
    up(-400.f, 780.f);
    // Content narrower than the view does not scroll at all.
    strip->setContentSize({300.f, 124.f});
    // The offset was -297.5 from the drag, so changing the size must itself bring it back into
    // range. Here 585 - 300 is positive, and the lowest offset has to be held at 0 instead.
    EXPECT_EQ(strip->getContentOffset(), Vec2(0.f, 0.f));
    strip->setContentOffset({-10.f, 0.f});
    EXPECT_EQ(strip->getContentOffset(), Vec2(0.f, 0.f));
}

TEST_F(ScrollFixture, TouchesOutsideTheViewOrOffStageDoNotScroll) {
    // Below the strip.
    down(300.f, 600.f);
    move(100.f, 600.f);
    up(100.f, 600.f);
    // The strip's lower edge is at y 700, so a touch at 600 misses it while the layer still counts
    // it.
    EXPECT_EQ(strip->getContentOffset(), Vec2(0.f, 0.f));
    EXPECT_EQ(layer->began, 1);
    EXPECT_EQ(layer->moved, 1);

    // Hidden.
    strip->setVisible(false);
    down(400.f, 780.f);
    move(300.f, 780.f);
    up(300.f, 780.f);
    EXPECT_EQ(strip->getContentOffset(), Vec2(0.f, 0.f));
    strip->setVisible(true);

    // Touches switched off.
    strip->setTouchEnabled(false);
    down(400.f, 780.f);
    move(300.f, 780.f);
    up(300.f, 780.f);
    EXPECT_EQ(strip->getContentOffset(), Vec2(0.f, 0.f));
    strip->setTouchEnabled(true);

    // Removed from the scene: it no longer listens, even once destroyed.
    strip->removeFromParent();
    // The weak pointer shows that the fixture held the last owning reference: neither the scene
    // nor the director keeps a removed view alive. From the reset on, strip is null and must not
    // be used.
    std::weak_ptr<ScrollView> gone = strip;
    strip.reset();
    EXPECT_TRUE(gone.expired());
    down(400.f, 780.f);
    move(300.f, 780.f);
    up(300.f, 780.f);
    // Four presses reached the layer: below the strip, over it hidden, over it with touches off,
    // and where it used to be.
    EXPECT_EQ(layer->began, 4);
}

TEST_F(ScrollFixture, ContentChildrenMoveWithTheOffset) {
    auto icon = Node::create();
    icon->setPosition(712.f, 30.f);
    strip->getContainer()->addChild(icon);
    strip->setContentOffset({-200.f, 0.f});
    // The strip's place, the icon's place and the offset add up: 10 + 712 - 200 = 522 across and
    // 700 + 30 = 730 up.
    EXPECT_EQ(icon->convertToWorldSpace({0.f, 0.f}), Vec2(10.f + 712.f - 200.f, 730.f));
}

}  // namespace
}  // namespace eng
