// The pizza eating scene: the counter's customer at the table, bites only in
// the eat area, redo back to the pizza as served, the great job dialogue and
// its thanks, and the pizza gone however the scene is left.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "PizzaLineEndTestKit.h"
#include "app/SelectionScene.h"
#include "app/SelectionTables.h"
#include "engine/Director.h"
#include "pizza/Pizza.h"
#include "pizza/PizzaEatingScene.h"

using namespace pizzatest;

namespace {

constexpr const char* kBiteSound = "sounds/birthday_cake bite.mp3";
constexpr const char* kButtonSound = "sounds/btnsound.mp3";
constexpr const char* kRedoSound = "sounds/birthday_candle pick up.mp3";
constexpr const char* kRestoredSound = "sounds/task complete task.mp3";
constexpr const char* kDestroying = "*** destroying pizza instance ****";
constexpr Vec2 kRedoAt{60.884857f, 156.82153f};
constexpr Vec2 kDoneAt{578.99927f, 156.82153f};
// On the pizza as it lies on the tray, away from the tap hint.
constexpr Vec2 kOnPizza{220.f, 300.f};
// The thanks button's lower half lies over the top of the eat area.
constexpr Vec2 kThanksOverPizza{322.f, 420.f};

// The customers' pictures are taken from customerLook rather than listed by name, so raising
// kCustomerCount brings the new body, head, eyelids and mouth along. The hair is a single entry
// outside the loop because one picture serves whichever customer wears it.
std::vector<Picture> eatingPictures() {
    std::vector<Picture> pictures = {
        {"burgermaker/burgerdecorationscene/bg.jpg", 640, 960, Shape::Rect, {255, 232, 204, 255}},
        {"common/Eating Scene_chair.png", 260, 380},
        {"burgermaker/burgerdecorationscene/table.png",
         640,
         440,
         Shape::Rect,
         {210, 160, 109, 255}},
        {"burgermaker/burgerdecorationscene/donebtn.png", 100, 100},
        {"common/great_job_diag.png", 480, 420},
        {"common/thanks_btn.png", 220, 90},
        {"common/tap to eat_text.png", 300, 60},
        {kHairPicture, 210, 240},
    };
    for (int id = 1; id <= kCustomerCount; ++id) {
        const CustomerLook& c = customerLook(id);
        pictures.push_back({c.body, 220, 220});
        pictures.push_back({c.happyHead, 170, 200});
        pictures.push_back({c.eyelids, 104, 34});
        pictures.push_back({c.eatingMouth, 64, 44});
    }
    return pictures;
}

class PizzaEatingSceneTest : public PizzaTestWithPictures {
protected:
    // The base suite is set up first and torn down last, so the extra pictures exist only while
    // the kit beneath them does. They are written once for the suite; each test's SetUp then just
    // adds their folder to the search roots.
    static void SetUpTestSuite() {
        PizzaTest::SetUpTestSuite();
        writePictures("eating", eatingPictures());
    }
    static void TearDownTestSuite() {
        removePictures();
        PizzaTest::TearDownTestSuite();
    }
    void SetUp() override {
        PizzaTestWithPictures::SetUp();
        // The selected customer is a static that outlives the scene and the test. One test
        // overwrites it for every id, so the value found here is put back in TearDown to keep
        // later tests independent of the running order.
        savedCustomer_ = SelectionScene::characterSelected;
    }
    void TearDown() override {
        SelectionScene::characterSelected = savedCustomer_;
        PizzaTestWithPictures::TearDown();
    }

