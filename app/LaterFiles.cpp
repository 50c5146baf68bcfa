#include "app/LaterFiles.h"

namespace {
constexpr const char* kWaitKey = "LaterFiles.wait";
}

LaterFiles& LaterFiles::getInstance() {
    static LaterFiles files;
    return files;
}

void LaterFiles::expect() {
    allHere_ = false;
}

void LaterFiles::arrived() {
    allHere_ = true;
    setWaiting(false);
}

void LaterFiles::whenAllHere(const std::shared_ptr<eng::Node>& owner, std::function<void()> then) {
    if (allHere_ || !owner) {
        then();
        return;
    }
    // A schedule of the owner's: it runs inside a game step, stops with the
    // owner (a title left meanwhile never changes the scene) and dies with it.
    eng::Node* node = owner.get();
    node->schedule(kWaitKey, [this, node, then = std::move(then)](float) {
        if (!allHere_) return;
        // Kept: unscheduling destroys this callback.
        auto run = then;
        node->unschedule(kWaitKey);
        run();
    });
    setWaiting(true);
}

void LaterFiles::reset() {
    allHere_ = true;
    waiting_ = false;
    listener_ = nullptr;
}

void LaterFiles::setWaiting(bool waiting) {
    if (waiting == waiting_) return;
    waiting_ = waiting;
    if (listener_) listener_(waiting);
}
