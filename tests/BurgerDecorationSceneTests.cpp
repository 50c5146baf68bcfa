// The decoration stage as the player sees it: the table and the burger's own
// picker (a scroll view of the nine toppings on its panel), toppings flying
// from their buttons onto the stack, done putting the lid on, and only the back
// button of the frame (the burger's done and next stand where its next would).

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BurgerTestKit.h"
#include "burger/Burger.h"
#include "burger/BurgerDecorationScene.h"
#include "engine/Director.h"
#include "engine/Texture.h"

using eng::Vec2;

namespace {

constexpr const char* kPickSound = "sounds/birthday_candle pick up.mp3";
constexpr const char* kLandSound = "sounds/task complete task.mp3";
constexpr const char* kToolSound = "sounds/tool_comes in-1.mp3";
constexpr float kFlight = 0.7f;

void expectAt(const eng::Node& node, Vec2 at) {
    EXPECT_NEAR(node.getPositionX(), at.x, 0.01f);
    EXPECT_NEAR(node.getPositionY(), at.y, 0.01f);
}

class BurgerDecorationSceneTest : public burgertest::BurgerDecorationTest {
protected:
    static eng::Sprite* childShowing(eng::Node& parent, const std::string& picture) {
        for (const auto& child : parent.getChildren())
            if (auto* s = dynamic_cast<eng::Sprite*>(child.get()); s && s->getPicture() == picture)
                return s;
        return nullptr;
    }
    int completionSounds() const {
        int n = 0;
        for (const auto& s : events_.of("sound"))
            if (s.rfind("sounds/Activity Complete_", 0) == 0) ++n;
        return n;
    }
};

TEST_F(BurgerDecorationSceneTest, TheStageHoldsTheTableTheBurgerAndOnlyTheBackButton) {
    auto& deco = decorate();
    const ActivitySceneFrame& frame = deco.frame();
    EXPECT_EQ(frame.background()->getPicture(), "burgermaker/burgerdecorationscene/bg.jpg");
    EXPECT_EQ(frame.background()->getLocalZOrder(), 0);
    EXPECT_EQ(frame.background()->getTag(), 1);

    eng::Sprite* table = childShowing(deco, "burgermaker/burgerdecorationscene/table.png");
    ASSERT_NE(table, nullptr);
    expectAt(*table, {320.f, table->getContentSize().height * 0.5f});
    EXPECT_EQ(table->getLocalZOrder(), 1);

    EXPECT_EQ(burger().getParent(), &deco);
    EXPECT_EQ(burger().getLocalZOrder(), 1);
    expectAt(burger(), {0.f, 0.f});

    expectAt(*frame.backButton(), {60.884857f, 156.82153f});
    EXPECT_EQ(frame.backButton()->getLocalZOrder(), 2);
    EXPECT_TRUE(frame.backButton()->isVisible());
    // The burger's done and next take the next button's place, its stars the burst's.
    EXPECT_EQ(frame.nextButton()->getParent(), nullptr);
    EXPECT_EQ(frame.starBurst(), nullptr);
    EXPECT_EQ(frame.progressBar(), nullptr);
    EXPECT_EQ(frame.dimmer()->getLocalZOrder(), 3);
    EXPECT_FALSE(frame.dimmer()->isVisible());
    EXPECT_EQ(frame.quitPanel()->getLocalZOrder(), 4);
    EXPECT_EQ(frame.quitPanel()->getScale(), 0.f);
}

TEST_F(BurgerDecorationSceneTest, ThePanelHoldsAScrollViewOfTheNineToppingsInOrder) {
    decorate();
    eng::Sprite& panel = burger().toppingPanel();
    EXPECT_EQ(panel.getPicture(),
              "donutdoughmakingscene/donuttopping/extratopping/donut topping decoration_panel.png");
    EXPECT_EQ(panel.getParent(), &burger());
    expectAt(panel, {323.f, 806.61975f});
    EXPECT_EQ(panel.getLocalZOrder(), 1);
    EXPECT_EQ(panel.getOpacity(), 255);

    eng::ScrollView& list = burger().toppingList();
    EXPECT_EQ(list.getParent(), &panel);
    expectAt(list, {10.f, 0.f});
    EXPECT_EQ(list.getViewSize().width, 585.f);
    EXPECT_EQ(list.getViewSize().height, 169.f);
    EXPECT_EQ(list.getInnerContentSize().width, 1427.5f);
    EXPECT_EQ(list.getInnerContentSize().height, 169.f);
    EXPECT_TRUE(list.isTouchEnabled());

    const auto& buttons = burger().toppingButtons();
    ASSERT_EQ(buttons.size(), 9u);
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        const eng::Sprite& b = *buttons[size_t(n - 1)];
        EXPECT_EQ(b.getParent(), list.getContainer());
        EXPECT_EQ(b.getPicture(),
                  "burgermaker/burgerdecorationscene/decorations/" + std::to_string(n) + ".png");
        expectAt(b, {26.f + 155.f * float(n - 1), 63.661987f});
        EXPECT_EQ(b.getScale(), 0.5f);
        EXPECT_EQ(b.getTag(), n);
        EXPECT_EQ(b.getLocalZOrder(), 1);
    }

