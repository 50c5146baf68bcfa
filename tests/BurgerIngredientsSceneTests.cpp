// The shop with a steered shopping list: right taps throw an item into the
// basket and tick its icon, wrong and repeated taps make the item jump, the
// basket is full once the fifth item has landed, and the list goes on to the
// fridge.

#include <gtest/gtest.h>

#include <vector>

#include "BurgerTestKit.h"
#include "burger/BurgerIngredientsScene.h"
#include "burger/FridgeScene.h"
#include "engine/Director.h"

using eng::Vec2;

namespace {

constexpr const char* kPickSound = "sounds/birthday_candle pick up.mp3";
constexpr const char* kTick = "burgermaker/burgeringredientsscene/tick_icon.png";
constexpr int kLettuce = 1, kTomato = 2, kKetchup = 3, kOnion = 4, kEgg = 5, kCheese = 6;
// int(r x 99) mod 9 + 1 for r = (t - 1) / 99 + a little: kind t.
float drawFor(int tag) {
    return (float(tag - 1) + 0.5f) / 99.f;
}

class ShopTest : public burgertest::BurgerTest {
protected:
    // The shop with this list drawn (extra values steer redraws).
    BurgerIngredientsScene& openShop(const std::vector<int>& draws, bool pressOk = true) {
        std::vector<float> values;
        for (int tag : draws) values.push_back(drawFor(tag));
        forceRandom(values);
        shop_ = &start<BurgerIngredientsScene>(BurgerIngredientsScene::scene());
        if (pressOk) {
            wait(0.9f);
            const auto& intro = shop_->intro();
            tap(intro.dialogue()->convertToWorldSpace(intro.okButton()->getPosition()));
            wait(0.3f);
        }
        events_.clear();
        return *shop_;
    }
    eng::Sprite& item(int tag, size_t i) { return *shop_->shelfItems(tag)[i]; }
    void tapItem(int tag, size_t i) { tap(item(tag, i).getPosition()); }
    int ticks(int tag) const {
        int n = 0;
        for (const auto& icon : shop_->listIcons())
            if (icon->getTag() == tag)
                for (const auto& child : icon->getChildren())
                    if (auto* s = dynamic_cast<eng::Sprite*>(child.get());
                        s && s->getPicture() == kTick)
                        ++n;
        return n;
    }

    BurgerIngredientsScene* shop_ = nullptr;
};

TEST_F(ShopTest, TheListHoldsFiveDifferentKindsRightToLeftAndGoesToTheFridge) {
    // 3 and 7 come up twice: drawn again.
    auto& shop = openShop({3, 7, 3, 9, 7, 1, 6});
    EXPECT_EQ(shop.shoppingList(), (std::vector<int>{3, 7, 9, 1, 6}));
    ASSERT_EQ(shop.listIcons().size(), 5u);
    const float xs[] = {470.f, 370.f, 270.f, 160.f, 60.f};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(shop.listIcons()[i]->getTag(), shop.shoppingList()[i]);
        EXPECT_EQ(shop.listIcons()[i]->getPosition(), Vec2(xs[i], 910.f));
    }
    ASSERT_TRUE(FridgeScene::_tagArr.has_value());
    EXPECT_EQ(*FridgeScene::_tagArr, shop.shoppingList());
}

