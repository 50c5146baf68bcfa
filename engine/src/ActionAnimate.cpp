// Actions for particular kinds of node: frame animation on a sprite, and the
// percentage of a progress timer. On any other node they log once and let
// their time pass without changing anything.
#include <algorithm>
#include <optional>

#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"

namespace eng {

namespace {

class Progress : public IntervalAction {
public:
    // Without `from`, starts at the timer's percentage when the action starts.
    Progress(float d, std::optional<float> from, float to)
        : IntervalAction(d), from_(from), to_(to) {}
    ActionPtr clone() const override { return std::make_unique<Progress>(duration_, from_, to_); }
    void startWithTarget(Node* target) override {
        IntervalAction::startWithTarget(target);
        timer_ = dynamic_cast<ProgressTimer*>(target);
        if (!timer_) {
            if (target) log("progress action: the target is not a progress timer");
            return;
        }
        start_ = from_.value_or(timer_->getPercentage());
    }
    void update(float t) override {
        if (!target_ || !timer_) return;
        timer_->setPercentage(t >= 1.f ? to_ : start_ + (to_ - start_) * t);
    }

private:
    std::optional<float> from_;
    float to_;
    float start_ = 0.f;
    ProgressTimer* timer_ = nullptr;
};

class Animate : public IntervalAction {
public:
    Animate(std::vector<std::shared_ptr<SpriteFrame>> frames, float delayPerFrame, bool restore)
        : IntervalAction(delayPerFrame * float(frames.size())),
          frames_(std::move(frames)),
          delayPerFrame_(delayPerFrame),
          restore_(restore) {}
    ActionPtr clone() const override {
        return std::make_unique<Animate>(frames_, delayPerFrame_, restore_);
    }
    void startWithTarget(Node* target) override {
        IntervalAction::startWithTarget(target);
        shown_ = kNone;
        sprite_ = dynamic_cast<Sprite*>(target);
        if (!sprite_) {
            if (target) log("animate: the target is not a sprite");
            return;
        }
        original_ = sprite_->getSpriteFrame();
    }
    void update(float t) override {
        if (!target_ || !sprite_ || frames_.empty()) return;
        if (t >= 1.f) {
            if (restore_) {
                putOriginalBack();
            } else {
                showFrame(frames_.size() - 1);
            }
            return;
        }
        showFrame(std::min(size_t(t * float(frames_.size())), frames_.size() - 1));
    }
    // Stopped half way, a restoring animation still puts the first picture back;
    // not when the stop comes from the sprite's own destructor (no owner left).
    void stop() override {
        if (target_ && sprite_ && !done_ && restore_ && !target_->weak_from_this().expired())
            putOriginalBack();
        IntervalAction::stop();
    }

private:
    static constexpr size_t kNone = size_t(-1);

    void showFrame(size_t i) {
        if (i == shown_) return;
        shown_ = i;
        // A frame missing from the cache was logged when it was looked up.
        if (frames_[i]) sprite_->setSpriteFrame(frames_[i]);
    }
    void putOriginalBack() {
        if (original_) sprite_->setSpriteFrame(original_);
        shown_ = kNone;
    }

    std::vector<std::shared_ptr<SpriteFrame>> frames_;
    float delayPerFrame_;
    bool restore_;
    Sprite* sprite_ = nullptr;
    std::shared_ptr<SpriteFrame> original_;
    size_t shown_ = kNone;
};

}  // namespace

namespace act {

ActionPtr animate(std::vector<std::shared_ptr<SpriteFrame>> frames, float delayPerFrame,
                  bool restoreOriginalFrame) {
    return std::make_unique<Animate>(std::move(frames), delayPerFrame, restoreOriginalFrame);
}

ActionPtr progressTo(float d, float to) {
    return std::make_unique<Progress>(d, std::nullopt, to);
}

ActionPtr progressFromTo(float d, float from, float to) {
    return std::make_unique<Progress>(d, from, to);
}

}  // namespace act

}  // namespace eng
