#pragma once
// Timed changes of a node. An action refers to its target without owning it;
// the action manager owns running actions.
//
// Timing: step(dt) advances the action and returns the part of dt it did not
// use (0 while it runs). An interval action of duration d ends in the step where
// its elapsed time reaches d, with its end value exact; a sequence hands the
// leftover to its next action in the same step; instant actions run when reached.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace eng {

class Node;
class Sprite;
struct SpriteFrame;
class Action;
using ActionPtr = std::unique_ptr<Action>;

class Action {
public:
    virtual ~Action() = default;
    virtual ActionPtr clone() const = 0;

    // Binds to the target and reads its start state.
    virtual void startWithTarget(Node* target);
    // Returns unused time; the action is done once it returns with isDone().
    virtual float step(float dt) = 0;
    virtual bool isDone() const = 0;
    // The manager calls it when the action is removed, also from inside the
    // action's own step (a callback stopped it): composites end right there.
    virtual void stop() { target_ = nullptr; }
    Node* getTarget() const { return target_; }

    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }

protected:
    Node* target_ = nullptr;
    int tag_ = -1;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }

protected:
    float duration_ = 0.f;
};

// Eased by nothing: update(t) gets t = elapsed / duration in 0..1.
class IntervalAction : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return done_; }
    virtual void update(float t) = 0;
    float getElapsed() const { return float(elapsed_); }

protected:
    explicit IntervalAction(float duration);
    // Summed in double: thousands of float frame times drift by more than a frame.
    double elapsed_ = 0.0;
    bool done_ = false;
};

// --- factories ------------------------------------------------------------
// Each returns a new action; durations are seconds.
namespace act {

ActionPtr moveTo(float d, Vec2 p);
ActionPtr moveBy(float d, Vec2 delta);
ActionPtr scaleTo(float d, float s);
ActionPtr scaleTo(float d, float sx, float sy);
ActionPtr scaleBy(float d, float s);
// The shorter way round.
ActionPtr rotateTo(float d, float degrees);
ActionPtr rotateBy(float d, float degrees);
ActionPtr fadeIn(float d);
ActionPtr fadeOut(float d);
ActionPtr fadeTo(float d, uint8_t opacity);
ActionPtr tintTo(float d, uint8_t r, uint8_t g, uint8_t b);
// Parabolic hops of `height` ending at p.
ActionPtr jumpTo(float d, Vec2 p, float height, int jumps);
ActionPtr jumpBy(float d, Vec2 delta, float height, int jumps);
// Cubic Bezier from the current position through c1, c2 to end.
ActionPtr bezierTo(float d, Vec2 c1, Vec2 c2, Vec2 end);
ActionPtr bezierBy(float d, Vec2 c1, Vec2 c2, Vec2 end);
// Toggles visibility `times` times over d, then restores the starting visibility.
ActionPtr blink(float d, int times);
ActionPtr delay(float d);
ActionPtr show();
ActionPtr hide();
ActionPtr callFunc(std::function<void()> f);
ActionPtr callFuncN(std::function<void(Node*)> f);
ActionPtr removeSelf();

ActionPtr sequence(std::vector<ActionPtr> actions);
ActionPtr spawn(std::vector<ActionPtr> actions);
ActionPtr repeat(ActionPtr inner, int times);
ActionPtr repeatForever(ActionPtr inner);
// Runs inner at `speed` times its pace; change it later through setSpeed.
ActionPtr speed(ActionPtr inner, float speed);

// Shows each frame for `delayPerFrame`; with restoreOriginalFrame the sprite
// gets its first frame (the one it showed before) back at the end.
ActionPtr animate(std::vector<std::shared_ptr<SpriteFrame>> frames, float delayPerFrame,
                  bool restoreOriginalFrame);

// Progress timers: percentage to `to`, or from `from` to `to`.
ActionPtr progressTo(float d, float to);
ActionPtr progressFromTo(float d, float from, float to);

// Variadic sugar: seq(a, b, c)
template <class... A>
ActionPtr seq(A&&... a) {
    std::vector<ActionPtr> v;
    (v.push_back(std::forward<A>(a)), ...);
    return sequence(std::move(v));
}
template <class... A>
ActionPtr together(A&&... a) {
    std::vector<ActionPtr> v;
    (v.push_back(std::forward<A>(a)), ...);
    return spawn(std::move(v));
}

}  // namespace act

// The speed action's handle, found again by its tag: node->getActionByTag(t).
class SpeedAction : public Action {
public:
    SpeedAction(ActionPtr inner, float speed);
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override;
    void stop() override;
    void setSpeed(float s) { speed_ = s; }
    float getSpeed() const { return speed_; }

private:
    ActionPtr inner_;
    float speed_;
};

// Owns every running action, grouped by target.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    Action* addAction(ActionPtr action, Node* target, bool paused);
    // Stops the target's actions; a pause set on it stays.
    void removeAllActionsFromTarget(Node* target);
    // Forgets the target entirely (its destructor calls this).
    void removeTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, Node* target) const;
    int numberOfRunningActionsInTarget(Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(Node* target) const;
    // Pauses every target with running actions; returns exactly those it paused.
    std::vector<Node*> pauseAllRunningActions();
    void resumeTargets(const std::vector<Node*>& targets);
    // Steps every unpaused action; safe against actions added or removed meanwhile.
    void update(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Per-frame updates and interval callbacks, grouped by target.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    void scheduleUpdate(Node* target, bool paused);
    void unscheduleUpdate(Node* target);
    void schedule(Node* target, const std::string& key, std::function<void(float)> cb,
                  float interval, bool paused);
    void unschedule(Node* target, const std::string& key);
    // The per-frame update and every callback; a pause set on the target stays.
    void unscheduleAll(Node* target);
    // Forgets the target entirely (its destructor calls this).
    void removeTarget(Node* target);
    bool isScheduled(Node* target, const std::string& key) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(Node* target) const;
    // Per-frame updates first, then interval callbacks.
    void update(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
