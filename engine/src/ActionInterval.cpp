// Interval actions that change one property of the target over their duration.
// Each reads its start state in startWithTarget (so a repeat restarts from where
// the last run ended) and sets the end value itself at t = 1, never through the
// interpolation, so the end is exact.
#include <algorithm>
#include <cmath>

#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace eng {

namespace {

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Rounds to the nearest whole value, halves away from zero: from 255 to 0 at t = 0.5 gives 127.5,
// so 128. The clamp comes before the cast, where a value outside 0..255 would wrap; its bounds are
// long to match lround.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    return uint8_t(std::clamp(std::lround(lerp(a, b, t)), 0L, 255L));
}

// param_ is the destination, or an offset from the start when relative_ is set. The position is
// computed from start_ and overwrites what is there, so two moves on one node do not add up: the
// one stepped last wins.
class Move : public IntervalAction {
public:
    Move(float d, Vec2 p, bool relative) : IntervalAction(d), param_(p), relative_(relative) {}
    // Copies the constructor's values, not start_ and end_, so the clone reads its own start from
    // the node it is later started on. The other clones here do the same.
    ActionPtr clone() const override {
        return std::make_unique<Move>(duration_, param_, relative_);
    }
    void startWithTarget(Node* target) override {
        IntervalAction::startWithTarget(target);
        if (!target) return;
        start_ = target->getPosition();
        // Worked out anew at each start: an offset of (10, 0) repeated three times from x = 0 ends
        // at 30, while the absolute form stays at its destination after the first run.
        end_ = relative_ ? start_ + param_ : param_;
    }
    void update(float t) override {
        if (!target_) return;
        target_->setPosition(t >= 1.f ? end_ : start_ + (end_ - start_) * t);
    }

private:
    Vec2 param_;
    bool relative_;
    Vec2 start_, end_;
};

class Scale : public IntervalAction {
public:
    Scale(float d, float sx, float sy, bool relative)
        : IntervalAction(d), sx_(sx), sy_(sy), relative_(relative) {}
    ActionPtr clone() const override {
        return std::make_unique<Scale>(duration_, sx_, sy_, relative_);
    }
    void startWithTarget(Node* target) override {
        IntervalAction::startWithTarget(target);
        if (!target) return;
        startX_ = target->getScaleX();
        startY_ = target->getScaleY();
        // Relative factors multiply: a node at 2 scaled by 1.5 ends at 3, and one at 0 stays at 0.
        endX_ = relative_ ? startX_ * sx_ : sx_;
        endY_ = relative_ ? startY_ * sy_ : sy_;
    }
    void update(float t) override {
        if (!target_) return;
        target_->setScaleX(t >= 1.f ? endX_ : lerp(startX_, endX_, t));
        target_->setScaleY(t >= 1.f ? endY_ : lerp(startY_, endY_, t));
    }

private:
    float sx_, sy_;
    bool relative_;
    float startX_ = 1.f, startY_ = 1.f, endX_ = 1.f, endY_ = 1.f;
};

class Rotate : public IntervalAction {
public:
    Rotate(float d, float degrees, bool relative)
        : IntervalAction(d), degrees_(degrees), relative_(relative) {}
    ActionPtr clone() const override {
        return std::make_unique<Rotate>(duration_, degrees_, relative_);
    }
    void startWithTarget(Node* target) override {
        IntervalAction::startWithTarget(target);
        if (!target) return;
        start_ = target->getRotation();
        if (relative_) {
            // Not shortened: 720 degrees makes two full turns.
            turn_ = degrees_;
            end_ = start_ + degrees_;
        } else {
            // The shorter way round: the turn is brought into -180..180.
            turn_ = std::fmod(degrees_ - start_, 360.f);
            // fmod keeps the sign of the difference and leaves it between -360 and 360, so one
            // correction is enough. From 350 to 10 the difference is -340, which becomes 20;
            // exactly 180 either way is left as it is.
            if (turn_ > 180.f) turn_ -= 360.f;
            if (turn_ < -180.f) turn_ += 360.f;
            end_ = degrees_;
        }
    }
    void update(float t) override {
        if (!target_) return;
        // start_ + turn_ can differ from end_ by full circles: going from 350 to 10 the angle runs
        // towards 370, and the last update stores 10, the same direction.
        target_->setRotation(t >= 1.f ? end_ : start_ + turn_ * t);
    }

private:
    float degrees_;
    bool relative_;
    float start_ = 0.f, turn_ = 0.f, end_ = 0.f;
};

