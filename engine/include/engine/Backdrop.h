#pragma once
// The picture behind a scene, continued beyond the 640 x 960 box on a screen
// of another shape. A full-screen backdrop is drawn with bleed, which the
// build keeps as four margin pictures, margins/<picture path without its
// ending>.<side>.jpg: `top` and `bottom` span the whole bleed's width above
// and below the box, `left` and `right` the box's height beside it. Their
// sizes in points say how far the bleed reaches; beyond it their edge texels
// are stretched to the screen's edge. A backdrop drawn without bleed has its
// own edges stretched instead. Whatever the scene lays over its whole box
// with translucent edges (a dimmer behind a dialogue, a fade's black) is laid
// over the margins too, its edge texels stretched.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Render.h"
#include "engine/Texture.h"

namespace eng {

class Node;

struct Backdrop {
    std::string picture;           // empty: the scene shows none
    std::shared_ptr<Texture> box;  // the picture itself
    // Its margins: all four, or none when it was drawn without bleed.
    std::shared_ptr<Texture> top, bottom, left, right;
    bool hasMargins() const { return top && bottom && left && right; }
};

// A picture over the whole box, continued over the margins.
struct Veil {
    std::shared_ptr<Texture> texture;  // nullptr: plain colour
    Color4B colour;                    // premultiplied, opacity included
    BlendFunc blend;
};

// What a scene shows under and over its box, as the surround continues it.
struct SurroundLook {
    std::string picture;  // the backdrop's; empty for none
    std::vector<Veil> veils;
};

// "margins/mainscene/bg.top.jpg" for ("mainscene/bg.jpg", "top").
std::string marginPath(const std::string& picture, const char* side);

// Finds a scene's backdrop and veils and loads them, remembering which
// pictures have margins.
class BackdropFinder {
public:
    // Over the scene's sprites in draw order (visible, opacity above 0): the
    // backdrop is the topmost whose picture has margins or is opaque over the
    // whole design box; its veils are the sprites after it over the whole box
    // whose pictures have no opaque texel on their edges.
    SurroundLook find(const Node& scene, Size design);
    // The picture and its margins from the texture cache (in the content
    // scale it has); nothing for an empty path.
    Backdrop load(const std::string& picture);

private:
    bool hasMargins(const std::string& picture);
    bool hasTranslucentEdges(const Texture& texture);
    std::unordered_map<std::string, bool> margins_;
    std::unordered_map<std::string, bool> translucentEdges_;
};

// A rectangle of the surround: window pixels (y down) and texture coordinates.
struct SurroundQuad {
    Texture* texture = nullptr;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// The rectangles that cover a window of windowWidth x windowHeight pixels
// outside `box` (the design picture's place in it, pixels from the top left)
// with the backdrop continued: its margins, or its box picture's edges. One
// without either gives the same rectangles untextured. None when the box
// fills the window.
std::vector<SurroundQuad> surroundQuads(const Backdrop& backdrop, const Rect& box, int windowWidth,
                                        int windowHeight, Size design);

}  // namespace eng