    PizzaEatingScene& startScene() {
        scene_ = &start<PizzaEatingScene>(PizzaEatingScene::scene());
        // Clearing after the start drops whatever was recorded while the pizza was prepared and
        // the scene was entered, so counts in a test begin at zero. The stored pointer is for
        // pizzaOnScreen and is replaced at each start; after the Director is reset it must not be
        // used until the next call.
        calls_.clear();
        return *scene_;
    }
    void openGreatJob() {
        tap(kDoneAt);
        // The dialogue grows from scale 0, so its buttons are not at their final place right after
        // the tap. A quarter of a second outlasts the opening, which another test finds finished
        // after 0.2.
        wait(0.25f);
    }
    // Bites are counted by their sound since calls_ was last cleared, so a test that wants the
    // bites of one tap clears calls_ just before it.
    int bites() const { return calls_.count("sound", kBiteSound); }
    // The screen over the pizza, short of its rim (where its partly clear
    // edge pixels stack differently), the tap hint out of the way.
    std::vector<Rgba> pizzaOnScreen() {
        // The hint must be hidden before the screen is read, otherwise its pixels would be
        // compared as pizza. The first bite hides it too, so a picture taken before the bites
        // would differ from a later one for the wrong reason.
        scene_->tapHint().setVisible(false);
        const auto px = screen();
        const Vec2 centre = onScreen(kDoughCentre);
        const float rx = kDoughRadiusX * kScaleX, ry = kDoughRadiusY * kScaleY;
        std::vector<Rgba> out;
        for (float y = centre.y - ry; y < centre.y + ry; y += 3.f) {
            for (float x = centre.x - rx; x < centre.x + rx; x += 3.f) {
                const float dx = (x - centre.x) / rx, dy = (y - centre.y) / ry;
                // Offsets are divided by the radii, so the rim lies at 1 and the cut at 0.9 keeps
                // points within about 0.95 of the radius. The grid depends on constants alone, so
                // two calls return the same points in the same order and can be compared index by
                // index.
                if (dx * dx + dy * dy < 0.9f) out.push_back(screenPixel(px, {x, y}));
            }
        }
        return out;
    }
    // Where a point of the pizza layer shows on the tray.
    static Vec2 onScreen(Vec2 layerPoint) {
        // This repeats the scene's own placing of the pizza: with the scales below, layer point
        // (200, 400) shows at 52 + 167 = 219 and 82 + 187 = 269. If the scene moves or rescales
        // the pizza, these numbers have to follow, or pizzaOnScreen samples the wrong spot.
        return {52.f + kScaleX * layerPoint.x, 82.f + kScaleY * layerPoint.y};
    }
    static constexpr float kScaleX = 0.835f, kScaleY = 0.4675f;

    PizzaEatingScene* scene_ = nullptr;
    int savedCustomer_ = 1;
};

// The middle of where `button` of the open quit panel lies over the thanks
// button of the open great job dialogue (the middle, since a pressed button
// shrinks to 0.9 before it is released).
std::optional<Vec2> quitButtonOverThanks(const PizzaEatingScene& s, const eng::Sprite& button) {
    // The two buttons live in different parents, so their boxes cannot be intersected directly.
    // Points of this box, which is in the quit panel's space, are stepped every 2 units, taken to
    // world space and from there into the dialogue's space, where the thanks button's box is
    // expressed.
    const eng::Rect box = button.boundingBox();
    Vec2 sum{};
    int count = 0;
    for (float y = box.getMinY(); y <= box.getMaxY(); y += 2.f) {
        for (float x = box.getMinX(); x <= box.getMaxX(); x += 2.f) {
            const Vec2 p = s.frame().quitPanel()->convertToWorldSpace({x, y});
            const Vec2 inDialogue = s.greatJobDialogue().convertToNodeSpace(p);
            if (!s.thanksButton().boundingBox().containsPoint(inDialogue)) continue;
            sum = sum + p;
            ++count;
        }
    }
    // No shared point gives nullopt, which also avoids dividing by zero below. Otherwise the mean
    // of the shared points is returned; the overlap of two boxes is convex, so the mean falls
    // inside both buttons.
    if (count == 0) return std::nullopt;
    return sum * (1.f / float(count));
}

// The result is the worst gap in any single channel, not a sum: (200, 100, 0, 255) against (190,
// 130, 0, 255) gives 30. Only the length both lists share is compared, and an empty list gives 0,
// so callers should pass samples of the same points.
int largestDifference(const std::vector<Rgba>& a, const std::vector<Rgba>& b) {
    int worst = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        for (int d : {a[i].r - b[i].r, a[i].g - b[i].g, a[i].b - b[i].b, a[i].a - b[i].a})
            worst = std::max(worst, std::abs(d));
    }
    return worst;
}