class FadeTo : public IntervalAction {
public:
    FadeTo(float d, uint8_t to) : IntervalAction(d), to_(to) {}
    ActionPtr clone() const override { return std::make_unique<FadeTo>(duration_, to_); }
    void startWithTarget(Node* target) override {
        IntervalAction::startWithTarget(target);
        if (!target) return;
        from_ = target->getOpacity();
    }
    void update(float t) override {
        if (!target_) return;
        target_->setOpacity(t >= 1.f ? to_ : lerpByte(from_, to_, t));
    }

private:
    uint8_t to_;
    uint8_t from_ = 255;
};

class TintTo : public IntervalAction {
public:
    TintTo(float d, Color3B to) : IntervalAction(d), to_(to) {}
    ActionPtr clone() const override { return std::make_unique<TintTo>(duration_, to_); }
    void startWithTarget(Node* target) override {
        IntervalAction::startWithTarget(target);
        if (!target) return;
        from_ = target->getColor();
    }
    void update(float t) override {
        if (!target_) return;
        if (t >= 1.f) {
            target_->setColor(to_);
            return;
        }
        target_->setColor({lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t),
                           lerpByte(from_.b, to_.b, t)});
    }

private:
    Color3B to_;
    Color3B from_;
};

// Straight motion start -> end with `jumps` parabolic hops of `height` on top.
class Jump : public IntervalAction {
public:
    Jump(float d, Vec2 p, float height, int jumps, bool relative)
        : IntervalAction(d),
          param_(p),
          height_(height),
          jumps_(std::max(0, jumps)),
          relative_(relative) {}
    ActionPtr clone() const override {
        return std::make_unique<Jump>(duration_, param_, height_, jumps_, relative_);
    }
    void startWithTarget(Node* target) override {
        IntervalAction::startWithTarget(target);
        if (!target) return;
        start_ = target->getPosition();
        end_ = relative_ ? start_ + param_ : param_;
    }
    void update(float t) override {
        if (!target_) return;
        if (t >= 1.f) {
            target_->setPosition(end_);
            return;
        }
        // The fraction is how far the current hop has come. With 2 jumps and height 50, t = 0.25
        // gives hop 0.5 and lift 50, and t = 0.5 gives hop 0 and lift 0, the landing between the
        // hops. With no jumps hop stays 0 and the motion is a plain move.
        const float hop = std::fmod(t * float(jumps_), 1.f);
        // hop * (1 - hop) peaks at 0.25, half way through the hop; the factor 4 brings that up to
        // the full height.
        const float lift = height_ * 4.f * hop * (1.f - hop);
        target_->setPosition(start_ + (end_ - start_) * t + Vec2(0.f, lift));
    }

private:
    Vec2 param_;
    float height_;
    int jumps_;
    bool relative_;
    Vec2 start_, end_;
};

// A cubic curve from the node's position at the start to p3_, pulled towards p1_ and p2_. The c
// fields and end_ keep the given values for clones and restarts; the p fields belong to the
// present run.
class Bezier : public IntervalAction {
public:
    Bezier(float d, Vec2 c1, Vec2 c2, Vec2 end, bool relative)
        : IntervalAction(d), c1_(c1), c2_(c2), end_(end), relative_(relative) {}
    ActionPtr clone() const override {
        return std::make_unique<Bezier>(duration_, c1_, c2_, end_, relative_);
    }
    void startWithTarget(Node* target) override {
        IntervalAction::startWithTarget(target);
        if (!target) return;
        p0_ = target->getPosition();
        // In the relative form all three points are offsets from the start of the run, not from
        // one another.
        const Vec2 base = relative_ ? p0_ : Vec2();
        p1_ = base + c1_;
        p2_ = base + c2_;
        p3_ = base + end_;
    }
    void update(float t) override {
        if (!target_) return;
        if (t >= 1.f) {
            target_->setPosition(p3_);
            return;
        }
        const float u = 1.f - t;
        // The four weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
        target_->setPosition(p0_ * (u * u * u) + p1_ * (3.f * u * u * t) + p2_ * (3.f * u * t * t) +
                             p3_ * (t * t * t));
    }

private:
    Vec2 c1_, c2_, end_;
    bool relative_;
    Vec2 p0_, p1_, p2_, p3_;
};

