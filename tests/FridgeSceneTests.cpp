// The fridge: the listed kinds' places wait half transparent, the tray brings
// one item per listed kind, and an item stays only on its own place; dropped
// short or on another place it goes back to the tray.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "BurgerTestKit.h"
#include "burger/FridgeScene.h"
#include "engine/Director.h"

using eng::Vec2;

namespace {

constexpr int kLettuce = 1, kTomato = 2, kKetchup = 3, kOnion = 4, kEgg = 5;
// The finger holds an item 60 right of and 60 below its middle.
constexpr Vec2 kFingerOffset{60.f, -60.f};

class FridgeTest : public burgertest::BurgerTest {
protected:
    // The list is static and outlives the scene, so it is cleared here to keep one test's list
    // from reaching the next.
    void TearDown() override {
        FridgeScene::_tagArr.reset();
        BurgerTest::TearDown();
    }
    FridgeScene& openFridge(std::optional<std::vector<int>> list) {
        // Set before the scene is made, so that the scene finds the list; an empty optional stands
        // for no shopping trip.
        FridgeScene::_tagArr = std::move(list);
        fridge_ = &start<FridgeScene>(FridgeScene::scene());
        wait(0.9f);
        const auto& intro = fridge_->intro();
        // The ok button's position is in the dialogue's space and has to be converted before it
        // can be tapped.
        tap(intro.dialogue()->convertToWorldSpace(intro.okButton()->getPosition()));
        wait(0.6f);  // the tray is in
        events_.clear();
        return *fridge_;
    }
    // Searches the items still to be placed, so null means the item has been placed or was not
    // listed. With two of one kind the first is returned.
    eng::Sprite* trayItem(int tag) const {
        for (const auto& item : fridge_->itemsToPlace())
            if (item->getTag() == tag) return item.get();
        return nullptr;
    }
    // An item's position is in the tray's space, while the places' positions are used as screen
    // points; this makes the two comparable.
    Vec2 onScreen(const eng::Sprite& item) const {
        return fridge_->trayBack().convertToWorldSpace(item.getPosition());
    }
    // Tags run from 1 to 9 and the places are stored in that order, so tag 1 is at index 0.
    eng::Sprite& place(int tag) const { return *fridge_->places()[size_t(tag - 1)]; }
    // Picks the item up by its middle, carries it so that its middle lies
    // at `to`, lets go.
    void carry(eng::Sprite& item, Vec2 to) {
        // To lay the item's middle at (320, 420), the finger goes to (380, 360) and lets go there.
        dragTo(onScreen(item), to + kFingerOffset);
        up(to + kFingerOffset);
    }

    FridgeScene* fridge_ = nullptr;
};

TEST_F(FridgeTest, WithoutAShoppingTripAllNineKindsComeHome) {
    auto& fridge = openFridge(std::nullopt);
    ASSERT_TRUE(FridgeScene::_tagArr.has_value());
    // The scene fills in the missing list itself, with each tag from 1 to 9 once, and the order is
    // part of what is checked.
    EXPECT_EQ(*FridgeScene::_tagArr, (std::vector<int>{6, 4, 9, 1, 8, 7, 5, 3, 2}));
    EXPECT_EQ(fridge.itemsToPlace().size(), 9u);
    for (const auto& p : fridge.places()) EXPECT_EQ(p->getOpacity(), 125);
}

TEST_F(FridgeTest, OnlyTheListedKindsPlacesAreTargets) {
    auto& fridge = openFridge(std::vector<int>{kLettuce, kTomato, kKetchup, kOnion, kEgg});
    ASSERT_EQ(fridge.itemsToPlace().size(), 5u);
    for (int tag = 1; tag <= 9; ++tag) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(place(tag).getTag(), tag);
        // Tags 1 to 5 are the listed ones and wait at 125; 6 to 9 are fully drawn.
        EXPECT_EQ(place(tag).getOpacity(), tag <= kEgg ? 125 : 255);
    }
    EXPECT_EQ(fridge.trayBack().getPosition(), Vec2(320.f, 258.5915f));
}

