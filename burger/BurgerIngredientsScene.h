#pragma once
// The shop: a shopping list of five of the nine ingredient kinds is drawn at
// the top; the player taps them on the shelves and each right one flies into
// the basket while its list icon gets a tick. Wrong taps make the item jump.
// The list goes on to the fridge.

#include <memory>
#include <vector>

#include "app/ActivitySceneFrame.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "kitchen/InstructionDialogue.h"

class BurgerIngredientsScene : public eng::Layer {
public:
    static std::shared_ptr<eng::Scene> scene();

    static constexpr int kKinds = 9;
    static constexpr int kListLength = 5;
    static constexpr int kEgg = 5;
    static constexpr const char* kAdPlacement = "Burger_BuyIngredientMG_NextBtn";

    // Five different kinds from the random source, in drawing order.
    static std::vector<int> drawShoppingList();

    bool init() override;
    void onTouchBegan(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onKeyBack() override;

    void StartMinigame();
    bool isCorrectIngredientTapped(int tag) const;
    void ShowGoodAtIngredient(int tag);
    // Throws a copy of kind `tag` from `start` to `target` (design space) into the basket.
    void SpawnItem(int tag, eng::Vec2 start, eng::Vec2 target, int z);
    void PlayRandomsound();
    void ScaleBasket();
    void MinigameCompleted();
    void GotoFridgeScene();
    void ShowStarsParticle();

    // --- read access for tests ---------------------------------------------------
    const ActivitySceneFrame& frame() const { return frame_; }
    const std::vector<int>& shoppingList() const { return list_; }
    const std::vector<std::shared_ptr<eng::Sprite>>& listIcons() const { return icons_; }
    // The shelf items of kind `tag` (1 to 9), in table order.
    const std::vector<std::shared_ptr<eng::Sprite>>& shelfItems(int tag) const {
        return shelves_[size_t(tag - 1)];
    }
    eng::Sprite& basket() const { return *basketBack_; }
    const InstructionDialogue& intro() const { return intro_; }
    bool isStarted() const { return started_; }
    int collected() const { return collected_; }
    int landed() const { return landed_; }
    bool isNeeded(int tag) const { return needed_[size_t(tag - 1)]; }

private:
    ActivitySceneFrameConfig frameConfig();
    void addShelves();
    void addTrays();
    void addBasket();
    void addShoppingList();
    void addIntroDialogue();
    void arrangeFrame();

    bool isBackHit(eng::Vec2 p) const;
    void tapShelves(eng::Vec2 p);
    void tapItem(int tag, eng::Sprite& item);
    void throwIntoBasket(int tag, eng::Vec2 start);
    void jumpWrong(int tag, eng::Sprite& item);
    void pressEggBox(eng::Vec2 p);
    void releaseEggBox(eng::Vec2 p);
    void leaveWithBasket();

    ActivitySceneFrame frame_;
    std::vector<std::vector<std::shared_ptr<eng::Sprite>>> shelves_;
    std::shared_ptr<eng::Sprite> basketBack_;
    InstructionDialogue intro_;
    std::vector<int> list_;
    std::vector<std::shared_ptr<eng::Sprite>> icons_;

    bool started_ = false;
    bool needed_[kKinds] = {true, true, true, true, true, true, true, true, true};
    int collected_ = 0;
    int landed_ = 0;
    int required_ = kListLength;
    bool leaving_ = false;
};
