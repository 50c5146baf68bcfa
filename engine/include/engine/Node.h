#pragma once
// The scene graph node. Parents own their children (shared_ptr); a child knows
// its parent without owning it. A removed node keeps its state and can be added
// to another parent (the dish models move between scenes this way).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/DrawRevision.h"
#include "engine/Geometry.h"

namespace eng {

class Action;
class Renderer;
class Scene;
using ActionPtr = std::unique_ptr<Action>;

class Node : public std::enable_shared_from_this<Node> {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::shared_ptr<Node> create();

    // Kind shown by the runner's dump ("Node", "Sprite", "Layer", ...).
    virtual const char* kind() const { return "Node"; }

    // --- transform --------------------------------------------------------
    // Position is the anchor point's place in the parent's space.
    // Setters of what shows count a change (DrawRevision) only when the value
    // differs and the node can be seen (showsChanges), so an action setting the
    // same value each frame, or pulsing a hidden button, draws nothing.
    void setPosition(Vec2 p) { assignShown(position_, p); }
    void setPosition(float x, float y) { assignShown(position_, Vec2{x, y}); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { assignShown(position_.x, x); }
    void setPositionY(float y) { assignShown(position_.y, y); }

    // Anchor in units of the content size: (0,0) bottom-left, (1,1) top-right.
    void setAnchorPoint(Vec2 a) { assignShown(anchor_, a); }
    Vec2 getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(Size s) { assignShown(contentSize_, s); }
    Size getContentSize() const { return contentSize_; }

    void setScale(float s) {
        assignShown(scaleX_, s);
        assignShown(scaleY_, s);
    }
    void setScaleX(float s) { assignShown(scaleX_, s); }
    void setScaleY(float s) { assignShown(scaleY_, s); }
    // Scale of x; callers that set x and y separately use getScaleX/Y.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise on screen.
    void setRotation(float degrees) { assignShown(rotation_, degrees); }
    float getRotation() const { return rotation_; }

    // translate(position) * rotate * scale * translate(-anchor * size)
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const;
    // Points through a singular transform come back as NaN: inside nothing.
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // Box of (0,0,content size) in the parent's space, visible or not.
    Rect boundingBox() const;
    // The same box in world space.
    Rect worldBoundingBox() const;

    // --- look ---------------------------------------------------------------
    // Visibility cascades to children; opacity and colour do not.
    void setVisible(bool v) { DrawRevision::assign(visible_, v); }
    bool isVisible() const { return visible_; }
    // 0..255
    void setOpacity(uint8_t o) { assignShown(opacity_, o); }
    uint8_t getOpacity() const { return opacity_; }
    void setColor(Color3B c) { assignShown(color_, c); }
    Color3B getColor() const { return color_; }

    // --- identity -------------------------------------------------------------
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    void setUserObject(int v) { userObject_ = v; }
    int getUserObject() const { return userObject_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& getName() const { return name_; }

    // --- tree -------------------------------------------------------------------
    // Children are drawn by z, ties in order of arrival.
    void addChild(std::shared_ptr<Node> child);
    void addChild(std::shared_ptr<Node> child, int z);
    void addChild(std::shared_ptr<Node> child, int z, int tag);
    // Runs the child's exit hook (if running) and stops its actions and schedules.
    void removeChild(Node* child);
    void removeFromParent();
    void removeAllChildren();
    // Keeps the child's place among equals as if it had just been added.
    void reorderChild(Node* child, int z);
    int getLocalZOrder() const { return z_; }
    void setLocalZOrder(int z);
    Node* getParent() const { return parent_; }
    const std::vector<std::shared_ptr<Node>>& getChildren() const { return children_; }
    Node* getChildByTag(int tag) const;
    // Children in draw order.
    std::vector<Node*> sortedChildren() const;
    // The scene this node is in (nullptr when detached).
    Scene* getScene();
    std::shared_ptr<Node> sharedFromThis() { return shared_from_this(); }

    // --- life -------------------------------------------------------------------
    // Enter runs when the node becomes part of the running scene, exit when it
    // leaves it (removed, or its scene replaced). Overrides call the base.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }

    // --- actions ------------------------------------------------------------------
    // The action manager owns the action; the returned pointer is valid until it ends.
    Action* runAction(ActionPtr action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag);
    int getNumberOfRunningActions() const;

    // --- schedules ----------------------------------------------------------------
    // Per-frame update(dt), after actions are stepped.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }
    // Interval callback, run every `interval` seconds (0 = every frame).
    // Scheduling the same key again changes the interval.
    void schedule(const std::string& key, std::function<void(float)> callback,
                  float interval = 0.f);
    void unschedule(const std::string& key);
    // Every callback and the per-frame update.
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // Pauses and resumes this node's actions and schedules (not its children's).
    void pause();
    void resume();

    // --- drawing --------------------------------------------------------------------
    // Draws the subtree with `parentWorld` as the parent's transform.
    virtual void visit(Renderer& renderer, const Affine& parentWorld);
    // Draws this node alone with its world transform.
    virtual void draw(Renderer& renderer, const Affine& world) {
        (void)renderer;
        (void)world;
    }

    // False when a change to this node cannot show: it or an ancestor is
    // hidden. A hidden node without a parent still shows its changes, as a
    // progress bar draws its sprite whatever the sprite's visibility; the
    // visibility switch itself and every tree change always count.
    bool showsChanges() const;

protected:
    // Assigns and counts a change for the next frame when the value is not
    // the same and can show.
    template <class T>
    void assignShown(T& field, const T& value) {
        if (DrawRevision::same(field, value)) return;
        field = value;
        if (showsChanges()) DrawRevision::bump();
    }
    // Called on the node and its subtree; `running` sets the flag.
    void setRunningRecursive(bool running);

private:
    void insertChild(std::shared_ptr<Node> child, int z);
    void cleanup();  // stop actions and schedules of this subtree

    Vec2 position_;
    Vec2 anchor_{0.f, 0.f};
    Size contentSize_;
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    float rotation_ = 0.f;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    int tag_ = -1;
    int userObject_ = 0;
    std::string name_;

    int z_ = 0;
    unsigned arrival_ = 0;
    Node* parent_ = nullptr;
    std::vector<std::shared_ptr<Node>> children_;
    bool running_ = false;
};

// Shorthand for the common case of a shared node pointer.
template <class T>
using Ref = std::shared_ptr<T>;

}  // namespace eng