// --- the table -------------------------------------------------------------------

TEST_F(PizzaEatingSceneTest, TheCustomerIsTheOneOfTheLastSpawnForEveryId) {
    for (int id = 1; id <= kCustomerCount; ++id) {
        SCOPED_TRACE(id);
        // The id has to be set before the scene is built, as the customer is checked straight
        // after the start. The Director is reset at the end of each round so that the next id
        // starts from a fresh scene.
        SelectionScene::characterSelected = id;
        PizzaEatingScene& s = startScene();
        EXPECT_EQ(s.customer().id(), id);
        ASSERT_NE(s.customer().body(), nullptr);
        EXPECT_EQ(s.customer().body()->getPicture(), customerLook(id).body);
        EXPECT_EQ(s.customer().body()->getParent(), &s);
        EXPECT_EQ(s.customer().body()->getLocalZOrder(), -5);
        EXPECT_EQ(s.customer().head()->getPicture(), customerLook(id).happyHead);
        EXPECT_EQ(s.customer().hair()->isVisible(), id == 2);
        EXPECT_FALSE(s.customer().mouth()->isVisible());
        eng::Director::getInstance().reset();
    }
}

TEST_F(PizzaEatingSceneTest, ThePizzaLiesOnTheTrayTrimmedWithOnlyRedoAndDoneBelow) {
    PizzaEatingScene& s = startScene();
    Pizza* pizza = s.pizza();
    ASSERT_NE(pizza, nullptr);
    EXPECT_EQ(pizza->getParent(), &s);
    EXPECT_FLOAT_EQ(pizza->getScaleX(), 0.835f);
    EXPECT_FLOAT_EQ(pizza->getScaleY(), 0.4675f);
    EXPECT_FLOAT_EQ(pizza->getPositionX(), 52.f);
    EXPECT_FLOAT_EQ(pizza->getPositionY(), 82.f);
    // Trimmed: the board around the dough is gone from the cover.
    EXPECT_EQ(canvasPixel(*pizza->getSauceCoverCanvas(), {20.f, 20.f}).a, 0);
    // The snapshot holds the pizza as served.
    EXPECT_EQ(canvasPixel(*pizza->getSnapshotCanvas(), kDoughCentre).a, 255);
    EXPECT_EQ(shelltest::findSprite(s, "selection/back button.png"), nullptr);
    EXPECT_FLOAT_EQ(s.greatJobDialogue().getScale(), 0.f);
    EXPECT_FLOAT_EQ(s.frame().starBurst()->getPositionX(), 320.f);
    EXPECT_FLOAT_EQ(s.frame().starBurst()->getPositionY(), 168.f);
}

// --- eating ----------------------------------------------------------------------

TEST_F(PizzaEatingSceneTest, BitesAreTakenOnlyInsideTheEatArea) {
    // The area spans x 102 to 532 and y 178.4 to 428.4. Each edge is tried from both sides by less
    // than 10 points, for example x 110 and 95 on the left, so a small shift or resize of the area
    // fails here. The last case is a tap far above it.
    struct Case {
        Vec2 at;
        bool bite;
    };
    // The eat area is 430 x 250 around (317, 303.4).
    const Case cases[] = {
        {{110.f, 300.f}, true},  {{95.f, 300.f}, false},  {{525.f, 300.f}, true},
        {{540.f, 300.f}, false}, {{317.f, 425.f}, true},  {{317.f, 435.f}, false},
        {{317.f, 182.f}, true},  {{317.f, 172.f}, false}, {{320.f, 700.f}, false},
    };
    PizzaEatingScene& s = startScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        calls_.clear();
        tap(c.at);
        EXPECT_EQ(bites(), c.bite ? 1 : 0);
    }
    EXPECT_FALSE(s.tapHint().isVisible());
}

