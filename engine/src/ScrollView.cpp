/*
 * Shows a window onto a larger container node and lets a horizontal drag move it. Sizes, drags and
 * direct calls all go through setContentOffset(), which keeps the container's position within
 * limits. Touches arrive through the Director while the view is entered: touchBegan() records a
 * starting point, touchMoved() places the content relative to it, and visit() clips drawing to the
 * view.
 */
#include "engine/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/Render.h"

namespace eng {

ScrollView::ScrollView() : container_(Node::create()) {
    setAnchorPoint({0.f, 0.f});
    addChild(container_);
}

// The Director is given a raw pointer to this view, so a view destroyed without onExit() still has
// to unregister.
ScrollView::~ScrollView() {
    if (registered_) Director::getInstance().removeTouchObserver(this);
}

std::shared_ptr<ScrollView> ScrollView::create(Size viewSize, Size contentSize) {
    auto view = std::make_shared<ScrollView>();
    view->setViewSize(viewSize);
    view->setContentSize(contentSize);
    return view;
}

void ScrollView::setViewSize(Size s) {
    Node::setContentSize({std::max(0.f, s.width), std::max(0.f, s.height)});
    setContentOffset(getContentOffset());
}

// Resizes the container, not the view itself, and clamps the offset again because a smaller
// content allows less scrolling.
void ScrollView::setContentSize(Size s) {
    container_->setContentSize({std::max(0.f, s.width), std::max(0.f, s.height)});
    setContentOffset(getContentOffset());
}

// The lowest offset still shows the content's far edge: a view 100 wide over content 300 wide at
// scale 1 gives -200. Content that fits gives 0, which pins it in place and keeps the lower clamp
// bound from exceeding the upper one.
Vec2 ScrollView::minContainerOffset() const {
    const Size view = getViewSize();
    const Size content = container_->getContentSize();
    const Vec2 scale{container_->getScaleX(), container_->getScaleY()};
    return {std::min(0.f, view.width - content.width * scale.x),
            std::min(0.f, view.height - content.height * scale.y)};
}

void ScrollView::setContentOffset(Vec2 offset) {
    const Vec2 lo = minContainerOffset();
    // NaN (a touch through a singular transform) leaves the offset where it is.
    const Vec2 now = container_->getPosition();
    if (std::isnan(offset.x)) offset.x = now.x;
    if (std::isnan(offset.y)) offset.y = now.y;
    container_->setPosition(std::clamp(offset.x, lo.x, 0.f), std::clamp(offset.y, lo.y, 0.f));
}

void ScrollView::onEnter() {
    Node::onEnter();
    if (!registered_) {
        Director::getInstance().addTouchObserver(this);
        registered_ = true;
    }
}

void ScrollView::onExit() {
    if (registered_) {
        Director::getInstance().removeTouchObserver(this);
        registered_ = false;
    }
    // A touch in progress is dropped, so a later move can't scroll a view that has left the scene.
    tracking_ = dragging_ = false;
    Node::onExit();
}

// A hidden ancestor hides this view as well, so the whole parent chain is checked.
bool ScrollView::isShown() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

void ScrollView::touchBegan(const Touch& t) {
    tracking_ = false;
    dragging_ = false;
    dragDistance_ = 0.f;
    if (!touchEnabled_ || !isRunning() || !isShown()) return;
    if (!worldBoundingBox().containsPoint(t.location)) return;
    tracking_ = true;
    touchStartLocal_ = convertToNodeSpace(t.location);
    offsetAtStart_ = getContentOffset();
}

void ScrollView::touchMoved(const Touch& t) {
    if (!tracking_) return;
    const Vec2 local = convertToNodeSpace(t.location);
    // Measured from the start of the touch, not from the last move, so clamping at an edge adds up
    // no error.
    const Vec2 moved = local - touchStartLocal_;
    if (std::isnan(moved.x) || std::isnan(moved.y)) return;
    // Keeps the largest distance reached, so returning to the start doesn't turn a drag back into
    // a tap.
    dragDistance_ = std::max(dragDistance_, moved.length());
    if (dragDistance_ > kDragThreshold) dragging_ = true;
    // Horizontal only: the finger's vertical motion is ignored.
    setContentOffset({offsetAtStart_.x + moved.x, getContentOffset().y});
}

void ScrollView::touchEnded(const Touch& t) {
    // Applies the final position first. dragging_ keeps its value after the touch ends, until the
    // next touch or onExit() clears it.
    if (tracking_) touchMoved(t);
    tracking_ = false;
}

void ScrollView::visit(Renderer& renderer, const Affine& parentWorld) {
    if (!isVisible()) return;
    const Affine world = parentWorld * nodeToParentTransform();
    const Size view = getContentSize();
    // The early return above comes before this push, so each push is matched by the pop below.
    renderer.pushClip(world.applyToRect({0.f, 0.f, view.width, view.height}));
    Node::visit(renderer, parentWorld);
    renderer.popClip();
}

}  // namespace eng