TEST_F(FridgeTest, AnItemStaysOnlyOnItsOwnPlace) {
    struct Case {
        const char* what;
        int item;
        int dropOn;  // 0: short of every place
        bool stays;
    };
    const Case cases[] = {
        {"dropped short", kTomato, 0, false},
        {"on another listed kind's place", kTomato, kOnion, false},
        {"on a place not on the list (fully drawn)", kTomato, 9, false},
        {"on its own place", kTomato, kTomato, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& fridge = openFridge(std::vector<int>{kLettuce, kTomato, kKetchup, kOnion, kEgg});
        // Taken before the drag, because trayItem no longer finds an item that has been placed.
        eng::Sprite& item = *trayItem(c.item);
        const Vec2 home = item.getPosition();
        // Noted along with the position because an item sent back has to regain its depth in the
        // tray too.
        const int homeZ = item.getLocalZOrder();
        const Vec2 target = c.dropOn ? place(c.dropOn).getPosition() : Vec2{320.f, 420.f};
        carry(item, target);
        wait(0.6f);
        if (c.stays) {
            EXPECT_EQ(trayItem(c.item), nullptr) << "no longer to place";
            // A filled place gives up its tag for -1, which matches none of the kinds.
            EXPECT_EQ(place(c.item).getTag(), -1);
            EXPECT_EQ(item.getOpacity(), 255);
            EXPECT_NEAR(onScreen(item).x, place(c.item).getPositionX(), 0.5f);
            EXPECT_NEAR(onScreen(item).y, place(c.item).getPositionY(), 0.5f);
            EXPECT_EQ(fridge.hand().getOpacity(), 0) << "the hint is done for";
        } else {
            EXPECT_EQ(trayItem(c.item), &item);
            EXPECT_EQ(item.getPosition(), home);
            EXPECT_EQ(item.getLocalZOrder(), homeZ);
            EXPECT_EQ(item.getOpacity(), 255);
            if (c.dropOn) {
                EXPECT_EQ(place(c.dropOn).getTag(), c.dropOn);
            }
            EXPECT_TRUE(fridge.hand().isVisible());
            EXPECT_EQ(events_.count("sound", "sounds/tool_comes in-1.mp3"), 1);
        }
    }
}

TEST_F(FridgeTest, AFilledPlaceTakesNoSecondItem) {
    // Two tomatoes on the list: the place takes one only.
    auto& fridge = openFridge(std::vector<int>{kTomato, kTomato});
    ASSERT_EQ(fridge.itemsToPlace().size(), 2u);
    // These refer to the sprites and not to the list's slots, so they still hold once the second
    // item leaves the list.
    eng::Sprite& first = *fridge.itemsToPlace()[0];
    eng::Sprite& second = *fridge.itemsToPlace()[1];
    carry(second, place(kTomato).getPosition());
    wait(0.6f);
    const Vec2 home = first.getPosition();
    carry(first, place(kTomato).getPosition());
    wait(0.6f);
    EXPECT_EQ(first.getPosition(), home);
    EXPECT_EQ(fridge.itemsToPlace().size(), 1u);
}

TEST_F(FridgeTest, TheTrayEmptiedCompletesOnceTheLastItemHasLanded) {
    auto& fridge = openFridge(std::vector<int>{kOnion, kEgg});
    carry(*trayItem(kOnion), place(kOnion).getPosition());
    carry(*trayItem(kEgg), place(kEgg).getPosition());
    // The list empties on letting go, not on landing, so an empty list alone does not mean the
    // fridge is complete.
    EXPECT_TRUE(fridge.itemsToPlace().empty());
    wait(0.3f);
    EXPECT_FALSE(fridge.frame().nextButton()->isVisible()) << "the egg is still in the air";
    wait(0.3f);
    EXPECT_TRUE(fridge.frame().nextButton()->isVisible());
}

TEST_F(FridgeTest, TheHandShowsTheFirstItemsWay) {
    auto& fridge = openFridge(std::vector<int>{kKetchup, kLettuce});
    EXPECT_TRUE(fridge.hand().isVisible());
    EXPECT_FLOAT_EQ(fridge.hand().getRotation(), -130.f);
    // It starts on the first item and heads for 50 above the ketchup's place.
    fridge.Showhandpointer();
    const Vec2 start = onScreen(*trayItem(kKetchup));
    EXPECT_EQ(fridge.hand().getPosition(), start);
    wait(0.5f);
    // The average of start and goal, the goal being 50 above the place. A start at (100, 200) and
    // a place at (300, 400) would give the goal (300, 450) and halfway (200, 325).
    const Vec2 halfway = (start + place(kKetchup).getPosition() + Vec2{0.f, 50.f}) * 0.5f;
    EXPECT_LT(fridge.hand().getPosition().distance(halfway), 15.f);
}

TEST_F(FridgeTest, AfterTheFirstPlacementTheHandIsNeverSeenAgain) {
    auto& fridge = openFridge(std::vector<int>{kKetchup, kLettuce});
    carry(*trayItem(kKetchup), place(kKetchup).getPosition());
    wait(0.6f);
    // A release short of every place brings the hand back, but not into sight.
    eng::Sprite& lettuce = *trayItem(kLettuce);
    carry(lettuce, {320.f, 420.f});
    EXPECT_TRUE(fridge.hand().isVisible());
    // The hand stays visible as a node and zero opacity is what hides it, so isVisible alone does
    // not tell whether it is seen.
    EXPECT_EQ(fridge.hand().getOpacity(), 0);
    fridge.Showhandpointer();
    EXPECT_EQ(fridge.hand().getOpacity(), 0);
}

}  // namespace