TEST_F(PizzaEatingSceneTest, ABiteMakesTheCustomerChompTwiceAndHidesTheHintForGood) {
    PizzaEatingScene& s = startScene();
    Pizza& pizza = *s.pizza();
    // Canvases are read in the pizza layer's own coordinates, while taps are on screen. Converting
    // undoes the tray's scale and offset: (220, 300) becomes about (201, 466).
    const Vec2 onCanvas = pizza.convertToNodeSpace(kOnPizza);
    ASSERT_EQ(canvasPixel(*pizza.getSaucedCanvas(), onCanvas).a, 255);
    EXPECT_TRUE(s.tapHint().isVisible());

    down(kOnPizza);
    EXPECT_EQ(bites(), 1);
    EXPECT_FALSE(s.tapHint().isVisible());
    // Every canvas loses the bite.
    EXPECT_EQ(canvasPixel(*pizza.getSaucedCanvas(), onCanvas).a, 0);
    EXPECT_EQ(canvasPixel(*pizza.getSauceCoverCanvas(), onCanvas).a, 0);
    int shown = 0;
    bool wasVisible = false;
    // Frames are stepped one at a time and each change from hidden to visible is counted, so a
    // mouth that stays open for several frames counts as one chomp and a brief opening is not
    // skipped.
    for (int i = 0; i < 30; ++i) {
        frames(1);
        const bool visible = s.customer().mouth()->isVisible();
        if (visible && !wasVisible) ++shown;
        wasVisible = visible;
    }
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(s.customer().mouth()->isVisible());
    up(kOnPizza);
    wait(1.6f);  // a whole fade cycle
    EXPECT_FALSE(s.tapHint().isVisible());
}

TEST_F(PizzaEatingSceneTest, TheThanksButtonTakesNoBiteWhereItLiesOverThePizza) {
    PizzaEatingScene& s = startScene();
    openGreatJob();
    // Without this check the missing bite below could simply mean that the point lies outside the
    // eat area. Its y of 420 is less than 10 under the area's top edge, so a change of either
    // constant can undo the overlap.
    ASSERT_TRUE(s.eatArea().boundingBox().containsPoint(kThanksOverPizza));
    calls_.clear();
    // Beneath the dialogue, away from the button, bites still happen.
    tap(kOnPizza);
    EXPECT_EQ(bites(), 1);
    calls_.clear();
    // The press alone is enough, because both the button sound and a bite come on touch down.
    // Releasing would go on to leave the scene.
    down(kThanksOverPizza);
    EXPECT_EQ(bites(), 0);
    EXPECT_EQ(calls_.count("sound", kButtonSound), 1);
}

// --- redo and done ---------------------------------------------------------------

