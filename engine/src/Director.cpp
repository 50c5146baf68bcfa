#include "engine/Director.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Observer.h"
#include "engine/Render.h"

namespace eng {

namespace {

// Non-null only while the director exists, so existing() can be asked during shutdown without
// creating one, as getInstance() could.
Director* g_alive = nullptr;

// What removing a node does to its actions and schedules, for a whole scene.
void stopTree(Node& node) {
    node.stopAllActions();
    node.unscheduleAllCallbacks();
    // Walks a copy, so changes to the node's own child list cannot upset the loop.
    const auto children = node.getChildren();
    for (const auto& c : children) stopTree(*c);
}

void leaveStage(const std::shared_ptr<Scene>& scene) {
    if (!scene) return;
    // A scene that is not running gets no onExit(), but its actions and schedules are still
    // removed.
    if (scene->isRunning()) scene->onExit();
    stopTree(*scene);
}

// Layers in draw order (parents before their non-negative children).
void collectLayers(Node& node, std::vector<std::shared_ptr<Layer>>& out) {
    // With children at z -1, 0 and 2 the order is the one at -1, this node, then those at 0 and 2.
    // Input code walks the list backwards, so the layer drawn last is asked first.
    const std::vector<Node*> order = node.sortedChildren();
    size_t i = 0;
    for (; i < order.size() && order[i]->getLocalZOrder() < 0; ++i) collectLayers(*order[i], out);
    if (auto layer = std::dynamic_pointer_cast<Layer>(node.sharedFromThis())) out.push_back(layer);
    for (; i < order.size(); ++i) collectLayers(*order[i], out);
}

const std::string& sceneName(const Scene& s) {
    // A transition goes by the name of the scene it leads to, when it has one.
    if (s.isTransition()) {
        const auto& in = static_cast<const Transition&>(s).inScene();
        if (in) return in->getName();
    }
    return s.getName();
}

}  // namespace

Director& Director::getInstance() {
    static Director director;
    return director;
}

Director* Director::existing() {
    return g_alive;
}

Director::Director()
    : actions_(std::make_unique<ActionManager>()), scheduler_(std::make_unique<Scheduler>()) {
    g_alive = this;
}

Director::~Director() {
    // The scenes go while g_alive is still set, so nodes destroyed with them can still reach the
    // director.
    running_.reset();
    pending_.reset();
    // Nodes released from here on (held by actions, statics) must not call back.
    g_alive = nullptr;
}

Vec2 Director::convertToGL(Vec2 viewPoint) const {
    // View points count y from the top, design points from the bottom. With a 200 by 400 frame and
    // a 100 by 200 design, (50, 100) becomes (25, 200 - 50) = (25, 150). A frame size not yet
    // known leaves the scale at 1 and avoids a division by zero.
    const float fx = frameSize_.width > 0 ? designSize_.width / frameSize_.width : 1.f;
    const float fy = frameSize_.height > 0 ? designSize_.height / frameSize_.height : 1.f;
    return {viewPoint.x * fx, designSize_.height - viewPoint.y * fy};
}

void Director::runWithScene(std::shared_ptr<Scene> scene) {
    if (!scene) return;
    // Only when nothing is running or waiting does the scene enter within this call; otherwise it
    // waits for the next swapScene() like any replacement.
    if (running_ || pending_) {
        replaceScene(std::move(scene));
        return;
    }
    pending_ = std::move(scene);
    if (EngineObserver* o = observer()) o->onScene(sceneName(*pending_));
    swapScene();
}

void Director::replaceScene(std::shared_ptr<Scene> scene) {
    if (!scene) return;
    // A second replacement before the swap takes the place of the first, which then never enters,
    // though the observer has heard of both.
    pending_ = std::move(scene);
    if (EngineObserver* o = observer()) o->onScene(sceneName(*pending_));
}

Scene* Director::getRunningScene() const {
    // The waiting scene already counts as the running one, so code that asks right after
    // replaceScene() gets the new scene. A transition is likewise looked through to the scene it
    // brings in.
    Scene* s = pending_ ? pending_.get() : running_.get();
    if (s && s->isTransition()) {
        const auto& in = static_cast<Transition*>(s)->inScene();
        if (in) return in.get();
    }
    return s;
}

bool Director::isInTransition() const {
    return running_ && running_->isTransition();
}

void Director::queueTouchBegan(int id, Vec2 viewPoint) {
    // Kept in view coordinates; dispatchTouch() converts the point when the event is delivered.
    input_.push_back({InputEvent::Type::Began, id, viewPoint});
}

void Director::queueTouchMoved(int id, Vec2 viewPoint) {
    input_.push_back({InputEvent::Type::Moved, id, viewPoint});
}

void Director::queueTouchEnded(int id, Vec2 viewPoint) {
    input_.push_back({InputEvent::Type::Ended, id, viewPoint});
}

void Director::queueBackKey(bool mayEndGame) {
    input_.push_back({InputEvent::Type::Back, 0, {}, mayEndGame});
}

void Director::addTouchObserver(TouchObserver* o) {
    // Adding an observer twice has no effect, so it hears each touch once and one removal is
    // enough.
    if (o && std::find(touchObservers_.begin(), touchObservers_.end(), o) == touchObservers_.end())
        touchObservers_.push_back(o);
}

void Director::removeTouchObserver(TouchObserver* o) {
    std::erase(touchObservers_, o);
}

bool Director::mainLoop(float dt) {
    drewLastFrame_ = false;
    // While animation is off, time stands still and queued input stays where it is.
    if (!animating_) return false;
    ++frames_;
    totalTime_ += dt;
    deliverInput();
    actions_->update(dt);
    scheduler_->update(dt);
    if (isInTransition() && static_cast<Transition&>(*running_).step(dt)) finishTransition();
    // Comes after input, actions and schedules, so a scene that one of them asked for can be drawn
    // in this same frame.
    swapScene();
    // In this mode the step only marks a frame as due, and drawPendingFrame() does the drawing.
    // Several steps before a draw leave a single mark, so they cost one drawing.
    if (!drawsEveryFrame_) {
        framePending_ = true;
        return false;
    }
    if (!renderer_ || !hasChangedSinceDrawn()) return false;
    drawFrame();
    drewLastFrame_ = true;
    return true;
}

bool Director::drawPendingFrame() {
    if (!framePending_) return false;
    framePending_ = false;
    // Unchanged: the screen target still holds the frame drawn last.
    if (!renderer_ || !hasChangedSinceDrawn()) return false;
    drawFrame();
    return true;
}

void Director::redrawFrame() {
    // Draws whether or not something changed, and clears the mark so that the same state is not
    // drawn again as a pending frame.
    framePending_ = false;
    drawFrame();
}

bool Director::hasChangedSinceDrawn() const {
    // With skipping turned off, every frame counts as changed. Otherwise the last picture holds
    // only if the same renderer drew it and the revision has not moved since.
    return !skipsUnchanged_ || renderer_.get() != drawnBy_ ||
           DrawRevision::current() != drawnRevision_;
}

void Director::deliverInput() {
    // Handlers may queue more input (tests do); that waits for the next frame.
    std::deque<InputEvent> events;
    events.swap(input_);
    coalesceMoves(events);
    for (const InputEvent& e : events) {
        if (e.type == InputEvent::Type::Back) {
            if (!running_ || isInTransition()) continue;
            std::vector<std::shared_ptr<Layer>> layers;
            collectLayers(*running_, layers);
            std::shared_ptr<Scene> scene = running_;
            const bool wasEnded = ended_;
            for (auto it = layers.rbegin(); it != layers.rend(); ++it)
                if ((*it)->isRunning() && (*it)->isKeypadEnabled()) (*it)->onKeyBack();
            if (ended_ && !wasEnded) {
                endedByBackKey_ = e.mayEndGame;
                ended_ = e.mayEndGame;
            }
            continue;
        }
        dispatchTouch(e);
    }
}

void Director::coalesceMoves(std::deque<InputEvent>& events) {
    // A display faster than the game sends several moves a step; the game's
    // rules count per move (a brisk stroke, a stamp), so they get one move a
    // step from the point delivered last, as on a 60 Hz phone. Walking back,
    // a move is dropped when a later move of the same touch follows it with
    // no began or ended of that touch, nor a back key, between.
    std::vector<int> laterMove;  // touch ids with a move after this point
    for (auto it = events.rbegin(); it != events.rend();) {
        const InputEvent& e = *it;
        const auto seen = std::find(laterMove.begin(), laterMove.end(), e.id);
        if (e.type == InputEvent::Type::Moved) {
            if (seen != laterMove.end()) {
                it = std::make_reverse_iterator(events.erase(std::next(it).base()));
                continue;
            }
            laterMove.push_back(e.id);
        } else if (e.type == InputEvent::Type::Back) {
            laterMove.clear();  // the back key keeps its place among the moves
        } else if (seen != laterMove.end()) {
            laterMove.erase(seen);
        }
        ++it;
    }
}

bool Director::claimTouch(const std::vector<std::shared_ptr<Layer>>& layers, InputEvent::Type type,
                          const Touch& touch) {
    // Moves cannot be claimed, so they reach the layers even when the touch began on a claim.
    if (type != InputEvent::Type::Began && type != InputEvent::Type::Ended) return false;
    // The first claim from the top that accepts the touch ends the search, and those below are not
    // asked.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        Layer& l = **it;
        TouchClaim* claim = l.touchClaim();
        if (!claim || !l.isRunning() || !l.isTouchEnabled()) continue;
        const bool taken = type == InputEvent::Type::Began ? claim->claimTouchBegan(touch)
                                                           : claim->claimTouchEnded(touch);
        if (taken) return true;
    }
    return false;
}

