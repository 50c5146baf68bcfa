// The cake model's canvases on the real renderer: the flavour's icing, icing
// strokes, filling, the baked topping, bites through both canvases and redo
// from the snapshot.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "CakeTestKit.h"
#include "cake/Cake.h"
#include "cake/CakeIcingScene.h"
#include "engine/Canvas.h"
#include "engine/Scene.h"

using eng::Vec2;
using eng::test::near;
using namespace caketest;

namespace {

// The icing leaves the tool 95 points left of the finger.
constexpr float kTipOffsetX = -95.f;

// Lends each test one model in a running scene. CakeTest::SetUp() has dropped the last model and
// set flavour 3, so a test that picks no flavour of its own expects kIcingColours[2].
class CakeModelTest : public CakeTest {
protected:
    // The model on a running scene, where the icing scene shows it (raised by
    // `y`, as the eating scene does, when asked).
    Cake& cake(float y = 0.f) {
        // Built on the first call only: later calls return the same model and ignore `y`. For a
        // new cake a test must clear scene_ as well as call destroyView(), or this block is
        // skipped and the next model is put in no scene. The height is set before the first frame
        // runs, so that frame already shows the cake in place.
        if (!scene_) {
            scene_ = eng::Scene::create("CakeModelTestScene");
            Cake* model = Cake::getInstance();
            model->setPositionY(y);
            scene_->addChild(model->sharedFromThis(), 1);
            run(scene_);
            frames(1);
        }
        return *Cake::getInstance();
    }