TEST_F(PizzaEatingSceneTest, RedoRestoresThePizzaExactlyAsServedSauceAndToppingsToo) {
    // A sauced pizza with a baked pepperoni, as the line leaves it.
    Pizza& pizza = *Pizza::getinstance();
    // Painting happens before the scene starts because the pizza is a single shared instance, and
    // the scene puts this one on the table. The thirteen strokes join into one, and with the brush
    // offset the sauce runs from x 150 to 410 at y 440 on the layer.
    for (float x = 260.f; x < 520.f; x += 20.f) {
        eng::Touch stroke;
        stroke.previousLocation = {x, 330.f};
        stroke.location = {x + 20.f, 330.f};
        pizza.PaintCanvas(stroke);
    }
    pizza.pepperoniMode = true;
    pizza.PaintPeparoni({300.f, 420.f});
    pizza.CreatePizzaTopping();

    startScene();
    // The reference is taken before any bite. The taps that follow are in screen points: (254,
    // 288) maps to about (242, 441) on the layer, on the sauce line, and (302, 278) to about (299,
    // 419), on the pepperoni placed at (300, 420).
    const auto served = pizzaOnScreen();
    // Bites into the sauce (the brush works 110 up-left of the finger), the
    // pepperoni and the plain dough.
    for (Vec2 at : {Vec2{254.f, 288.f}, Vec2{302.f, 278.f}, Vec2{400.f, 330.f}, Vec2{180.f, 260.f}})
        tap(at);
    // This proves that the bites changed the picture clearly; otherwise the near equality after
    // redo would hold even if redo did nothing.
    ASSERT_GT(largestDifference(served, pizzaOnScreen()), 100);

    tap(kRedoAt);
    EXPECT_LE(largestDifference(served, pizzaOnScreen()), 2);
    const auto sounds = calls_.sounds();
    ASSERT_GE(sounds.size(), 2u);
    EXPECT_EQ(sounds[sounds.size() - 2], kRedoSound);
    EXPECT_EQ(sounds.back(), kRestoredSound);
    EXPECT_EQ(calls_.count("sound-stop-all", ""), 1);
    // indexOf returns the first match, and placing the pepperoni plays this same sound file. The
    // order is meaningful because startScene cleared those earlier events.
    EXPECT_LT(calls_.indexOf("sound", kRedoSound), calls_.indexOf("sound-stop-all", ""));
}

TEST_F(PizzaEatingSceneTest, RedoDoesNothingWhileTheGreatJobDialogueIsOpen) {
    PizzaEatingScene& s = startScene();
    Pizza& pizza = *s.pizza();
    const Vec2 onCanvas = pizza.convertToNodeSpace(kOnPizza);
    openGreatJob();
    tap(kOnPizza);
    // The hole is made first so that the last check has something to show: a redo that got through
    // would fill this pixel again.
    ASSERT_EQ(canvasPixel(*pizza.getSaucedCanvas(), onCanvas).a, 0);
    calls_.clear();
    tap(kRedoAt);
    EXPECT_EQ(calls_.count("sound", kRestoredSound), 0);
    EXPECT_EQ(calls_.count("sound", kRedoSound), 0);
    EXPECT_EQ(canvasPixel(*pizza.getSaucedCanvas(), onCanvas).a, 0);
}

TEST_F(PizzaEatingSceneTest, DoneOpensTheGreatJobDialogueBeforeAnyBite) {
    PizzaEatingScene& s = startScene();
    down(kDoneAt);
    EXPECT_FLOAT_EQ(s.doneButton().getScale(), 0.9f);
    EXPECT_EQ(calls_.count("sound", kButtonSound), 1);
    // Pressing shrinks the button and plays its sound; the dialogue, dimmer, confetti and applause
    // are checked after the release.
    up(kDoneAt);
    EXPECT_FLOAT_EQ(s.doneButton().getScale(), 1.f);
    EXPECT_TRUE(s.frame().dimmer()->isVisible());
    EXPECT_TRUE(s.confetti().isActive());
    EXPECT_EQ(calls_.count("sound", "sounds/tool_comes in-1.mp3"), 1);
    EXPECT_EQ(calls_.count("sound", "sounds/Applause.mp3"), 1);
    wait(0.2f);
    EXPECT_FLOAT_EQ(s.greatJobDialogue().getScale(), 1.f);
    EXPECT_TRUE(s.isGreatJobOpen());
}

// --- leaving ---------------------------------------------------------------------

