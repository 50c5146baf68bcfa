#pragma once
// The per-node records shared by the action manager and the scheduler.
//
// Removals made while the lists are walked only mark records: dropping an
// action or a callback can free a node it held the last reference to, and that
// node's destructor comes back into the table. So the lists are compacted only
// when nothing walks them (not updating, no removal in progress).

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

class Node;

// Target needs: Node* node; bool paused; bool removed.
template <class Target>
struct TargetTable {
    std::vector<std::unique_ptr<Target>> targets;  // in order of first use
    std::unordered_map<Node*, Target*> index;
    bool updating = false;
    int busy = 0;  // depth of removals walking the lists

    // Marks a removal in progress for its lifetime.
    struct Busy {
        TargetTable& table;
        explicit Busy(TargetTable& t) : table(t) { ++table.busy; }
        ~Busy() { --table.busy; }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
    };

    Target* find(Node* node) const {
        auto it = index.find(node);
        return it == index.end() ? nullptr : it->second;
    }

    Target& findOrAdd(Node* node, bool paused) {
        if (Target* t = find(node)) return *t;
        auto t = std::make_unique<Target>();
        t->node = node;
        t->paused = paused;
        Target* raw = t.get();
        targets.push_back(std::move(t));
        index[node] = raw;
        return *raw;
    }

    bool canCompact() const { return !updating && busy == 0; }

    // Drops removed records and empty ones (a record kept only for its pause
    // stays), then rebuilds the index. Call when canCompact().
    template <class IsEmpty>
    void dropDeadTargets(IsEmpty isEmpty) {
        targets.erase(std::remove_if(
                          targets.begin(), targets.end(),
                          [&](const auto& t) { return t->removed || (isEmpty(*t) && !t->paused); }),
                      targets.end());
        index.clear();
        for (auto& t : targets) index[t->node] = t.get();
    }
};

}  // namespace eng