    std::shared_ptr<eng::Scene> scene_;
};

TEST_F(CakeModelTest, ANewCakeIsBareOverTheIcingOfTheFlavourItWasMadeWith) {
    for (int flavour = 1; flavour <= 4; ++flavour) {
        SCOPED_TRACE(flavour);
        scene_.reset();
        Cake::destroyView();
        CakeIcingScene::flavourSelected = flavour;
        Cake& m = cake();
        // Read once: a later change of flavour leaves this cake's icing alone.
        CakeIcingScene::flavourSelected = flavour % 4 + 1;
        // The icing canvas carries the flavour from the start and the bare cake covers it, so the
        // screen shows the bare colour until fillCake() clears the cover.
        EXPECT_TRUE(near(canvasPixel(*m.getBaseCanvas(), kCakeCentre), kBareCakeColour));
        EXPECT_TRUE(
            near(canvasPixel(*m.getIcingCanvas(), kCakeCentre), kIcingColours[flavour - 1]));
        EXPECT_FALSE(m.getToppingSprite()->isVisible());
        EXPECT_TRUE(near(screenPixel(screen(), kCakeCentre), kBareCakeColour, 2));
        m.fillCake();
        EXPECT_TRUE(near(screenPixel(screen(), kCakeCentre), kIcingColours[flavour - 1], 2));
    }
}

TEST_F(CakeModelTest, AnIcingStrokeShowsIcingOnlyAlongItsPath) {
    Cake& m = cake();
    eng::Canvas& base = *m.getBaseCanvas();
    const Vec2 from{330.f, 330.f}, to{430.f, 330.f};
    m.PaintCanvas(stroke(from, to));

    const std::vector<uint8_t> shown = screen();
    // With the tip 95 left of the finger, a drag from 330 to 430 ices from 235 to 335. These
    // points lie just inside both ends and in the middle. Alpha 0 means the bare cake was cut away
    // there, not painted over.
    for (float x : {240.f, 285.f, 330.f}) {
        const Vec2 onPath{x, 330.f};
        EXPECT_EQ(canvasPixel(base, onPath).a, 0) << "bare cake left at x " << x;
        EXPECT_TRUE(near(screenPixel(shown, onPath), kIcingColours[2], 2))
            << "no icing at x " << x << ": " << screenPixel(shown, onPath);
    }
    // Before and after the stroke, above it, and under the finger.
    for (Vec2 off : {Vec2{190.f, 330.f}, Vec2{380.f, 330.f}, Vec2{285.f, 380.f}, to}) {
        // 190 and 380 are 45 points past the ends, (285, 380) is 50 above the path, and `to` is
        // where the finger stopped, 95 right of the tip.
        EXPECT_TRUE(near(canvasPixel(base, off), kBareCakeColour))
            << "bare cake changed at (" << off.x << ", " << off.y << ")";
        EXPECT_TRUE(near(screenPixel(shown, off), kBareCakeColour, 2));
    }
}

TEST_F(CakeModelTest, ATouchThatDoesNotMovePaintsNothing) {
    Cake& m = cake();
    const std::vector<uint8_t> before = canvasPixels(*m.getBaseCanvas());
    // Both ends are equal, so the path has no length. The whole canvas is compared byte for byte,
    // so even one faint pixel would fail.
    m.PaintCanvas(stroke({330.f, 330.f}, {330.f, 330.f}));
    EXPECT_EQ(canvasPixels(*m.getBaseCanvas()), before);
}

TEST_F(CakeModelTest, FillCakeIcesTheWholeCake) {
    Cake& m = cake();
    m.fillCake();
    const std::vector<uint8_t> shown = screen();
    int checked = 0;
    for (float x = 100.f; x <= 545.f; x += 15.f) {
        for (float y = 150.f; y <= 500.f; y += 15.f) {
            const Vec2 p{x, y};
            // cakeEllipse() is a squared measure, so 0.97 keeps points within about 98.5% of the
            // radius and leaves out the rim, where edge pixels may be only partly covered.
            if (cakeEllipse(p) >= 0.97f) continue;
            ++checked;
            ASSERT_EQ(canvasPixel(*m.getBaseCanvas(), p).a, 0) << "bare at " << x << ", " << y;
            ASSERT_TRUE(near(screenPixel(shown, p), kIcingColours[2], 2))
                << "not iced at " << x << ", " << y;
        }
    }
    // Guards against a loop that checks next to nothing: about 500 of the 30 x 24 grid points lie
    // inside the limit.
    EXPECT_GT(checked, 400);
}

TEST_F(CakeModelTest, ABiteRemovesTheMarksShapeFromEveryCanvas) {
    // As at the table: the layer raised by 12.5, bites in world points.
    Cake& m = cake(12.5f);
    m.fillCake();
    m.getToppingSprite()->setVisible(true);
    m.ShowCakeTopping();
    const Vec2 bite{322.f, 360.f};
    // Canvas pixels are read in the layer's own coordinates, so world y 360 becomes 347.5 here.
    const Vec2 inLayer{bite.x, bite.y - 12.5f};
    m.EatPizza(bite);

    // 40 x 40 at scale 1.5: a disc of radius 30.
    for (Vec2 d : {Vec2{0.f, 0.f}, Vec2{20.f, 0.f}, Vec2{0.f, -20.f}}) {
        EXPECT_EQ(canvasPixel(*m.getIcingCanvas(), inLayer + d).a, 0);
        EXPECT_EQ(canvasPixel(*m.getBaseCanvas(), inLayer + d).a, 0);
    }
    // 40 points to the right is beyond the radius of 30 yet still on the topping; 150 below has
    // left the topping and shows plain icing.
    EXPECT_TRUE(near(canvasPixel(*m.getIcingCanvas(), inLayer + Vec2{40.f, 0.f}), kToppingColour));
    EXPECT_TRUE(
        near(canvasPixel(*m.getIcingCanvas(), inLayer + Vec2{0.f, -150.f}), kIcingColours[2]));
    // The table's backdrop shows through the hole.
    EXPECT_TRUE(near(screenPixel(screen(), bite), {0, 0, 0, 255}, 2));
}

TEST_F(CakeModelTest, RedoRestoresTheCakeAsItWasAtTheSnapshotExactly) {
    Cake& m = cake(12.5f);
    m.PaintCanvas(stroke({330.f, 330.f}, {430.f, 330.f}));
    m.getToppingSprite()->setVisible(true);
    m.ShowCakeTopping();
    // Taken after the stroke and the topping, so a redo has to bring back both.
    m.takeScreenshot();
    const std::vector<uint8_t> served = screen();

    // The second round shows that one redo leaves the snapshot fit for another. The last bite, at
    // (600, 800), falls wholly off the cake.
    for (int round = 0; round < 2; ++round) {
        for (Vec2 bite : {Vec2{250.f, 340.f}, Vec2{300.f, 350.f}, Vec2{430.f, 400.f},
                          Vec2{200.f, 250.f}, Vec2{600.f, 800.f}})
            m.EatPizza(bite);
        // Without a visible change here, the comparison below would pass even if resetCake() did
        // nothing.
        ASSERT_NE(screen(), served);
        m.resetCake();
        const std::vector<uint8_t> redone = screen();
        int differ = 0, worst = 0;
        // Counts colour bytes, not pixels. The largest gap is kept only for the failure message; a
        // difference of 1 already fails.
        for (size_t i = 0; i < redone.size(); ++i) {
            const int d = std::abs(int(redone[i]) - int(served[i]));
            if (d) ++differ;
            worst = std::max(worst, d);
        }
        EXPECT_EQ(differ, 0) << "round " << round << ", worst " << worst;
    }
}

TEST_F(CakeModelTest, TheToppingBakedWhereTheCakeIsBareStaysUnderIt) {
    Cake& m = cake();
    eng::Sprite& topping = *m.getToppingSprite();
    topping.setVisible(true);
    // Iced on the left half only.
    for (float y = 330.f; y <= 400.f; y += 10.f) m.PaintCanvas(stroke({395.f, y}, {415.f, y}));
    // The strokes above run the tip from x 300 to 320. Baking puts the topping into the icing
    // canvas, beneath the bare cake, and hides the sprite, which would otherwise still draw the
    // whole picture. So the topping shows at 310, where the cover is open, but not at 440.
    m.ShowCakeTopping();
    EXPECT_FALSE(topping.isVisible());
    EXPECT_TRUE(near(canvasPixel(*m.getIcingCanvas(), {321.f, 360.f}), kToppingColour));
    const std::vector<uint8_t> shown = screen();
    EXPECT_TRUE(near(screenPixel(shown, {310.f, 360.f}), kToppingColour, 2));
    EXPECT_TRUE(near(screenPixel(shown, {440.f, 360.f}), kBareCakeColour, 2));
}

TEST_F(CakeModelTest, AfterDestroyViewTheNextCakeStartsBare) {
    CakeIcingScene::flavourSelected = 1;
    Cake& first = cake();
    first.fillCake();
    // The scene holds the model as a child, so it is let go before destroyView(). Clearing scene_
    // also makes the next cake() call build a new scene.
    scene_.reset();
    eng::Director::getInstance().reset();
    Cake::destroyView();
    EXPECT_FALSE(Cake::exists());

    // Differs from the first flavour, so icing left over from the old cake would show as a wrong
    // colour.
    CakeIcingScene::flavourSelected = 4;
    Cake& next = cake();
    EXPECT_TRUE(near(canvasPixel(*next.getBaseCanvas(), kCakeCentre), kBareCakeColour));
    EXPECT_TRUE(near(canvasPixel(*next.getIcingCanvas(), kCakeCentre), kIcingColours[3]));
}

// Needs no fixture, as the lookup is static and returns only a name. The last check rules out a
// function that answers grapes for every flavour.
TEST(CakeIcingPictures, AFlavourOutsideOneToFourFallsBackToTheGrapes) {
    EXPECT_STREQ(Cake::icingPictureFor(0), Cake::icingPictureFor(3));
    EXPECT_STREQ(Cake::icingPictureFor(5), Cake::icingPictureFor(3));
    EXPECT_STRNE(Cake::icingPictureFor(1), Cake::icingPictureFor(3));
}

}  // namespace