    // The hint taps on the first topping: down by 50 and back, 0.3 s each way.
    const Vec2 w = button(1);
    eng::Sprite& hand = burger().hintHand();
    EXPECT_EQ(hand.getRotation(), 40.f);
    EXPECT_EQ(hand.getLocalZOrder(), 3);
    EXPECT_TRUE(hand.isVisible());
    wait(0.6f - 1.f / 60.f);  // the scene's first frame has run
    EXPECT_NEAR(hand.getPositionX(), w.x + 75.5f, 0.01f);
    EXPECT_NEAR(hand.getPositionY(), w.y - 100.f, 1.f);
}

TEST_F(BurgerDecorationSceneTest, AToppingFliesFromItsButtonGrowingAndLandsOnTheStack) {
    decorate();
    const Vec2 from = button(4) + Vec2{67.f, 32.f};
    const Vec2 to = burger().bunBottom().convertToWorldSpace(Burger::stackingPosition(0));
    tap(button(4));
    eng::Sprite& flying = burger().flyingTopping();
    EXPECT_TRUE(flying.isVisible());
    EXPECT_EQ(flying.getTag(), 4);
    // The tap and the flight each play the pick-up.
    EXPECT_EQ(events_.count("sound", kPickSound), 2);
    // One frame into the flight it is still by its button.
    EXPECT_LT(flying.getPosition().distance(from), 30.f);
    EXPECT_NEAR(flying.getScale(), 0.5f, 0.05f);
    wait(kFlight / 2.f - 1.f / 60.f);
    // Half way it arcs well above the straight line from the list to the bun.
    EXPECT_GT(flying.getPositionY(), (from.y + to.y) / 2.f + 150.f);
    EXPECT_NEAR(flying.getScale(), 0.75f, 0.05f);
    EXPECT_FALSE(burger().isPickReady());

    wait(kFlight / 2.f + 0.02f);
    EXPECT_FALSE(flying.isVisible());
    EXPECT_TRUE(burger().isPickReady());
    EXPECT_EQ(events_.count("sound", kLandSound), 1);
    const auto& stacked = burger().bunBottom().getChildren().back();
    EXPECT_EQ(static_cast<eng::Sprite*>(stacked.get())->getPicture(),
              "burgermaker/burgerdecorationscene/decorations/4.png");
    EXPECT_EQ(stacked->getPosition(), Burger::stackingPosition(0));
    // The bun gives under it and springs back.
    wait(0.1f);
    EXPECT_LT(burger().bunBottom().getScaleY(), 0.95f);
    wait(0.15f);
    EXPECT_EQ(burger().bunBottom().getScaleY(), 1.f);
    EXPECT_NEAR(burger().bunBottom().convertToWorldSpace(stacked->getPosition()).y, to.y, 0.01f);
    EXPECT_TRUE(burger().doneButton().isVisible());
}

TEST_F(BurgerDecorationSceneTest, DoneSendsThePanelAwayAndPutsTheLidOnTheStack) {
    // A taller slice flies last: the lid still lands by the height of the
    // first topping picture, the one the flying topping was made from.
    const std::string tall = eng::FileUtils::getInstance().searchRoots().front() +
                             "/burgermaker/burgerdecorationscene/decorations/5.png";
    auto writeSlice = [&tall](int height) {
        eng::test::writePng(tall, 260, height,
                            burgertest::picturePixels({"decorations/5.png", 260, height}));
    };
    writeSlice(120);
    struct Restore {
        std::function<void()> undo;
        ~Restore() { undo(); }
    } restore{[&] { writeSlice(70); }};

    auto& deco = decorate();
    pick(2);
    pick(5);
    events_.clear();
    tap(burger().doneButton().getPosition());
    EXPECT_FALSE(burger().doneButton().isVisible());
    EXPECT_FALSE(burger().isDecoratingAllowed());
    EXPECT_EQ(events_.count("sound", kToolSound), 1);
    EXPECT_EQ(events_.count("sound", ActivitySceneFrame::kButtonSound), 1);

    wait(0.3f);
    expectAt(burger().toppingPanel(), {-323.f, 806.61975f});
    EXPECT_FALSE(burger().toppingPanel().isVisible());

    wait(0.45f);
    const float lid = burger().bunTop().getContentSize().height;
    expectAt(burger().bunTop(), {137.f, 17.f * 2.f - (lid - 70.f) + 106.478851f});
    EXPECT_EQ(burger().bunTop().getParent(), &burger().bunBottom());
    EXPECT_EQ(completionSounds(), 0) << "the stars wait for the bun to settle";
    wait(0.2f);
    EXPECT_EQ(completionSounds(), 1);
    EXPECT_TRUE(burger().completionStars().isActive());
    EXPECT_TRUE(burger().nextButton().isVisible());

    // The list went with its panel: a tap where a topping was adds none.
    tap({323.f, 806.61975f});
    wait(kFlight);
    EXPECT_EQ(burger().stackedCount(), 2);
    EXPECT_EQ(burger().getParent(), &deco);
}

}  // namespace
