// The pizza model's canvases on the real renderer: sauce strokes, bites,
// the snapshot, trimming to the dough, the toppings and the cooked look.

#include <gtest/gtest.h>

#include <vector>

#include "PizzaSceneTestKit.h"
#include "engine/Canvas.h"
#include "engine/Scene.h"
#include "pizza/Pizza.h"

using eng::Vec2;
using eng::test::near;
using namespace pizzatest;

namespace {

constexpr const char* kPlaceSound = "sounds/birthday_candle pick up.mp3";
// Sauce strokes land this far from the finger: a touch at (330, 420) paints at (220, 530). Bites
// and toppings take no such offset and act at the point given.
constexpr Vec2 kBrushOffset{-110.f, 110.f};

class PizzaModelTest : public pizzatest::PizzaTest {
protected:
    // The model on a running scene, shown at its default place as the sauce
    // and toppings scenes show it.
    Pizza& pizza() {
        // The scene is built on the first call and reused afterwards, so repeated calls in a test
        // return the same pizza with its state. To get a new one, both destroy the pizza and reset
        // scene_; with scene_ left set, the new instance would be returned without being added to
        // any scene.
        if (!scene_) {
            scene_ = eng::Scene::create("PizzaModelTestScene");
            scene_->addChild(Pizza::getinstance()->sharedFromThis(), 1);
            run(scene_);
            frames(1);
        }
        return *Pizza::getinstance();
    }
    static eng::Touch stroke(Vec2 from, Vec2 to) {
        eng::Touch t;
        t.previousLocation = from;
        t.location = to;
        return t;
    }
    // Places one topping of `tag` (1 bell pepper .. 4 pepperoni), unturned.
    void place(int tag, Vec2 p) {
        Pizza& m = pizza();
        // All four modes are written on every call, so a mode left on by an earlier placement
        // cannot add a second piece. All four Paint methods are then called and the one whose mode
        // is on places its topping. The random value 0 gives a rotation of 0.
        m.bellPepperMode = tag == 1;
        m.mushroomMode = tag == 2;
        m.oliveMode = tag == 3;
        m.pepperoniMode = tag == 4;
        forceRandom({0.f});
        m.PaintBellPepper(p);
        m.PaintMushroom(p);
        m.PaintOlive(p);
        m.PaintPeparoni(p);
    }

