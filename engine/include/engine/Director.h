#pragma once
// Runs the frame loop and owns the running scene, the action manager, the
// scheduler and the renderer. One per process.
//
// Frame order (mainLoop):
//   1. queued input (touches, back key) goes to the running scene's layers;
//   2. actions step by dt, then per-frame updates, then interval callbacks;
//   3. a requested scene replacement is carried out;
//   4. the frame is drawn, unless nothing that shows has changed since the
//      frame drawn last (DrawRevision): a still screen costs no drawing.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

namespace eng {

class ActionManager;
class Scheduler;
class Renderer;

class Director {
public:
    static Director& getInstance();
    // The director if it exists and has not been destroyed yet (nodes that die
    // during static destruction use this), else nullptr.
    static Director* existing();

    // 640 x 960 by default.
    Size getWinSize() const { return designSize_; }
    void setDesignResolution(Size s) { DrawRevision::assign(designSize_, s); }
    // The window or surface, in pixels (exact fit: separate x and y factors).
    void setFrameSize(Size pixels) { DrawRevision::assign(frameSize_, pixels); }
    Size getFrameSize() const { return frameSize_; }
    // Window pixels (y down) to design space (y up).
    Vec2 convertToGL(Vec2 viewPoint) const;

    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }

    void runWithScene(std::shared_ptr<Scene> scene);
    // The swap happens at step 3 of the current (or next) frame.
    void replaceScene(std::shared_ptr<Scene> scene);
    // The scene most recently made to run (a transition's incoming scene).
    Scene* getRunningScene() const;
    bool isInTransition() const;
    // What each frame draws: the running scene, or the transition between two.
    Scene* getDrawnScene() const { return running_.get(); }

    // While stopped (the app is in the background) mainLoop does nothing at
    // all: no input, no steps, no drawing, no game time. Queued input waits.
    void stopAnimation() { animating_ = false; }
    // The first frame after a start is drawn (the host may have lost its picture).
    void startAnimation() {
        if (!animating_) DrawRevision::bump();
        animating_ = true;
    }
    bool isAnimating() const { return animating_; }
    // Asks the program to end after this frame.
    void end() { ended_ = true; }
    bool hasEnded() const { return ended_; }
    // Whether the end came from a back key's handler (the title's back key).
    bool endedByBackKey() const { return endedByBackKey_; }

    // Input, queued and delivered at step 1. Points are in window pixels.
    // Touches go to every touch-enabled layer of the running scene (topmost
    // first, hidden layers too), then to the touch observers; a began that a
    // layer's TouchClaim takes reaches no layer's handler (the observers still
    // see it), nor does an ended it takes, unless the layers saw that touch
    // begin: a drag begun elsewhere always gets its release. The back key goes to every keypad-enabled
    // layer. While a transition runs neither reaches anyone, and a touch that
    // began then stays unseen until it lifts. Moves queued together reach the
    // layers as one, at the newest point, from the point delivered last: the
    // game sees at most one move a touch per frame, whatever the display's rate.
    void queueTouchBegan(int id, Vec2 viewPoint);
    void queueTouchMoved(int id, Vec2 viewPoint);
    void queueTouchEnded(int id, Vec2 viewPoint);
    // A back key that may not end the game (a page's Escape: the page has no
    // app to close) has a handler's end() during it refused.
    void queueBackKey(bool mayEndGame = true);
    void addTouchObserver(TouchObserver* o);
    void removeTouchObserver(TouchObserver* o);

    // One frame of dt seconds. True when it drew a frame: a window host
    // presents then, and only then (the last picture stays on the screen
    // target otherwise). With no renderer nothing is drawn.
    bool mainLoop(float dt);
    // Whether the last mainLoop drew its frame.
    bool didDrawLastFrame() const { return drewLastFrame_; }
    // Headless runs draw a frame only when someone looks at it: with this off,
    // mainLoop leaves step 4 to drawPendingFrame() and returns false. On by default.
    void setDrawsEveryFrame(bool on) { drawsEveryFrame_ = on; }
    // Draws the current state if mainLoop has stepped past the last drawn frame
    // and something shown has changed since (or the renderer is new). True when
    // it drew; false leaves the frame drawn last on the screen target, which is
    // the current picture when it was only that nothing changed.
    bool drawPendingFrame();
    // Off: every frame is drawn, changed or not (tests compare the two; the
    // frame-time benchmarks draw the same moment again). On by default.
    void setSkipsUnchangedFrames(bool on) { skipsUnchanged_ = on; }
    bool skipsUnchangedFrames() const { return skipsUnchanged_; }
    // Draws the current state now, changed or not.
    void redrawFrame();
    // Frames drawn so far (mainLoop, drawPendingFrame and redrawFrame).
    unsigned getDrawnFrameCount() const { return drawnFrames_; }
    // Game time: the sum of dt over all frames.
    double getTotalTime() const { return totalTime_; }
    unsigned getFrameCount() const { return frames_; }

    ActionManager& getActionManager();
    Scheduler& getScheduler();
    void setRenderer(std::unique_ptr<Renderer> r);
    Renderer* getRenderer() const { return renderer_.get(); }

    // Drops every scene and pending input (tests, and between runner scripts).
    void reset();

    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

private:
    Director();
    struct InputEvent {
        enum class Type { Began, Moved, Ended, Back } type;
        int id;
        Vec2 point;
        bool mayEndGame = true;  // a back key's
    };
    void deliverInput();
    // Leaves one move per touch between its began and ended events.
    static void coalesceMoves(std::deque<InputEvent>& events);
    void dispatchTouch(const InputEvent& e);
    // Offers a began or an ended to the layers' claims, topmost first; true
    // when one took it.
    static bool claimTouch(const std::vector<std::shared_ptr<Layer>>& layers, InputEvent::Type type,
                           const Touch& touch);
    void swapScene();
    void finishTransition();
    void drawFrame();
    bool hasChangedSinceDrawn() const;

    Size designSize_{640.f, 960.f};
    Size frameSize_{640.f, 960.f};
    double animationInterval_ = 1.0 / 60.0;
    bool displayStats_ = false;
    bool animating_ = true;
    bool ended_ = false;
    bool endedByBackKey_ = false;
    bool drawsEveryFrame_ = true;
    bool framePending_ = false;
    bool skipsUnchanged_ = true;
    bool drewLastFrame_ = false;
    // The revision and renderer the screen target was drawn with last (0: none).
    uint64_t drawnRevision_ = 0;
    const Renderer* drawnBy_ = nullptr;
    unsigned drawnFrames_ = 0;
    double totalTime_ = 0.0;
    unsigned frames_ = 0;

    std::shared_ptr<Scene> running_;
    std::shared_ptr<Scene> pending_;
    std::deque<InputEvent> input_;
    int activeTouch_ = -1;
    bool touchBlocked_ = false;       // the active touch began where no scene could take it
    bool touchBeganClaimed_ = false;  // a claim took the active touch's began
    Vec2 lastTouch_;
    std::vector<TouchObserver*> touchObservers_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace eng
