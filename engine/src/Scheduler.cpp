/*
 * Calls per-frame updates and keyed interval timers on nodes. update() makes two passes over the
 * live targets, per-frame updates first and timers second, then clears the born-in-update marks
 * and compacts. Callbacks may schedule, pause or remove anything, so removal sets flags and
 * compact() does the erasing, while the loops go by index and check the flags again as they run.
 */
#include <algorithm>
#include <unordered_map>

#include "TargetTable.h"
#include "engine/Action.h"
#include "engine/Node.h"

namespace eng {

// Same discipline as the action manager: removals during update() only mark,
// and registrations made during update() wait for the next frame.
struct SchedulerTimer {
    std::string key;
    std::function<void(float)> callback;
    // Zero means the timer fires on every update.
    float interval = 0.f;
    double elapsed = 0.0;  // a float sum of frame times drifts over long intervals
    bool removed = false;
    bool bornInUpdate = false;
    // True while the callback runs; its function object must not be replaced or cleared during
    // that time.
    bool inCall = false;
};
struct SchedulerTarget {
    Node* node = nullptr;
    bool paused = false;
    bool removed = false;
    bool hasUpdate = false;
    bool updateBornInUpdate = false;
    std::vector<std::unique_ptr<SchedulerTimer>> timers;

    // Skips removed timers, so a key can be scheduled afresh while its old entry still waits to be
    // erased.
    SchedulerTimer* timer(const std::string& key) const {
        for (auto& t : timers)
            if (!t->removed && t->key == key) return t.get();
        return nullptr;
    }
    bool isEmpty() const {
        return !hasUpdate && std::none_of(timers.begin(), timers.end(),
                                          [](const auto& t) { return !t->removed; });
    }
};

struct Scheduler::Impl : TargetTable<SchedulerTarget> {
    using Timer = SchedulerTimer;
    using Target = SchedulerTarget;

    static void dropTimer(Timer& t) {
        t.removed = true;
        // A callback that unschedules itself is still running: keep its function.
        if (!t.inCall) t.callback = nullptr;
    }

    // Erases flagged timers first, then targets with no update and no timer left. It does nothing
    // while canCompact() refuses, so callers can't count on the entry being gone afterwards.
    void compact() {
        if (!canCompact()) return;
        for (auto& t : targets) {
            auto& v = t->timers;
            v.erase(std::remove_if(v.begin(), v.end(), [](const auto& x) { return x->removed; }),
                    v.end());
        }
        dropDeadTargets([](const Target& t) { return t.isEmpty(); });
    }

    template <class F>
    void forEachLiveTarget(F&& f) {
        // The size is read again on each round because a callback may add targets. `t` points at
        // the target itself and not at its slot, so growth of the vector leaves it valid.
        for (size_t i = 0; i < targets.size(); ++i) {
            Target* t = targets[i].get();
            if (t->removed || t->paused) continue;
            // Holds the node for the length of the call, in case a callback drops the last other
            // reference to it.
            std::shared_ptr<Node> keepAlive = t->node->weak_from_this().lock();
            f(*t);
        }
    }
};

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) {}

Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(Node* target, bool paused) {
    if (!target) return;
    Impl::Target& t = impl_->findOrAdd(target, paused);
    // A second request changes nothing, so an update already running isn't marked as new and made
    // to miss a frame.
    if (t.hasUpdate) return;
    t.hasUpdate = true;
    t.updateBornInUpdate = impl_->updating;
}

void Scheduler::unscheduleUpdate(Node* target) {
    if (Impl::Target* t = impl_->find(target)) {
        t->hasUpdate = false;
        impl_->compact();
    }
}