TEST_F(PizzaEatingSceneTest, ThePizzaIsDestroyedWhicheverWayTheSceneIsLeft) {
    struct Case {
        const char* way;
        const char* next;
    };
    for (const Case c : {Case{"thanks", "SelectionScene"}, Case{"yes", "MenuScene"}}) {
        SCOPED_TRACE(c.way);
        PizzaEatingScene& s = startScene();
        Pizza* pizza = s.pizza();
        tap(kOnPizza);
        // The way is turned into a std::string so that the text is compared; comparing the two
        // char pointers would compare addresses.
        if (std::string(c.way) == "thanks") {
            openGreatJob();
            tap(s.greatJobDialogue().convertToWorldSpace(s.thanksButton().getPosition()));
        } else {
            quitThroughYes(s.frame());
        }
        // Taken off the table before leaving; gone once the new scene is in.
        EXPECT_EQ(pizza->getParent(), nullptr);
        EXPECT_TRUE(Pizza::exists());
        // The wait lets the change of scene finish. The pizza is destroyed within it, so the
        // pointer taken above must not be followed from here on.
        wait(1.1f);
        EXPECT_EQ(runningSceneName(), c.next);
        EXPECT_FALSE(Pizza::exists());
        EXPECT_EQ(calls_.count("log", kDestroying), 1);

        calls_.clear();
        // Asking for the instance again has to build a new pizza, shown by the creation log, the
        // missing parent and the unscaled layer. A surviving one would still carry the tray's
        // scale of 0.835.
        Pizza& fresh = *Pizza::getinstance();
        EXPECT_EQ(calls_.count("log", "creating pizza here ***"), 1);
        EXPECT_EQ(fresh.getParent(), nullptr);
        EXPECT_FLOAT_EQ(fresh.getScaleX(), 1.f);
        // The fresh pizza belongs to no scene, so resetting the Director does not replace the
        // explicit destroy. Without it the next round would start with this pizza instead of its
        // own.
        eng::Director::getInstance().reset();
        Pizza::destroyView();
    }
}

// With the great job dialogue open the back key opens the quit panel above it:
// a button of the panel over the thanks button does what it shows.
TEST_F(PizzaEatingSceneTest, AQuitButtonOverTheThanksButtonWins) {
    struct Case {
        const char* button;
        const char* sceneAfter;
    };
    for (const Case c : {Case{"yes", "MenuScene"}, Case{"no", "PizzaEatingScene"}}) {
        SCOPED_TRACE(c.button);
        PizzaEatingScene& s = startScene();
        openGreatJob();
        back();
        wait(0.3f);
        const eng::Sprite& button =
            std::string(c.button) == "yes" ? *s.frame().yesButton() : *s.frame().noButton();
        const auto overlap = quitButtonOverThanks(s, button);
        ASSERT_TRUE(overlap.has_value()) << "the buttons no longer overlap";
        calls_.clear();
        down(*overlap);
        // The press must reach the quit button and leave the thanks button at full size, which
        // shows that the touch was not shared between them. The count of SelectionScene below then
        // confirms that thanks did not act on release either.
        EXPECT_FLOAT_EQ(button.getScale(), 0.9f);
        EXPECT_FLOAT_EQ(s.thanksButton().getScaleY(), 1.f);
        up(*overlap);
        wait(1.1f);
        EXPECT_EQ(runningSceneName(), c.sceneAfter);
        EXPECT_EQ(calls_.count("scene", "SelectionScene"), 0);
        eng::Director::getInstance().reset();
        // After "no" the eating scene is still running and its pizza still exists, so it is
        // destroyed here to give each round a new one.
        Pizza::destroyView();
    }
}

TEST_F(PizzaEatingSceneTest, NoClosesTheQuitDialogueAndTheMealGoesOn) {
    PizzaEatingScene& s = startScene();
    back();
    wait(0.25f);
    EXPECT_TRUE(s.frame().isDialogueOpen());
    tap(s.frame().quitPanel()->convertToWorldSpace(s.frame().noButton()->getPosition()));
    wait(0.15f);
    EXPECT_FALSE(s.frame().isDialogueOpen());
    EXPECT_EQ(runningSceneName(), "PizzaEatingScene");
    calls_.clear();
    // The bite after closing shows that the panel no longer blocks touches once it is gone.
    tap(kOnPizza);
    EXPECT_EQ(bites(), 1);
}

}  // namespace
