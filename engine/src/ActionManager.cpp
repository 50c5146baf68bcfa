/*
 * Keeps the running actions grouped by node and steps them once per frame. addAction() takes
 * ownership and starts the action at once, but its first step comes from update(), which walks the
 * nodes that are not paused and drops what has finished. Finished and cancelled actions alike
 * leave through dropEntry(), which stops and marks them, and compact() later erases the marked
 * entries. Nodes are held by plain pointer, so a node must be taken out with removeTarget() before
 * it is destroyed.
 */
#include <algorithm>
#include <unordered_map>

#include "TargetTable.h"
#include "engine/Action.h"
#include "engine/Node.h"

namespace eng {

// Removal while stepping only marks entries; the vectors are compacted after the
// step, so a callback may stop actions, remove (and so destroy) nodes or add
// actions without invalidating what update() is walking.
struct ActionEntry {
    // Null once a dropped action has been freed while its entry still waits to be erased, so check
    // removed before following it.
    ActionPtr action;
    bool removed = false;
    // Set on an action added during update(), which then waits for the next frame instead of being
    // charged for time before it existed.
    bool bornInUpdate = false;
};
struct ActionManagerTarget {
    Node* node = nullptr;
    bool paused = false;
    bool removed = false;
    // Entries are held by pointer so that their addresses, current among them, survive the vector
    // growing when a callback adds an action.
    std::vector<std::unique_ptr<ActionEntry>> entries;

    bool hasLiveActions() const {
        return std::any_of(entries.begin(), entries.end(),
                           [](const auto& e) { return !e->removed; });
    }
};

struct ActionManager::Impl : TargetTable<ActionManagerTarget> {
    using Entry = ActionEntry;
    using Target = ActionManagerTarget;

    Entry* current = nullptr;  // the action inside step(); it must outlive its own step

    void dropEntry(Entry& e) {
        if (e.removed) return;
        // Marked before stop() runs, so a nested removal of the same entry returns at once.
        e.removed = true;
        // Stopped at once, so a sequence whose callback stopped it ends right there;
        // the one inside step() is freed once its step returns.
        if (e.action) e.action->stop();
        if (&e == current) return;
        e.action.reset();
    }

    void compact() {
        if (!canCompact()) return;
        for (auto& t : targets) {
            auto& v = t->entries;
            v.erase(std::remove_if(v.begin(), v.end(), [](const auto& e) { return e->removed; }),
                    v.end());
        }
        dropDeadTargets([](const Target& t) { return t.entries.empty(); });
    }
};

ActionManager::ActionManager() : impl_(std::make_unique<Impl>()) {}

ActionManager::~ActionManager() = default;

Action* ActionManager::addAction(ActionPtr action, Node* target, bool paused) {
    if (!action || !target) return nullptr;
    Impl::Target& t = impl_->findOrAdd(target, paused);
    auto e = std::make_unique<Impl::Entry>();
    e->bornInUpdate = impl_->updating;
    Action* raw = action.get();
    e->action = std::move(action);
    t.entries.push_back(std::move(e));
    // Started only after it is filed, so it can already be found by tag. An instant action does
    // not run here but in its first step.
    raw->startWithTarget(target);
    return raw;
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Impl::Target* t = impl_->find(target);
    if (!t) return;
    {
        Impl::Busy busy(*impl_);
        // The size is read again on each pass, so entries added while stop() runs are dropped too.
        for (size_t i = 0; i < t->entries.size(); ++i) impl_->dropEntry(*t->entries[i]);
    }
    impl_->compact();
}

void ActionManager::removeTarget(Node* target) {
    Impl::Target* t = impl_->find(target);
    if (!t) return;
    {
        Impl::Busy busy(*impl_);
        for (size_t i = 0; i < t->entries.size(); ++i) impl_->dropEntry(*t->entries[i]);
        // update() may be walking this record, so it is only marked; the flag makes that loop
        // break off.
        t->removed = true;
        impl_->index.erase(target);
    }
    impl_->compact();
}

// Finds top-level actions only: one nested in a sequence or repeat has no entry of its own.
void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& t : impl_->targets) {
        if (t->removed) continue;
        for (auto& e : t->entries) {
            if (!e->removed && e->action.get() == action) {
                {
                    Impl::Busy busy(*impl_);
                    impl_->dropEntry(*e);
                }
                impl_->compact();
                // Leaves both loops at once, since compact() may have erased what they are
                // walking.
                return;
            }
        }
    }
}

// Removes just the first match in the order of adding; others with the same tag keep running.
void ActionManager::removeActionByTag(int tag, Node* target) {
    Impl::Target* t = impl_->find(target);
    if (!t) return;
    for (auto& e : t->entries) {
        if (!e->removed && e->action->getTag() == tag) {
            {
                Impl::Busy busy(*impl_);
                impl_->dropEntry(*e);
            }
            impl_->compact();
            return;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    Impl::Target* t = impl_->find(target);
    if (!t) return nullptr;
    for (auto& e : t->entries)
        if (!e->removed && e->action->getTag() == tag) return e->action.get();
    return nullptr;
}

int ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    Impl::Target* t = impl_->find(target);
    if (!t) return 0;
    return int(std::count_if(t->entries.begin(), t->entries.end(),
                             [](const auto& e) { return !e->removed; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (target) impl_->findOrAdd(target, true).paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Impl::Target* t = impl_->find(target)) t->paused = false;
}

bool ActionManager::isTargetPaused(Node* target) const {
    Impl::Target* t = impl_->find(target);
    return t && t->paused;
}

// Returns only the nodes paused by this call, so passing the list to resumeTargets() does not wake
// those that were paused before.
std::vector<Node*> ActionManager::pauseAllRunningActions() {
    std::vector<Node*> paused;
    for (auto& t : impl_->targets) {
        if (t->removed || t->paused || !t->hasLiveActions()) continue;
        t->paused = true;
        paused.push_back(t->node);
    }
    return paused;
}

void ActionManager::resumeTargets(const std::vector<Node*>& targets) {
    for (Node* n : targets) resumeTarget(n);
}

void ActionManager::update(float dt) {
    Impl& m = *impl_;
    m.updating = true;
    for (size_t i = 0; i < m.targets.size(); ++i) {
        Impl::Target* t = m.targets[i].get();
        if (t->removed || t->paused) continue;
        // A callback may drop the last owner of its own node; keep it alive until
        // its actions are done stepping this frame.
        std::shared_ptr<Node> keepAlive = t->node->weak_from_this().lock();
        for (size_t j = 0; j < t->entries.size(); ++j) {
            // Checked before each action, because the one just stepped may have paused or removed
            // the node.
            if (t->removed || t->paused) break;
            Impl::Entry* e = t->entries[j].get();
            if (e->removed || e->bornInUpdate) continue;
            m.current = e;
            e->action->step(dt);
            m.current = nullptr;
            if (e->removed) {
                e->action.reset();  // already stopped when it was removed
            } else if (e->action->isDone()) {
                // current is already null here, so the finished action is freed at once.
                m.dropEntry(*e);
            }
        }
    }
    // Cleared only after the whole walk, so an action added to a node further down the list waits
    // as well.
    for (auto& t : m.targets)
        for (auto& e : t->entries) e->bornInUpdate = false;
    m.updating = false;
    m.compact();
}

}  // namespace eng
