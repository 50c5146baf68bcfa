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

private:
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