void Director::dispatchTouch(const InputEvent& e) {
    const Vec2 p = convertToGL(e.point);
    Touch touch;
    touch.id = e.id;
    touch.location = p;
    switch (e.type) {
        case InputEvent::Type::Began:
            // -1 means that no finger is being followed.
            if (activeTouch_ != -1) return;  // a second finger: ignored while the first is down
            activeTouch_ = e.id;
            // A touch that starts during a transition stays unseen until it lifts.
            touchBlocked_ = isInTransition() || !running_;
            touch.previousLocation = p;
            break;
        case InputEvent::Type::Moved:
        case InputEvent::Type::Ended:
            if (e.id != activeTouch_) return;
            touch.previousLocation = lastTouch_;
            // Freed before any handler runs and before the early return below, so the next finger
            // can start a touch even if this one was blocked.
            if (e.type == InputEvent::Type::Ended) activeTouch_ = -1;
            break;
        case InputEvent::Type::Back:
            return;
    }
    lastTouch_ = p;
    // A transition can also begin while a finger is down, so this is tested on each event and not
    // just when the touch begins.
    if (touchBlocked_ || !running_ || isInTransition()) return;

    std::vector<std::shared_ptr<Layer>> layers;
    collectLayers(*running_, layers);
    std::shared_ptr<Scene> scene = running_;
    // A touch the layers saw begin also ends with them, so nothing they carry
    // is left hanging from a finger that lifted over a claim.
    const bool offered = e.type != InputEvent::Type::Ended || touchBeganClaimed_;
    // If the touch began on a claim, its end is offered to the claims again. If it began on the
    // layers, its end skips the claims and goes to the layers, even when the finger now rests on
    // something that would take it.
    const bool claimed = offered && claimTouch(layers, e.type, touch);
    if (e.type == InputEvent::Type::Began) touchBeganClaimed_ = claimed;
    for (auto it = layers.rbegin(); it != layers.rend() && !claimed; ++it) {
        Layer& l = **it;
        // An earlier handler may have removed this layer or switched its touches off.
        if (!l.isRunning() || !l.isTouchEnabled()) continue;
        switch (e.type) {
            case InputEvent::Type::Began:
                l.onTouchBegan(touch);
                break;
            case InputEvent::Type::Moved:
                l.onTouchMoved(touch);
                break;
            case InputEvent::Type::Ended:
                l.onTouchEnded(touch);
                break;
            case InputEvent::Type::Back:
                break;
        }
    }
    // Observers hear of claimed touches too. The loop runs over a copy because a callback may add
    // or remove observers; one added now waits for the next event.
    const auto observers = touchObservers_;
    for (TouchObserver* o : observers) {
        // An observer removed by an earlier callback may be gone already, so its pointer is looked
        // up in the live list before it is used.
        if (std::find(touchObservers_.begin(), touchObservers_.end(), o) == touchObservers_.end())
            continue;
        switch (e.type) {
            case InputEvent::Type::Began:
                o->touchBegan(touch);
                break;
            case InputEvent::Type::Moved:
                o->touchMoved(touch);
                break;
            case InputEvent::Type::Ended:
                o->touchEnded(touch);
                break;
            case InputEvent::Type::Back:
                break;
        }
    }
}

