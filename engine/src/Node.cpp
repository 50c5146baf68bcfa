/*
 * Keeps a tree of nodes: placement, child order, life cycle and drawing. Parents own their
 * children through shared pointers, while parent_ is a plain back pointer that removal and
 * destruction clear. Entering and leaving the running tree travels down through onEnter() and
 * onExit(), which resume or pause the node's actions and schedules in the director's managers.
 * visit() goes down the same tree with the accumulated transform and draws by z and then arrival.
 */
#include "engine/Node.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Render.h"
#include "engine/Scene.h"

namespace eng {

namespace {

// Arrival stamps order siblings of equal z; one counter for the whole process
// so a reordered child sorts after every child added before it.
unsigned nextArrival() {
    static unsigned counter = 0;
    return ++counter;
}

}  // namespace

Node::Node() = default;

Node::~Node() {
    // Children may have other owners and live on, so their back pointers must not keep pointing
    // here. No exit hook runs.
    for (auto& child : children_) child->parent_ = nullptr;
    // Nodes held by statics may die after the director; then there is nothing to tell.
    if (Director* d = Director::existing()) {
        d->getActionManager().removeTarget(this);
        d->getScheduler().removeTarget(this);
    }
}

std::shared_ptr<Node> Node::create() {
    return std::make_shared<Node>();
}

// Maps local points to the parent: shift the anchor to the origin, scale, rotate, then move to the
// position. With size 100 x 50, anchor 0.5, scale 2, no rotation and position (200, 100), local
// (0, 0) becomes (-50, -25), then (-100, -50), then (100, 50).
Affine Node::nodeToParentTransform() const {
    const Vec2 anchorPoints{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    return Affine::translation(position_.x, position_.y) * Affine::rotationCW(rotation_) *
           Affine::scaling(scaleX_, scaleY_) *
           Affine::translation(-anchorPoints.x, -anchorPoints.y);
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    // Each ancestor goes on the left, because the right-hand factor is applied first.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Affine Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    return worldToNodeTransform().apply(world);
}

Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return nodeToWorldTransform().apply(local);
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

Rect Node::worldBoundingBox() const {
    return nodeToWorldTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

bool Node::showsChanges() const {
    if (!visible_ && parent_) return false;
    for (const Node* p = parent_; p; p = p->parent_)
        if (!p->visible_) return false;
    return true;
}

// --- tree ------------------------------------------------------------------

void Node::addChild(std::shared_ptr<Node> child) {
    if (!child) return;
    const int z = child->z_;
    insertChild(std::move(child), z);
}

void Node::addChild(std::shared_ptr<Node> child, int z) {
    insertChild(std::move(child), z);
}

void Node::addChild(std::shared_ptr<Node> child, int z, int tag) {
    if (!child) return;
    // Set before insertion, so that an onEnter() run by it already sees the tag.
    child->tag_ = tag;
    insertChild(std::move(child), z);
}

void Node::insertChild(std::shared_ptr<Node> child, int z) {
    if (!child || child.get() == this) return;
    // A child already here only gets a new z and arrival stamp and keeps running. One from another
    // parent goes through removeChild(), so its actions and schedules are dropped.
    if (child->parent_) {
        if (child->parent_ == this) {
            reorderChild(child.get(), z);
            return;
        }
        // Moving between parents: leave the old one properly first.
        child->removeFromParent();
    }
    child->z_ = z;
    child->arrival_ = nextArrival();
    child->parent_ = this;
    DrawRevision::bump();
    Node* raw = child.get();
    children_.push_back(std::move(child));
    // Runs last, so the hook finds the child linked and listed. The raw pointer is needed because
    // child was moved from.
    if (running_) raw->onEnter();
}

void Node::removeChild(Node* child) {
    if (!child || child->parent_ != this) return;
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return;
    // Keep it alive through its exit hook; the caller may hold the last other reference.
    std::shared_ptr<Node> keep = *it;
    if (keep->running_) keep->onExit();
    keep->cleanup();
    // The exit hook may have changed the child list.
    it = std::find(children_.begin(), children_.end(), keep);
    if (it != children_.end()) children_.erase(it);
    keep->parent_ = nullptr;
    DrawRevision::bump();
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

void Node::removeAllChildren() {
    while (!children_.empty()) removeChild(children_.back().get());
}

void Node::reorderChild(Node* child, int z) {
    if (!child || child->parent_ != this) return;
    child->z_ = z;
    child->arrival_ = nextArrival();
    // Even at the same z the child moves behind its later equals.
    DrawRevision::bump();
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        // The parent must hand out a new arrival stamp; a node without a parent has no siblings to
        // sort among.
        parent_->reorderChild(this, z);
    } else {
        assignShown(z_, z);
    }
}

Node* Node::getChildByTag(int tag) const {
    // Searches direct children only, in list order, not z order; with duplicate tags the first
    // listed wins.
    for (const auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

std::vector<Node*> Node::sortedChildren() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (const auto& c : children_) out.push_back(c.get());
    // Stamps differ between siblings, so the unstable sort still gives one fixed order: z 1 stamp
    // 7, then z 1 stamp 9, then z 2 stamp 3.
    std::sort(out.begin(), out.end(), [](const Node* a, const Node* b) {
        return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
    });
    return out;
}

Scene* Node::getScene() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    // Null when the topmost node is not a Scene, as in a detached branch.
    return dynamic_cast<Scene*>(n);
}

// --- life --------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter: a child added by a hook is then entered by insertChild(), and
    // the running_ test below skips it.
    running_ = true;
    resume();
    // Copy: an enter hook may add or remove siblings.
    const auto children = children_;
    for (const auto& c : children)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onExit() {
    // Children leave before the node pauses, the reverse of onEnter(). The copy keeps them alive,
    // and the parent_ test skips those a hook removed.
    const auto children = children_;
    for (const auto& c : children)
        if (c->parent_ == this && c->running_) c->onExit();
    pause();
    running_ = false;
}

void Node::setRunningRecursive(bool running) {
    // Sets the flag alone, without hooks, resume or pause.
    running_ = running;
    for (const auto& c : children_) c->setRunningRecursive(running);
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    const auto children = children_;
    for (const auto& c : children) c->cleanup();
}

// --- actions -----------------------------------------------------------------

Action* Node::runAction(ActionPtr action) {
    if (!action) return nullptr;
    // !running_ tells the manager that the node has not entered yet; onEnter() later calls
    // resume() for it.
    return Director::getInstance().getActionManager().addAction(std::move(action), this, !running_);
}

void Node::stopAllActions() {
    Director::getInstance().getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    Director::getInstance().getActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::getInstance().getActionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) {
    return Director::getInstance().getActionManager().getActionByTag(tag, this);
}

int Node::getNumberOfRunningActions() const {
    return Director::getInstance().getActionManager().numberOfRunningActionsInTarget(
        const_cast<Node*>(this));
}

// --- schedules ---------------------------------------------------------------

void Node::scheduleUpdate() {
    Director::getInstance().getScheduler().scheduleUpdate(this, !running_);
}

void Node::unscheduleUpdate() {
    Director::getInstance().getScheduler().unscheduleUpdate(this);
}

void Node::schedule(const std::string& key, std::function<void(float)> callback, float interval) {
    Director::getInstance().getScheduler().schedule(this, key, std::move(callback), interval,
                                                    !running_);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance().getScheduler().unschedule(this, key);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance().getScheduler().unscheduleAll(this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance().getScheduler().isScheduled(const_cast<Node*>(this), key);
}

void Node::pause() {
    Director::getInstance().getActionManager().pauseTarget(this);
    Director::getInstance().getScheduler().pauseTarget(this);
}

void Node::resume() {
    Director::getInstance().getActionManager().resumeTarget(this);
    Director::getInstance().getScheduler().resumeTarget(this);
}

// --- drawing -------------------------------------------------------------------

void Node::visit(Renderer& renderer, const Affine& parentWorld) {
    if (!visible_) return;
    const Affine world = parentWorld * nodeToParentTransform();
    const std::vector<Node*> order = sortedChildren();
    size_t i = 0;
    // Children with z below 0 are drawn behind the node, the rest in front: for z -1, 0 and 2 the
    // order is -1, the node, 0, 2. The list holds plain pointers, so draw code must not remove
    // children.
    for (; i < order.size() && order[i]->z_ < 0; ++i) order[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < order.size(); ++i) order[i]->visit(renderer, world);
}

}  // namespace eng
