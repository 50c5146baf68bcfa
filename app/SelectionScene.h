#pragma once
// The restaurant counter: a customer walks in and thinks of a dish; tapping
// that dish in the menu book starts its line, another dish makes the customer
// shake their head. The order dialogue reloads the counter with a customer who
// wants the dish picked there. Customers and dishes come in cycles without
// repetition, kept for the whole process.

#include <memory>
#include <optional>
#include <vector>

#include "app/CustomerFigure.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

class SelectionScene : public eng::Layer {
public:
    // The customer of the last spawn (1 to 5); the eating scenes seat them.
    static int characterSelected;
    // Dish (1 to 4) picked in the order dialogue for the next spawn; 0 for none.
    static int poptagSelected;
    // Customer and dish ids not yet used in the current cycles; absent until
    // the first counter is built.
    static std::optional<std::vector<int>> _characterArr;
    static std::optional<std::vector<int>> _dishesArr;

    static std::shared_ptr<eng::Scene> scene();

    bool init() override;
    void onTouchBegan(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onKeyBack() override;

    void SpawnCharacter();
    void characterStopsMoving();
    // The no: sad face, head shake, voice.
    void rotatecharacterhead(int customerId);
    void showhappyface();
    // The next order dialogue icon hops; re-arms itself when the hop ends.
    void MoveButton();
    void enableTouch();

    // --- state, for tests and the runner ----------------------------------------
    int requiredDish() const { return requiredDish_; }
    bool isCustomerReady() const { return customerReady_; }
    bool areDialoguesClosed() const;
    const CustomerFigure& customer() const { return customer_; }
    eng::Sprite* bubble() const { return bubble_.get(); }
    eng::Sprite* bookIcon(int dishId) const;
    eng::Sprite* dialogueIcon(int dishId) const;
    eng::Sprite* orderDialogue() const { return orderDialogue_.get(); }
    eng::Sprite* quitPanel() const { return quitPanel_.get(); }
    eng::Sprite* dimmer() const { return dimmer_.get(); }
    eng::Sprite* backButton() const { return backButton_.get(); }
    eng::Sprite* menuButton() const { return menuButton_.get(); }

private:
    enum class Place { At, ScreenCentre, OnBottomEdge };
    struct Element;
    static const Element kCounterElements[];
    static const Element kButtonElements[];
    static const Element kQuitElements[];

    void addElements(const Element* first, const Element* last);
    static std::vector<eng::Ref<eng::Sprite>> addDishIcons(eng::Sprite& holder,
                                                           const char* DishEntry::*picture,
                                                           eng::Vec2 DishEntry::*at);
    void addQuitButtons();
    void ensureCycles();
    int chooseCustomer();
    int chooseDish();
    void showWantedDish(int dishId);

    void openOrderDialogue();
    void closeOrderDialogue();
    void openQuitDialogue();
    void closeQuitDialogue();
    void dishTapped(const eng::Sprite& icon);
    void startDish(int dishId);
    void orderDish(int dishId);
    void leaveToMenu();

    eng::Ref<eng::Sprite> banner_;
    eng::Ref<eng::Sprite> background_;
    eng::Ref<eng::Sprite> woodCounter_;
    eng::Ref<eng::Sprite> backButton_;
    eng::Ref<eng::Sprite> menuBook_;
    eng::Ref<eng::Sprite> moreAppsButton_;
    eng::Ref<eng::Sprite> rateUsButton_;
    eng::Ref<eng::Sprite> menuButton_;
    eng::Ref<eng::Sprite> dimmer_;
    eng::Ref<eng::Sprite> orderDialogue_;
    eng::Ref<eng::Sprite> closeButton_;
    eng::Ref<eng::Sprite> quitPanel_;
    eng::Ref<eng::Sprite> yesButton_;
    eng::Ref<eng::Sprite> noButton_;
    std::vector<eng::Ref<eng::Sprite>> bookIcons_;      // dishes 1 to 4
    std::vector<eng::Ref<eng::Sprite>> dialogueIcons_;  // dishes 1 to 4

    CustomerFigure customer_;
    eng::Ref<eng::Sprite> bubble_;

    eng::Size screen_;
    int requiredDish_ = -1;
    bool customerReady_ = false;
    int hopIndex_ = 0;
};
