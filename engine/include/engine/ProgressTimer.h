#pragma once
// A bar that shows part of a sprite: the part grows from the midpoint along the
// axes given by the bar change rate as the percentage goes from 0 to 100.

#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/Sprite.h"

namespace eng {

class ProgressTimer : public Node {
public:
    ProgressTimer();
    static std::shared_ptr<ProgressTimer> create(std::shared_ptr<Sprite> sprite);
    // A missing picture gives an empty bar (logged by the sprite).
    static std::shared_ptr<ProgressTimer> create(const std::string& picture);

    const char* kind() const override { return "ProgressTimer"; }

    // Clamped to 0..100.
    void setPercentage(float percent);
    float getPercentage() const { return percentage_; }

    // Where the bar starts, in units of the sprite's size: (0,0) bottom-left.
    // With change rate (0,1) and midpoint (0,0) the bar grows up from the bottom edge.
    void setMidpoint(Vec2 m);
    Vec2 getMidpoint() const { return midpoint_; }
    // How much each axis grows with the percentage (0 = always full, 1 = grows).
    void setBarChangeRate(Vec2 r);
    Vec2 getBarChangeRate() const { return changeRate_; }

    // The bar's own sprite, drawn through the bar whatever its visibility; it
    // is not a child, and must not be put in a tree as well (changes to a
    // hidden node in a tree do not count as changes to the picture).
    void setSprite(std::shared_ptr<Sprite> sprite);
    const std::shared_ptr<Sprite>& getSprite() const { return sprite_; }
    // The sprite's picture ("" without one), for dumps and lookups by picture.
    const std::string& getPicture() const;

    // The shown part in the sprite's own space (0,0 .. content size).
    Rect shownRect() const;

    // The shown part of the sprite, with this node's opacity and colour, in one draw.
    void draw(Renderer& renderer, const Affine& world) override;

private:
    std::shared_ptr<Sprite> sprite_;
    float percentage_ = 0.f;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 changeRate_{1.f, 1.f};
};

}  // namespace eng