TEST_F(ShopTest, AHostThatKeepsAnsweringTheSameNumberStillGetsAFullList) {
    // Without a random method the host answers 0.0 to every call.
    std::vector<float> zeros(400, 0.f);
    forceRandom(zeros);
    const std::vector<int> list = BurgerIngredientsScene::drawShoppingList();
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(ShopTest, ARightTapThrowsTheItemInAndTicksTheList) {
    auto& shop = openShop({kLettuce, kTomato, kKetchup, kOnion, kEgg});
    eng::Sprite& lettuce = item(kLettuce, 2);
    const size_t inBasketBefore = shop.basket().getChildren().size();
    tap(lettuce.getPosition());
    EXPECT_FALSE(lettuce.isVisible());
    EXPECT_EQ(shop.collected(), 1);
    EXPECT_FALSE(shop.isNeeded(kLettuce));
    EXPECT_EQ(ticks(kLettuce), 1);
    EXPECT_EQ(events_.count("sound", kPickSound), 1);
    EXPECT_EQ(shop.basket().getChildren().size(), inBasketBefore + 1);
    // Two items of a kind overlapping: the one drawn last is taken.
    EXPECT_TRUE(item(kLettuce, 0).isVisible());
}

TEST_F(ShopTest, WrongAndRepeatedTapsJumpAndSettle) {
    struct Case {
        const char* what;
        int tag;
        size_t index;
        bool collectFirst;  // lettuce 2 bought before the tap
    };
    const Case cases[] = {
        {"a kind not on the list", kCheese, 2, false},
        {"a second item of a kind already bought", kLettuce, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& shop = openShop({kLettuce, kTomato, kKetchup, kOnion, kEgg});
        if (c.collectFirst) tapItem(kLettuce, 2);
        const int collected = shop.collected();
        eng::Sprite& wrong = item(c.tag, c.index);
        const Vec2 rest = wrong.getPosition();
        events_.clear();
        tap(rest);
        EXPECT_EQ(wrong.getOpacity(), 254);
        EXPECT_TRUE(wrong.isVisible());
        EXPECT_EQ(shop.collected(), collected);
        EXPECT_EQ(events_.count("sound", kPickSound), 0);
        wait(0.15f);
        EXPECT_GT(wrong.getPositionY(), rest.y);
        // While it jumps a tap on it is ignored (one jump, not two).
        tap(wrong.getPosition());
        wait(0.8f);
        EXPECT_EQ(wrong.getOpacity(), 255);
        EXPECT_FLOAT_EQ(wrong.getPositionY(), rest.y);
    }
}

TEST_F(ShopTest, ShelvesWaitForOk) {
    auto& shop = openShop({kLettuce, kTomato, kKetchup, kOnion, kEgg}, false);
    wait(0.9f);
    tapItem(kTomato, 0);
    EXPECT_EQ(shop.collected(), 0);
    EXPECT_TRUE(item(kTomato, 0).isVisible());
}

TEST_F(ShopTest, TheEggBoxStaysAndOnlyItsCopyIsThrown) {
    auto& shop = openShop({kLettuce, kTomato, kKetchup, kOnion, kEgg});
    eng::Sprite& box = item(kEgg, 0);
    down(box.getPosition());
    EXPECT_FLOAT_EQ(box.getScale(), 0.9f);
    EXPECT_EQ(shop.collected(), 0) << "the egg goes in on release";
    up(box.getPosition());
    EXPECT_FLOAT_EQ(box.getScale(), 1.f);
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(shop.collected(), 1);
    EXPECT_EQ(ticks(kEgg), 1);
    // A second tap: already bought, so it jumps.
    tap(box.getPosition());
    EXPECT_EQ(box.getOpacity(), 254);
    EXPECT_EQ(shop.collected(), 1);
}

TEST_F(ShopTest, TheBasketIsFullOnlyOnceTheFifthItemHasLanded) {
    auto& shop = openShop({kLettuce, kTomato, kKetchup, kOnion, kEgg});
    tapItem(kLettuce, 2);
    tapItem(kTomato, 0);
    tapItem(kKetchup, 0);
    tapItem(kOnion, 0);
    wait(0.5f);
    tap(item(kEgg, 0).getPosition());
    EXPECT_EQ(shop.collected(), 5);
    // The first four have landed; the egg is still in the air.
    wait(0.9f);
    EXPECT_EQ(shop.landed(), 4);
    EXPECT_FALSE(shop.frame().nextButton()->isVisible());
    wait(0.5f);
    EXPECT_EQ(shop.landed(), 5);
    EXPECT_TRUE(shop.frame().nextButton()->isVisible());
    // A sixth tap on anything just jumps.
    tapItem(kCheese, 0);
    EXPECT_EQ(shop.collected(), 5);
}

TEST_F(ShopTest, NextCarriesTheBasketOffAndAsksForTheAdBeforeTheFridge) {
    auto& shop = openShop({kLettuce, kTomato, kKetchup, kOnion, kEgg});
    for (int tag : {kLettuce, kTomato, kKetchup, kOnion}) tapItem(tag, 0);
    tap(item(kEgg, 0).getPosition());
    wait(1.5f);
    ASSERT_TRUE(shop.frame().nextButton()->isVisible());
    const Vec2 next = shop.frame().nextButton()->getPosition();
    down(next);
    EXPECT_FALSE(shop.frame().nextButton()->isVisible());
    up(next);
    wait(0.3f);
    EXPECT_GT(shop.basket().getPositionX(), 320.f);
    EXPECT_EQ(events_.count("scene", "FridgeScene"), 0);
    wait(0.4f);
    const int ad = events_.indexOf("host", "ShowChartboost Burger_BuyIngredientMG_NextBtn");
    const int fridge = events_.indexOf("scene", "FridgeScene");
    ASSERT_GE(ad, 0);
    EXPECT_GT(fridge, ad);
}

TEST_F(ShopTest, TheBackButtonWaitsForTheIntroButTheBackKeyDoesNot) {
    auto& shop = openShop({kLettuce, kTomato, kKetchup, kOnion, kEgg}, false);
    wait(0.9f);
    tap(shop.frame().backButton()->getPosition());
    wait(0.3f);
    EXPECT_FALSE(shop.frame().isDialogueOpen());
    back();
    wait(0.3f);
    EXPECT_TRUE(shop.frame().isDialogueOpen());
}

}  // namespace