// Reusing a live key changes that timer in place and keeps its elapsed time, so the next call may
// come sooner than a full interval. A null target or an empty callback is ignored, and a negative
// interval becomes 0.
void Scheduler::schedule(Node* target, const std::string& key, std::function<void(float)> cb,
                         float interval, bool paused) {
    if (!target || !cb) return;
    Impl::Target& t = impl_->findOrAdd(target, paused);
    interval = std::max(0.f, interval);
    if (Impl::Timer* existing = t.timer(key)) {
        existing->interval = interval;
        Impl::Busy busy(*impl_);
        // Assigning over a function that is still executing would destroy the captures it is
        // using.
        if (!existing->inCall) existing->callback = std::move(cb);
        return;
    }
    auto timer = std::make_unique<Impl::Timer>();
    timer->key = key;
    timer->callback = std::move(cb);
    timer->interval = interval;
    timer->bornInUpdate = impl_->updating;
    t.timers.push_back(std::move(timer));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    Impl::Target* t = impl_->find(target);
    if (!t) return;
    if (Impl::Timer* timer = t->timer(key)) {
        {
            // The block ends Busy's lifetime before compact() is called.
            Impl::Busy busy(*impl_);
            Impl::dropTimer(*timer);
        }
        impl_->compact();
    }
}

void Scheduler::unscheduleAll(Node* target) {
    Impl::Target* t = impl_->find(target);
    if (!t) return;
    t->hasUpdate = false;
    {
        Impl::Busy busy(*impl_);
        // Walks by index and rereads the size, since clearing a callback destroys its captures,
        // and their destructors can run other code.
        for (size_t i = 0; i < t->timers.size(); ++i) Impl::dropTimer(*t->timers[i]);
    }
    impl_->compact();
}

void Scheduler::removeTarget(Node* target) {
    Impl::Target* t = impl_->find(target);
    if (!t) return;
    t->hasUpdate = false;
    {
        Impl::Busy busy(*impl_);
        for (size_t i = 0; i < t->timers.size(); ++i) Impl::dropTimer(*t->timers[i]);
        t->removed = true;
        // The flagged target may stay in the list until a later compaction, so its lookup entry is
        // taken out at once.
        impl_->index.erase(target);
    }
    impl_->compact();
}

bool Scheduler::isScheduled(Node* target, const std::string& key) const {
    Impl::Target* t = impl_->find(target);
    return t && t->timer(key) != nullptr;
}

void Scheduler::pauseTarget(Node* target) {
    if (target) impl_->findOrAdd(target, true).paused = true;
}

void Scheduler::resumeTarget(Node* target) {
    if (Impl::Target* t = impl_->find(target)) t->paused = false;
}

bool Scheduler::isTargetPaused(Node* target) const {
    Impl::Target* t = impl_->find(target);
    return t && t->paused;
}

void Scheduler::update(float dt) {
    Impl& m = *impl_;
    m.updating = true;
    m.forEachLiveTarget([dt](Impl::Target& t) {
        if (t.hasUpdate && !t.updateBornInUpdate) t.node->update(dt);
    });
    m.forEachLiveTarget([dt](Impl::Target& t) {
        for (size_t j = 0; j < t.timers.size(); ++j) {
            // Tested before each timer, because the previous callback may have paused or removed
            // this very target.
            if (t.removed || t.paused) break;
            Impl::Timer& timer = *t.timers[j];
            if (timer.removed || timer.bornInUpdate) continue;
            timer.elapsed += dt;
            // Fixed steps add up with rounding; a hair short still counts as due.
            if (timer.interval > 0.f && timer.elapsed + 1e-4 < timer.interval) continue;
            const auto since = float(timer.elapsed);
            // The overshoot carries over to keep the average rate: with interval 0.5 and elapsed
            // 0.6 the callback receives 0.6 and 0.1 remains. At elapsed 1.3 the remaining 0.8
            // exceeds the interval and is reset to 0.
            timer.elapsed = timer.interval > 0.f ? timer.elapsed - timer.interval : 0.0;
            if (timer.elapsed > timer.interval)
                timer.elapsed = 0.0;  // no bursts after a long frame
            timer.inCall = true;
            timer.callback(since);
            timer.inCall = false;
            // Finishes what dropTimer() put off while the callback was running.
            if (timer.removed) timer.callback = nullptr;
        }
    });
    // Whatever was registered during either pass becomes eligible from the next update() on.
    for (auto& t : m.targets) {
        t->updateBornInUpdate = false;
        for (auto& timer : t->timers) timer->bornInUpdate = false;
    }
    m.updating = false;
    m.compact();
}

}  // namespace eng
