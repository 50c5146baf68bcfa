#pragma once
// The cake is iced with a piping bag of the cream made before: dragging the
// bag's tip over the cake lays icing, and the first release after enough
// icing ices the whole cake at once. The player may go on after one second.

#include <memory>

#include "app/ActivitySceneFrame.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

class Cake;

class CakeIcingScene : public eng::Layer {
public:
    // The icing flavour: 1 kiwi, 2 strawberry, 3 grapes, 4 watermelon. Written
    // by the cream making scene, read by the cake when it is made and here.
    static int flavourSelected;

    static std::shared_ptr<eng::Scene> scene();
    // The tip picture of a flavour (others give the grapes).
    static const char* tipPictureFor(int flavour);

    bool init() override;
    void onTouchBegan(const eng::Touch& touch) override;
    void onTouchMoved(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onKeyBack() override;

    // --- read access for tests ---------------------------------------------------
    const ActivitySceneFrame& frame() const { return frame_; }
    Cake* cake() const { return cake_; }
    eng::Sprite* icingTool() const { return icingTool_.get(); }
    eng::Sprite* toolTip() const { return toolTip_.get(); }
    eng::Sprite* paintArea() const { return paintArea_.get(); }
    bool isCompletionPending() const { return completionPending_; }

private:
    ActivitySceneFrameConfig frameConfig();
    void addCake();
    void addTool();

    bool isToolHeld() const;
    void MoveTool(const eng::Touch& touch);
    void ReleaseTool();
    eng::Vec2 toolParking() const;

    ActivitySceneFrame frame_;
    Cake* cake_ = nullptr;
    std::shared_ptr<eng::Sprite> icingTool_;
    std::shared_ptr<eng::Sprite> toolTip_;
    std::shared_ptr<eng::Sprite> paintArea_;

    // fillCake has not run yet.
    bool completionPending_ = true;
};