    std::shared_ptr<eng::Scene> scene_;
};

TEST_F(PizzaModelTest, ASauceStrokeRevealsSauceAlongItsPathAndNowhereElse) {
    Pizza& m = pizza();
    eng::Canvas& cover = *m.getSauceCoverCanvas();
    // The finger runs left to right under the dough's centre; the brush rides
    // 110 up and to the left of it.
    const Vec2 from{330.f, 420.f}, to{430.f, 420.f};
    // The cover must still be intact on the path, or finding it clear after the stroke would prove
    // nothing. The brush runs from (220, 530) to (320, 530); the probes at x 225, 270 and 315 lie
    // within that, and the outer ones are 50 beyond each end and 50 above.
    ASSERT_TRUE(near(canvasPixel(cover, from + kBrushOffset), kDoughColour));
    m.PaintCanvas(stroke(from, to));

    const std::vector<uint8_t> shown = screen();
    for (float x : {225.f, 270.f, 315.f}) {
        const Vec2 onPath{x, 530.f};
        EXPECT_EQ(canvasPixel(cover, onPath).a, 0) << "cover left at x " << x;
        EXPECT_TRUE(near(screenPixel(shown, onPath), kSauceColour, 2))
            << "no sauce on screen at x " << x << ": " << screenPixel(shown, onPath);
    }
    // Off the path: beyond its ends, above it, and under the finger itself.
    for (Vec2 off : {Vec2{170.f, 530.f}, Vec2{370.f, 530.f}, Vec2{270.f, 580.f}, from, to}) {
        EXPECT_TRUE(near(canvasPixel(cover, off), kDoughColour))
            << "cover changed at (" << off.x << ", " << off.y << ")";
        EXPECT_TRUE(near(screenPixel(shown, off), kDoughColour, 2))
            << "sauce shows at (" << off.x << ", " << off.y << ")";
    }
}

TEST_F(PizzaModelTest, AStrokeOfLengthZeroPaintsNothing) {
    Pizza& m = pizza();
    // The whole canvas is compared, not a few points, so a single dab left anywhere by a stroke
    // without length would be found.
    const auto before = canvasPixels(*m.getSauceCoverCanvas());
    m.PaintCanvas(stroke({330.f, 420.f}, {330.f, 420.f}));
    EXPECT_EQ(canvasPixels(*m.getSauceCoverCanvas()), before);
}

TEST_F(PizzaModelTest, ABiteRemovesTheMarksShapeFromEveryCanvas) {
    Pizza& m = pizza();
    // Something in each canvas: sauce revealed, a topping baked in.
    m.PaintCanvas(stroke({400.f, 350.f}, {500.f, 350.f}));
    place(4, kDoughCentre);
    m.CreatePizzaTopping();
    // Shown scaled and moved, as the eating scene shows it: the bite lands on
    // the layer's own point under the finger.
    m.setScaleX(0.835f);
    // The two scales differ and the layer is moved, so a bite that took the finger's screen point
    // for a layer point, or used one scale for both axes, would miss the probes.
    m.setScaleY(0.4675f);
    m.setPosition(40.f, 200.f);
    const Vec2 local = kDoughCentre;
    const Vec2 finger = m.convertToWorldSpace(local);

    eng::Canvas* canvases[] = {m.getSauceCoverCanvas(), m.getToppingCanvas(), m.getSaucedCanvas()};
    std::vector<Rgba> outside;
    // The reference pixels are read before the bite because each canvas holds something different
    // there. At 70 from the centre they are beyond the mark's radius of 50, while the inner probes
    // at 35 are well within it.
    for (eng::Canvas* c : canvases) outside.push_back(canvasPixel(*c, local + Vec2{70.f, 0.f}));
    m.EatPizza(finger);

    // The mark is a disc of 40 x 2.5 = 100 points across.
    for (size_t i = 0; i < std::size(canvases); ++i) {
        for (Vec2 in : {local, local + Vec2{35.f, 0.f}, local + Vec2{0.f, -35.f}})
            EXPECT_EQ(canvasPixel(*canvases[i], in).a, 0) << "canvas " << i << " at " << in.x;
        EXPECT_EQ(canvasPixel(*canvases[i], local + Vec2{70.f, 0.f}), outside[i])
            << "canvas " << i << " changed outside the mark";
    }
    EXPECT_EQ(events_.count("sound", "sounds/birthday_cake bite.mp3"), 1);
}

TEST_F(PizzaModelTest, RedoRestoresTheSnapshotExactly) {
    Pizza& m = pizza();
    m.PaintCanvas(stroke({300.f, 400.f}, {420.f, 380.f}));
    place(2, {250.f, 500.f});
    m.CreatePizzaTopping();
    // The order matters: the toppings are baked into their canvas, everything is trimmed to the
    // dough, and then the snapshot is taken. A snapshot taken before the trim would bring the
    // board's pixels back on redo.
    m.CleanPizza();
    m.TakePizzaScreenshot();
    const auto snapshot = canvasPixels(*m.getSnapshotCanvas());
    const auto shownBefore = screen();

    for (Vec2 p : {Vec2{250.f, 500.f}, Vec2{320.f, 480.f}, Vec2{500.f, 600.f}}) m.EatPizza(p);
    // The first bite falls where the mushroom was baked in, and this confirms that it left a hole,
    // so the equality after the reset is a real restoration.
    ASSERT_EQ(canvasPixel(*m.getSaucedCanvas(), {250.f, 500.f}).a, 0);
    m.ResetEatingPizza();

    // Each canvas is wiped and given the snapshot, so each equals it.
    for (eng::Canvas* c : {m.getSaucedCanvas(), m.getSauceCoverCanvas(), m.getToppingCanvas()})
        EXPECT_EQ(canvasPixels(*c), snapshot);
    // The canvases are compared exactly, but the screen gets a tolerance of 2, because the same
    // picture now lies in all three canvases instead of three different ones and blends slightly
    // differently. The point (20, 20) checks that nothing appears beside the dough.
    const auto shownAfter = screen();
    for (Vec2 p : {Vec2{250.f, 500.f}, Vec2{320.f, 480.f}, Vec2{500.f, 600.f}, Vec2{20.f, 20.f}})
        EXPECT_TRUE(near(screenPixel(shownAfter, p), screenPixel(shownBefore, p), 2))
            << "at (" << p.x << ", " << p.y << "): " << screenPixel(shownAfter, p) << " was "
            << screenPixel(shownBefore, p);
}

TEST_F(PizzaModelTest, CleanPizzaLeavesNothingOutsideTheDough) {
    Pizza& m = pizza();
    // Sauce brushed across the board beside the dough, and a topping baked in
    // at the pizza area's corner, which lies over the dough's edge.
    m.PaintCanvas(stroke({150.f, 150.f}, {150.f, 350.f}));
    // With the brush offset the sauce stroke above runs along x 40 from y 260 to 460, left of the
    // dough. The piece at (135, 690) is just inside the pizza area, whose corner is at (128.6,
    // 696.6), and hangs over the dough's edge.
    place(1, {135.f, 690.f});
    m.CreatePizzaTopping();
    const Vec2 toppingOnDough{160.f, 665.f};
    // These two checks make sure there is something to trim: topping outside the dough at (110,
    // 715), and cover already brushed away at (40, 300).
    ASSERT_GT(canvasPixel(*m.getToppingCanvas(), {110.f, 715.f}).a, 0);
    ASSERT_EQ(canvasPixel(*m.getSauceCoverCanvas(), {40.f, 300.f}).a, 0);
    const Rgba coverInside = canvasPixel(*m.getSauceCoverCanvas(), {323.f, 479.f});

    m.CleanPizza();

    const auto cover = canvasPixels(*m.getSauceCoverCanvas());
    const auto topping = canvasPixels(*m.getToppingCanvas());
    int leftOutside = 0;
    for (int y = 2; y < 960; y += 6) {
        for (int x = 2; x < 640; x += 6) {
            // Points on the dough and in a narrow band around its rim are skipped, so soft edge
            // pixels do not count as leftovers. The half added to each coordinate measures from
            // the pixel's centre.
            if (pizzatest::doughEllipse({x + 0.5f, y + 0.5f}) < 1.03f) continue;
            // Canvas rows are stored from the top while y grows upwards, so y 2 is row 957.
            const int row = 959 - y;
            leftOutside += eng::test::pixelAt(cover, 640, x, row).a != 0;
            leftOutside += eng::test::pixelAt(topping, 640, x, row).a != 0;
        }
    }
    EXPECT_EQ(leftOutside, 0);
    // Trimming must spare the dough as well: a cover pixel near its centre is unchanged, and the
    // half of the bell pepper that lies on the dough is still nearly opaque.
    EXPECT_EQ(canvasPixel(*m.getSauceCoverCanvas(), {323.f, 479.f}), coverInside);
    EXPECT_GT(canvasPixel(*m.getToppingCanvas(), toppingOnDough).a, 200);
}

TEST_F(PizzaModelTest, RemovingToppingsGoesBackwardsAndSaysSoWhenNoneAreLeft) {
    Pizza& m = pizza();
    const size_t childrenBefore = m.getChildren().size();
    // Removing from a bare pizza must log and leave the children alone. The child count taken
    // before it is not zero-based, since the model has children of its own, and it is compared
    // again after the last removal.
    m.RemoveLastPizzaTopping();
    EXPECT_EQ(events_.count("log", "no topping on the pizza to remove....."), 1);
    EXPECT_EQ(m.getChildren().size(), childrenBefore);

    place(4, {250.f, 450.f});
    place(2, {330.f, 450.f});
    place(3, {410.f, 450.f});
    ASSERT_EQ(m.getPlacedToppings().size(), 3u);
    std::vector<int> removed;
    while (!m.getPlacedToppings().empty()) {
        // The piece is fetched before the removal because the list no longer holds it afterwards,
        // while its tag and parent still have to be checked. Placed as 4, 2, 3, the pieces come
        // off as 3, 2, 4.
        auto last = m.getPlacedToppings().back();
        m.RemoveLastPizzaTopping();
        removed.push_back(last->getTag());
        EXPECT_EQ(last->getParent(), nullptr);
    }
    EXPECT_EQ(removed, (std::vector<int>{3, 2, 4}));
    EXPECT_EQ(m.getChildren().size(), childrenBefore);
    m.RemoveLastPizzaTopping();
    EXPECT_EQ(events_.count("log", "no topping on the pizza to remove....."), 2);
}

TEST_F(PizzaModelTest, APieceIsPlacedOnlyWithItsModeOnAndInsideThePizzaArea) {
    // The pizza area is 390 x 425 around the dough's centre, 5 higher: on
    // screen x 128.6 .. 518.6, y 271.6 .. 696.6.
    struct Case {
        const char* what;
        int mode;  // 0 none, 1 bell pepper .. 4 pepperoni, 5 cheese
        Vec2 point;
        bool placed;
    };
    // The near misses are tight: y 700 is 3.4 above the area's top edge and y 694 is 2.6 below it.
    // Cheese at x 110 is on the dough yet 18.6 left of the area, so being on the dough is not
    // enough.
    const Case cases[] = {
        {"no mode, on the pizza", 0, {320.f, 480.f}, false},
        {"cheese on the pizza", 5, {320.f, 480.f}, true},
        {"cheese on the dough outside the area", 5, {110.f, 480.f}, false},
        {"bell pepper on the pizza", 1, {200.f, 300.f}, true},
        {"mushroom just above the area", 2, {320.f, 700.f}, false},
        {"olive just inside the area", 3, {320.f, 694.f}, true},
        {"pepperoni on the board", 4, {40.f, 40.f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pizza::destroyView();
        scene_.reset();
        Pizza& m = pizza();
        // Events are cleared after the pizza is built, so the sound count covers the placement
        // alone.
        events_.clear();
        m.cheeseMode = c.mode == 5;
        m.bellPepperMode = c.mode == 1;
        m.mushroomMode = c.mode == 2;
        m.oliveMode = c.mode == 3;
        m.pepperoniMode = c.mode == 4;
        forceRandom({0.5f});
        m.PainCheese(c.point);
        m.PaintBellPepper(c.point);
        m.PaintMushroom(c.point);
        m.PaintOlive(c.point);
        m.PaintPeparoni(c.point);

        const auto& pieces = c.mode == 5 ? m.getCheesePieces() : m.getPlacedToppings();
        // Both lists are added up, so a case that should place nothing fails whichever list a
        // stray piece lands in.
        const size_t total = m.getCheesePieces().size() + m.getPlacedToppings().size();
        EXPECT_EQ(total, c.placed ? 1u : 0u);
        EXPECT_EQ(events_.count("sound", kPlaceSound), c.placed ? 1 : 0);
        // A case that places nothing has no piece to inspect. The emptiness test also covers a
        // failed placement, where front() on an empty list would be undefined; EXPECT_EQ above has
        // reported it but does not stop the loop.
        if (!c.placed || pieces.empty()) continue;
        const auto& piece = pieces.front();
        EXPECT_EQ(piece->getParent(), &m);
        EXPECT_EQ(piece->getPosition().x, c.point.x);
        EXPECT_EQ(piece->getPosition().y, c.point.y);
        // The forced random value of 0.5 turns the piece by 179.5 degrees. Using a value other
        // than 0 shows that the turn really comes from the random number.
        EXPECT_FLOAT_EQ(piece->getRotation(), 0.5f * 359.f);
        if (c.mode != 5) {
            // Indexed by mode less one: mushroom is mode 2 and gets 0.5, pepperoni is mode 4 and
            // gets 0.6. Cheese is left out of the tag and scale checks.
            static constexpr float kScales[] = {0.7f, 0.5f, 0.5f, 0.6f};
            EXPECT_EQ(piece->getTag(), c.mode);
            EXPECT_FLOAT_EQ(piece->getScale(), kScales[c.mode - 1]);
        }
    }
}

TEST_F(PizzaModelTest, BakingGivesTheCookedLookWithOrWithoutCheese) {
    for (bool withCheese : {false, true}) {
        SCOPED_TRACE(withCheese ? "with cheese" : "without cheese");
        Pizza::destroyView();
        scene_.reset();
        Pizza& m = pizza();
        if (withCheese) {
            m.cheeseMode = true;
            forceRandom({0.f});
            m.PainCheese({300.f, 500.f});
            ASSERT_EQ(m.getCheesePieces().size(), 1u);
        }
        // This call starts the baking even when there is no cheese, which is why the plain round
        // goes through the same steps. At 3.5 seconds the overlay is partly opaque and nothing has
        // reached the topping canvas yet; by 4.1 seconds in all it has been baked in.
        m.CleanCheeseLayer();
        wait(3.5f);
        // Half way through the fade.
        EXPECT_GT(m.getCookedOverlay()->getOpacity(), 60);
        EXPECT_LT(m.getCookedOverlay()->getOpacity(), 200);
        EXPECT_EQ(canvasPixel(*m.getToppingCanvas(), kDoughCentre).a, 0);
        wait(0.6f);

        // Baked into the top canvas; the overlay itself is spent.
        const Rgba baked = canvasPixel(*m.getToppingCanvas(), kDoughCentre);
        EXPECT_NEAR(baked.a, kCookedColour.a, 2);
        EXPECT_FALSE(m.getCookedOverlay()->isVisible());
        // The cheese pieces stay in the list after baking but are fully faded. In the round
        // without cheese the loop has nothing to check.
        for (const auto& piece : m.getCheesePieces()) EXPECT_EQ(piece->getOpacity(), 0);
    }
}

}  // namespace