void Director::finishTransition() {
    if (!isInTransition()) return;
    // Keeps the transition alive after running_ moves on, as t refers to it until the end of the
    // function.
    std::shared_ptr<Scene> transition = running_;
    auto& t = static_cast<Transition&>(*transition);
    // Set before the old scene leaves, so code run by its onExit() already finds the incoming
    // scene as the running one.
    running_ = t.inScene();
    DrawRevision::bump();
    std::shared_ptr<Scene> out = t.outScene();
    leaveStage(out);
    t.start(nullptr);
}

void Director::swapScene() {
    if (!pending_) return;
    // Emptied before any callback runs, so a replacement asked for in onExit() or onEnter() waits
    // for the next swap and is not lost.
    std::shared_ptr<Scene> next = std::move(pending_);
    pending_.reset();
    // A replacement during a transition ends that transition first.
    finishTransition();
    std::shared_ptr<Scene> old = running_;
    if (next->isTransition()) {
        auto& t = static_cast<Transition&>(*next);
        // A transition into the scene already on stage is dropped, as there is nothing to change
        // to.
        if (t.inScene() == old) return;
        // The old scene does not leave the stage here; that happens in finishTransition(), once
        // the transition is over.
        t.start(old);
        running_ = next;
        DrawRevision::bump();
        running_->onEnter();
        return;
    }
    if (next == old) return;
    // In a plain swap the old scene leaves completely before the new one enters. The local pointer
    // keeps the old one alive until then.
    running_ = next;
    DrawRevision::bump();
    leaveStage(old);
    running_->onEnter();
}

