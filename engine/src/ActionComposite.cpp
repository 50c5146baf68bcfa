// Actions made of other actions: sequence, spawn, repeat, repeat forever, speed.
//
// A child's callback may stop the whole action (stopAllActions, removeFromParent)
// in the middle of a step. The manager then calls stop(), which clears target_,
// and keeps the action alive until the step returns; so after every child step
// a composite checks target_ and returns at once when it was stopped.
#include <algorithm>

#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace eng {

namespace {

std::vector<ActionPtr> cloneAll(const std::vector<ActionPtr>& actions) {
    std::vector<ActionPtr> out;
    out.reserve(actions.size());
    for (const auto& a : actions) out.push_back(a->clone());
    return out;
}

// Null entries are dropped where the list enters, so the composites never check.
std::vector<ActionPtr> withoutNulls(std::vector<ActionPtr> actions, const char* what) {
    const auto n = std::erase(actions, nullptr);
    if (n > 0) log("%s: %zu empty action(s) left out", what, size_t(n));
    return actions;
}

// Starts each action when it is reached and hands it what the previous one left.
class Sequence : public Action {
public:
    explicit Sequence(std::vector<ActionPtr> actions) : actions_(std::move(actions)) {}
    ActionPtr clone() const override { return std::make_unique<Sequence>(cloneAll(actions_)); }
    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        index_ = 0;
        done_ = actions_.empty();
        if (!done_) actions_[0]->startWithTarget(target);
    }
    float step(float dt) override {
        if (done_) return dt;
        float left = dt;
        while (index_ < actions_.size()) {
            Action& current = *actions_[index_];
            left = current.step(left);
            if (!target_) return 0.f;
            if (!current.isDone()) return 0.f;
            if (++index_ < actions_.size()) actions_[index_]->startWithTarget(target_);
        }
        done_ = true;
        return left;
    }
    bool isDone() const override { return done_; }
    void stop() override {
        if (target_ && !done_ && index_ < actions_.size()) actions_[index_]->stop();
        Action::stop();
    }

private:
    std::vector<ActionPtr> actions_;
    size_t index_ = 0;
    bool done_ = false;
};

// Runs its actions side by side; ends with the last of them, handing on what
// that one left.
class Spawn : public Action {
public:
    explicit Spawn(std::vector<ActionPtr> actions) : actions_(std::move(actions)) {}
    ActionPtr clone() const override { return std::make_unique<Spawn>(cloneAll(actions_)); }
    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        done_ = actions_.empty();
        for (auto& a : actions_) a->startWithTarget(target);
    }
    float step(float dt) override {
        if (done_) return dt;
        float left = dt;
        bool allDone = true;
        for (auto& a : actions_) {
            if (a->isDone()) continue;
            const float l = a->step(dt);
            if (!target_) return 0.f;
            if (a->isDone()) {
                left = std::min(left, l);
            } else {
                allDone = false;
            }
        }
        if (!allDone) return 0.f;
        done_ = true;
        return left;
    }
    bool isDone() const override { return done_; }
    void stop() override {
        if (target_ && !done_)
            for (auto& a : actions_)
                if (!a->isDone()) a->stop();
        Action::stop();
    }

private:
    std::vector<ActionPtr> actions_;
    bool done_ = false;
};

// Runs inner `times` times (forever when times < 0), restarting it from the
// target's state at the end of the previous run and carrying leftover time over.
class Repeat : public Action {
public:
    Repeat(ActionPtr inner, int times) : inner_(std::move(inner)), times_(times) {}
    ActionPtr clone() const override { return std::make_unique<Repeat>(inner_->clone(), times_); }
    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        count_ = 0;
        if (!isDone()) inner_->startWithTarget(target);
    }
    float step(float dt) override {
        if (isDone()) return dt;
        float left = dt;
        for (;;) {
            const float given = left;
            left = inner_->step(left);
            if (!target_) return 0.f;
            if (!inner_->isDone()) return 0.f;
            if (!isForever() && ++count_ >= times_) return left;
            inner_->startWithTarget(target_);
            // A run that takes no time would loop forever within one step; such
            // a run happens once per step instead.
            if (isForever() && left >= given) return 0.f;
        }
    }
    bool isDone() const override { return !isForever() && count_ >= times_; }
    void stop() override {
        if (target_ && !isDone()) inner_->stop();
        Action::stop();
    }

private:
    bool isForever() const { return times_ < 0; }

    ActionPtr inner_;
    int times_;
    int count_ = 0;
};

}  // namespace

SpeedAction::SpeedAction(ActionPtr inner, float speed) : inner_(std::move(inner)), speed_(speed) {
    if (!inner_) log("speed: no action to run");
}

ActionPtr SpeedAction::clone() const {
    return std::make_unique<SpeedAction>(inner_ ? inner_->clone() : nullptr, speed_);
}

void SpeedAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

float SpeedAction::step(float dt) {
    if (isDone()) return dt;
    // A negative or NaN speed holds the action still.
    const float s = speed_ > 0.f ? speed_ : 0.f;
    const float left = inner_->step(dt * s);
    if (!target_ || !inner_->isDone()) return 0.f;
    return s > 0.f ? left / s : dt;
}

bool SpeedAction::isDone() const {
    return !inner_ || inner_->isDone();
}

void SpeedAction::stop() {
    if (target_ && inner_ && !inner_->isDone()) inner_->stop();
    Action::stop();
}

namespace act {

ActionPtr sequence(std::vector<ActionPtr> actions) {
    return std::make_unique<Sequence>(withoutNulls(std::move(actions), "sequence"));
}

ActionPtr spawn(std::vector<ActionPtr> actions) {
    return std::make_unique<Spawn>(withoutNulls(std::move(actions), "spawn"));
}

ActionPtr repeat(ActionPtr inner, int times) {
    if (!inner) {
        log("repeat: no action to repeat");
        return sequence({});
    }
    // Negative counts mean forever inside Repeat; from outside they mean nothing.
    return std::make_unique<Repeat>(std::move(inner), std::max(0, times));
}

ActionPtr repeatForever(ActionPtr inner) {
    if (!inner) {
        log("repeatForever: no action to repeat");
        return sequence({});
    }
    return std::make_unique<Repeat>(std::move(inner), -1);
}

ActionPtr speed(ActionPtr inner, float speed) {
    return std::make_unique<SpeedAction>(std::move(inner), speed);
}

}  // namespace act

}  // namespace eng
