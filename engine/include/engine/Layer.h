#pragma once
// A layer takes touches and the back key, while enabled. One touch is used: the
// first finger down is followed until it lifts.

#include "engine/Node.h"

namespace eng {

struct Touch {
    int id = 0;
    Vec2 location;          // design space
    Vec2 previousLocation;  // design space; equals location on began
    Vec2 getLocation() const { return location; }
    Vec2 getPreviousLocation() const { return previousLocation; }
    Vec2 getDelta() const { return location - previousLocation; }
};

// Stands in front of the touch handlers of every layer of the running scene:
// a touch that begins, or a release that ends, where it claims the point goes
// to it alone (a dialogue drawn above everything the scene shows). Moves are
// never claimed, so a drag begun elsewhere keeps following the finger.
class TouchClaim {
public:
    virtual ~TouchClaim() = default;
    // True: the claim has taken the touch and no layer's handler sees it.
    virtual bool claimTouchBegan(const Touch& t) = 0;
    virtual bool claimTouchEnded(const Touch& t) = 0;
};

class Layer : public Node {
public:
    Layer();
    static std::shared_ptr<Layer> create();
    const char* kind() const override { return "Layer"; }

    // Scene layers build themselves here; false means the layer is unusable.
    virtual bool init() { return true; }

    void setTouchEnabled(bool e) { touchEnabled_ = e; }
    bool isTouchEnabled() const { return touchEnabled_; }
    void setKeypadEnabled(bool e) { keypadEnabled_ = e; }
    bool isKeypadEnabled() const { return keypadEnabled_; }

    virtual void onTouchBegan(const Touch& touch) { (void)touch; }
    virtual void onTouchMoved(const Touch& touch) { (void)touch; }
    virtual void onTouchEnded(const Touch& touch) { (void)touch; }
    // The Android back key.
    virtual void onKeyBack() {}

    // Asked by the director before any layer's handler, while this layer
    // runs with touches on. Not owned: whoever sets it clears it or lives as
    // long as the layer (a member of it).
    void setTouchClaim(TouchClaim* c) { touchClaim_ = c; }
    TouchClaim* touchClaim() const { return touchClaim_; }

private:
    TouchClaim* touchClaim_ = nullptr;
    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
};

// Receives every touch that reaches the running scene, whatever layer it falls
// on (scroll views). Not a Layer: it never swallows touches.
class TouchObserver {
public:
    virtual ~TouchObserver() = default;
    virtual void touchBegan(const Touch& t) = 0;
    virtual void touchMoved(const Touch& t) = 0;
    virtual void touchEnded(const Touch& t) = 0;
};

}  // namespace eng
