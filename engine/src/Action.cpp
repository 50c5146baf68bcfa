// The action base classes and the instant actions (show, hide, calls, remove).
#include "engine/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Node.h"

namespace eng {

namespace {

// Float sums of frame times land a hair short of round durations (60 x 1/60 is
// not always 1): within this much of the end counts as the end, so an action
// never spills over into an extra frame.
constexpr float kTimeEpsilon = 1e-4f;

// Runs once, in the step where it is reached, and hands the whole step on.
class InstantAction : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        done_ = false;
    }
    float step(float dt) override {
        if (done_) return dt;
        // Set before running: the call may stop this action or free its target.
        done_ = true;
        if (target_) execute();
        return dt;
    }
    bool isDone() const override { return done_; }

protected:
    virtual void execute() = 0;

private:
    bool done_ = false;
};

class Show : public InstantAction {
public:
    explicit Show(bool visible) : visible_(visible) {}
    ActionPtr clone() const override { return std::make_unique<Show>(visible_); }

protected:
    void execute() override { target_->setVisible(visible_); }

private:
    bool visible_;
};

class CallFunc : public InstantAction {
public:
    explicit CallFunc(std::function<void()> f) : f_(std::move(f)) {}
    ActionPtr clone() const override { return std::make_unique<CallFunc>(f_); }

protected:
    void execute() override {
        // A copy: the callback may stop this action, which frees f_.
        auto f = f_;
        if (f) f();
    }

private:
    std::function<void()> f_;
};

class CallFuncN : public InstantAction {
public:
    explicit CallFuncN(std::function<void(Node*)> f) : f_(std::move(f)) {}
    ActionPtr clone() const override { return std::make_unique<CallFuncN>(f_); }

protected:
    void execute() override {
        auto f = f_;
        if (f) f(target_);
    }

private:
    std::function<void(Node*)> f_;
};

class RemoveSelf : public InstantAction {
public:
    ActionPtr clone() const override { return std::make_unique<RemoveSelf>(); }

protected:
    void execute() override { target_->removeFromParent(); }
};

}  // namespace

void Action::startWithTarget(Node* target) {
    target_ = target;
}

IntervalAction::IntervalAction(float duration) {
    if (!(duration >= 0.f) || !std::isfinite(duration)) {
        log("action: duration %f is not a time; using 0", double(duration));
        duration = 0.f;
    }
    duration_ = duration;
}

void IntervalAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    done_ = false;
}

float IntervalAction::step(float dt) {
    if (done_) return dt;
    if (!(dt > 0.f)) dt = 0.f;  // negative or NaN: no time passes
    const double remaining = double(duration_) - elapsed_;
    if (double(dt) + kTimeEpsilon >= remaining) {
        elapsed_ = duration_;
        done_ = true;
        update(1.f);
        return float(std::max(0.0, double(dt) - remaining));
    }
    elapsed_ += dt;
    update(float(elapsed_ / double(duration_)));
    return 0.f;
}

namespace act {

ActionPtr show() {
    return std::make_unique<Show>(true);
}
ActionPtr hide() {
    return std::make_unique<Show>(false);
}
ActionPtr callFunc(std::function<void()> f) {
    return std::make_unique<CallFunc>(std::move(f));
}
ActionPtr callFuncN(std::function<void(Node*)> f) {
    return std::make_unique<CallFuncN>(std::move(f));
}
ActionPtr removeSelf() {
    return std::make_unique<RemoveSelf>();
}

}  // namespace act

}  // namespace eng