// Each of the `times` slices shows the opposite of the starting visibility for
// its first half and the starting visibility for its second half.
class Blink : public IntervalAction {
public:
    Blink(float d, int times) : IntervalAction(d), times_(std::max(0, times)) {}
    ActionPtr clone() const override { return std::make_unique<Blink>(duration_, times_); }
    void startWithTarget(Node* target) override {
        IntervalAction::startWithTarget(target);
        if (!target) return;
        original_ = target->isVisible();
    }
    void update(float t) override {
        if (!target_) return;
        if (t >= 1.f || times_ == 0) {
            target_->setVisible(original_);
            return;
        }
        const float slice = 1.f / float(times_);
        // With 2 times a slice is 0.5: a visible node is hidden for t below 0.25, shown up to 0.5,
        // hidden up to 0.75 and then shown.
        const bool firstHalf = std::fmod(t, slice) < slice * 0.5f;
        target_->setVisible(firstHalf ? !original_ : original_);
    }
    // Stopped half way, the node must not stay hidden; unless the stop comes from
    // the node's own destructor (no owner left).
    void stop() override {
        // A blink that ran to its end has already restored the visibility; checking done_ keeps a
        // late stop from overwriting what was set since.
        if (target_ && !done_ && !target_->weak_from_this().expired())
            target_->setVisible(original_);
        // Comes last, because the base stop clears target_.
        IntervalAction::stop();
    }

private:
    int times_;
    bool original_ = true;
};

// The base class counts the time and hands on what is left of the last step; in a sequence this
// holds back the next action.
class Delay : public IntervalAction {
public:
    explicit Delay(float d) : IntervalAction(d) {}
    ActionPtr clone() const override { return std::make_unique<Delay>(duration_); }
    void update(float) override {}
};

}  // namespace

namespace act {

// With a duration of 0 the whole change happens in the first step: the base goes straight to
// update(1) without dividing by the duration.
ActionPtr moveTo(float d, Vec2 p) {
    return std::make_unique<Move>(d, p, false);
}
ActionPtr moveBy(float d, Vec2 delta) {
    return std::make_unique<Move>(d, delta, true);
}
ActionPtr scaleTo(float d, float s) {
    return std::make_unique<Scale>(d, s, s, false);
}
ActionPtr scaleTo(float d, float sx, float sy) {
    return std::make_unique<Scale>(d, sx, sy, false);
}
ActionPtr scaleBy(float d, float s) {
    return std::make_unique<Scale>(d, s, s, true);
}
ActionPtr rotateTo(float d, float degrees) {
    return std::make_unique<Rotate>(d, degrees, false);
}
ActionPtr rotateBy(float d, float degrees) {
    return std::make_unique<Rotate>(d, degrees, true);
}
ActionPtr fadeIn(float d) {
    return std::make_unique<FadeTo>(d, uint8_t(255));
}
ActionPtr fadeOut(float d) {
    return std::make_unique<FadeTo>(d, uint8_t(0));
}
ActionPtr fadeTo(float d, uint8_t opacity) {
    return std::make_unique<FadeTo>(d, opacity);
}
ActionPtr tintTo(float d, uint8_t r, uint8_t g, uint8_t b) {
    return std::make_unique<TintTo>(d, Color3B{r, g, b});
}
ActionPtr jumpTo(float d, Vec2 p, float height, int jumps) {
    return std::make_unique<Jump>(d, p, height, jumps, false);
}
ActionPtr jumpBy(float d, Vec2 delta, float height, int jumps) {
    return std::make_unique<Jump>(d, delta, height, jumps, true);
}
ActionPtr bezierTo(float d, Vec2 c1, Vec2 c2, Vec2 end) {
    return std::make_unique<Bezier>(d, c1, c2, end, false);
}
ActionPtr bezierBy(float d, Vec2 c1, Vec2 c2, Vec2 end) {
    return std::make_unique<Bezier>(d, c1, c2, end, true);
}
// A negative count is taken as 0, which holds the starting visibility for the whole duration.
ActionPtr blink(float d, int times) {
    return std::make_unique<Blink>(d, times);
}
ActionPtr delay(float d) {
    return std::make_unique<Delay>(d);
}

}  // namespace act

}  // namespace eng