void Director::drawFrame() {
    if (!renderer_) return;
    // Taken before drawing: a change made while drawing shows in the next frame.
    drawnRevision_ = DrawRevision::current();
    drawnBy_ = renderer_.get();
    ++drawnFrames_;
    renderer_->beginFrame();
    renderer_->clearTarget({0.f, 0.f, 0.f, 1.f});
    // Without a running scene the frame is still completed and shows only the black background.
    if (running_) running_->visit(*renderer_, Affine::identity());
    renderer_->endFrame();
}

ActionManager& Director::getActionManager() {
    return *actions_;
}

Scheduler& Director::getScheduler() {
    return *scheduler_;
}

void Director::setRenderer(std::unique_ptr<Renderer> r) {
    renderer_ = std::move(r);
    // A new renderer (even at a freed one's address) holds no picture yet.
    drawnBy_ = nullptr;
    DrawRevision::bump();
}

void Director::reset() {
    if (isInTransition()) {
        auto& t = static_cast<Transition&>(*running_);
        leaveStage(t.outScene());
        leaveStage(t.inScene());
    }
    leaveStage(running_);
    running_.reset();
    pending_.reset();
    DrawRevision::bump();
    input_.clear();
    activeTouch_ = -1;
    touchBlocked_ = false;
    touchBeganClaimed_ = false;
    lastTouch_ = {};
    touchObservers_.clear();
    totalTime_ = 0.0;
    frames_ = 0;
    ended_ = false;
    endedByBackKey_ = false;
    animating_ = true;
    // Fresh managers: nothing from an earlier run can step into the next one.
    actions_ = std::make_unique<ActionManager>();
    scheduler_ = std::make_unique<Scheduler>();
}

}  // namespace eng
