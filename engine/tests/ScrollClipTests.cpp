#include <gtest/gtest.h>

#include <vector>

#include "HeadlessScreen.h"
#include "engine/Canvas.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"

namespace eng::test {
namespace {

std::shared_ptr<Sprite> solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> px(size_t(w * h * 4));
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = 255;
    }
    return Sprite::createWithTexture(std::make_shared<Texture>(w, h, std::move(px)));
}

const Rgba kRed{255, 0, 0, 255};
const Rgba kBlue{0, 0, 255, 255};

class ScrollClip : public HeadlessScreenTest {
protected:
    void SetUp() override {
        HeadlessScreenTest::SetUp();
        scene_ = Scene::create("S");
        auto backdrop = solid(640, 960, 0, 0, 255);
        backdrop->setPosition(320, 480);
        scene_->addChild(backdrop);
        // A 200 x 100 view at (100, 300) over a 600-wide strip of content.
        view_ = ScrollView::create({200, 100}, {600, 100});
        view_->setPosition(100, 300);
        scene_->addChild(view_);
        strip_ = solid(500, 80, 255, 0, 0);
        strip_->setPosition(250, 50);
        view_->getContainer()->addChild(strip_);
        Director::getInstance().runWithScene(scene_);
    }
    std::shared_ptr<Scene> scene_;
    std::shared_ptr<ScrollView> view_;
    std::shared_ptr<Sprite> strip_;
};

TEST_F(ScrollClip, ContentShowsOnlyInsideTheView) {
    auto px = frame();
    EXPECT_EQ(framePixel(px, 150, 350), kRed);
    EXPECT_EQ(framePixel(px, 299, 350), kRed);   // last column of the view
    EXPECT_EQ(framePixel(px, 301, 350), kBlue);  // the strip goes on to 600 unseen
    EXPECT_EQ(framePixel(px, 450, 350), kBlue);

    // Scrolled by 250: the strip now spans x -150 to 350 on the screen, and
    // only its part over the view (100 to 300) shows.
    view_->setContentOffset({-250, 0});
    px = frame();
    EXPECT_EQ(framePixel(px, 101, 350), kRed);
    EXPECT_EQ(framePixel(px, 290, 350), kRed);
    EXPECT_EQ(framePixel(px, 99, 350), kBlue);
    EXPECT_EQ(framePixel(px, 20, 350), kBlue);
    EXPECT_EQ(framePixel(px, 320, 350), kBlue);
    // The strip is 80 high, 10 in from the view's edges: its own edges, not the clip's.
    EXPECT_EQ(framePixel(px, 150, 311), kRed);
    EXPECT_EQ(framePixel(px, 150, 305), kBlue);
}

TEST_F(ScrollClip, DrawingAfterTheViewAndIntoCanvasesIsNotClipped) {
    // A sibling drawn after the view, overlapping it, is whole.
    auto after = solid(100, 20, 0, 255, 0);
    after->setPosition(320, 350);
    scene_->addChild(after);
    // A canvas drawn into between frames is not cut by the view's clip.
    auto canvas = Canvas::create(640, 960);
    auto stamp = solid(40, 40, 255, 255, 0);
    stamp->setPosition(500, 600);
    canvas->drawNode(*stamp);
    scene_->addChild(canvas);
    const auto px = frame();
    EXPECT_EQ(framePixel(px, 360, 350), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(framePixel(px, 500, 600), (Rgba{255, 255, 0, 255}));
}

}  // namespace
}  // namespace eng::test
