#pragma once
// A horizontal strip that scrolls its content with a finger drag.
//
// The scrolled children go into the container node; its position in the view
// is the content offset, clamped so the content never leaves a gap at either
// end (with content narrower than the view the offset stays 0). The view's
// own content size is the view size, so its bounding box is the view.
//
// While running it watches every touch of the scene through the Director: a
// touch that begins inside the view rectangle (world space) drags the content.
// It never swallows touches: the scene's layers still get every one.
// What the content draws is clipped to the view rectangle (its box on the
// screen, for a turned view), so items scrolled out of the strip are not seen.

#include <memory>

#include "engine/Layer.h"
#include "engine/Node.h"

namespace eng {

class ScrollView : public Node, public TouchObserver {
public:
    // A finger that has moved farther than this (points) is dragging, not tapping.
    static constexpr float kDragThreshold = 10.f;

    ScrollView();
    ~ScrollView() override;
    static std::shared_ptr<ScrollView> create(Size viewSize, Size contentSize);

    const char* kind() const override { return "ScrollView"; }

    void setViewSize(Size s);
    Size getViewSize() const { return getContentSize(); }
    // The size of the scrolled content (the container's size); re-clamps the offset.
    void setContentSize(Size s) override;
    Size getInnerContentSize() const { return container_->getContentSize(); }
    // The node holding the scrolled children.
    Node* getContainer() const { return container_.get(); }

    // The container's position in the view; clamped into bounds.
    void setContentOffset(Vec2 offset);
    Vec2 getContentOffset() const { return container_->getPosition(); }
    // Smallest allowed offset (the largest is (0, 0)).
    Vec2 minContainerOffset() const;

    // Off: touches pass by without scrolling (on by default).
    void setTouchEnabled(bool on) { touchEnabled_ = on; }
    bool isTouchEnabled() const { return touchEnabled_; }

    // Whether a touch that began in the view is being followed now.
    bool isTouchTracked() const { return tracking_; }
    // Whether the last followed touch moved past the drag threshold (a scroll,
    // not a tap). Kept after the finger lifts until the next touch begins, so a
    // layer's touch-ended handler can ask whichever runs first.
    bool isDragging() const { return dragging_; }
    // Farthest the last followed touch moved from where it began, in points.
    float getLastDragDistance() const { return dragDistance_; }

    void onEnter() override;
    void onExit() override;
    // Draws the content clipped to the view.
    void visit(Renderer& renderer, const Affine& parentWorld) override;

    // TouchObserver (called by the Director).
    void touchBegan(const Touch& t) override;
    void touchMoved(const Touch& t) override;
    void touchEnded(const Touch& t) override;

private:
    bool isShown() const;

    std::shared_ptr<Node> container_;
    bool registered_ = false;
    bool touchEnabled_ = true;
    bool tracking_ = false;
    bool dragging_ = false;
    float dragDistance_ = 0.f;
    Vec2 touchStartLocal_;
    Vec2 offsetAtStart_;
};

}  // namespace eng
