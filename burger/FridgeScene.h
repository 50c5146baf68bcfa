#pragma once
// Putting the shopping away: the fridge shows a place for each of the nine
// kinds, those on the list half transparent; a tray slides in with one item
// per listed kind and each is dragged onto its own place.

#include <memory>
#include <optional>
#include <vector>

#include "app/ActivitySceneFrame.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "kitchen/InstructionDialogue.h"

class FridgeScene : public eng::Layer {
public:
    static std::shared_ptr<eng::Scene> scene();

    // The shopping list (ingredient tags 1 to 9), written by the shop; absent
    // until the first shop, and then all nine kinds are put away.
    static std::optional<std::vector<int>> _tagArr;

    static constexpr uint8_t kTargetOpacity = 125;
    static constexpr uint8_t kDraggedOpacity = 254;

    bool init() override;
    void onTouchBegan(const eng::Touch& touch) override;
    void onTouchMoved(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onKeyBack() override;

    void Showhandpointer();
    void PlaceIngredient(eng::Sprite& item);
    void Minigamecompleted();
    void PlayRandomsound();
    void playtoolsound();
    void ShowStarsParticle();

    // --- read access for tests ---------------------------------------------------
    const ActivitySceneFrame& frame() const { return frame_; }
    // The place of kind t is entry t - 1.
    const std::vector<std::shared_ptr<eng::Sprite>>& places() const { return places_; }
    const std::vector<std::shared_ptr<eng::Sprite>>& itemsToPlace() const { return itemsToPlace_; }
    eng::Sprite& trayBack() const { return *trayBack_; }
    eng::Sprite& hand() const { return *hand_; }
    const InstructionDialogue& intro() const { return intro_; }

private:
    ActivitySceneFrameConfig frameConfig() const;
    void addPlaces();
    void addTray();
    void addIntroDialogue();
    void arrangeFrame();

    bool isBackHitDuringIntro(eng::Vec2 p) const;
    void okPressed();
    void pickItem(eng::Vec2 p);
    void returnDroppedItems();

    ActivitySceneFrame frame_;
    std::vector<std::shared_ptr<eng::Sprite>> places_;
    std::shared_ptr<eng::Sprite> trayBack_;
    std::vector<std::shared_ptr<eng::Sprite>> itemsToPlace_;
    // Every tray item, placed or not (kept alive for their jumps).
    std::vector<std::shared_ptr<eng::Sprite>> trayItems_;
    std::shared_ptr<eng::Sprite> hand_;
    InstructionDialogue intro_;

    // Where the dragged item was before it was picked up.
    int dragZ_ = 0;
    eng::Vec2 dragFrom_{};
    int landed_ = 0;
    bool completed_ = false;
};
