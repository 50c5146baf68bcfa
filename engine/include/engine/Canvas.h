#pragma once
// A screen-sized RGBA picture (render texture) shown through its own sprite,
// placed at the screen centre. Drawing into it between begin and end draws a
// node with the node's own transform, as if the canvas were the screen.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Render.h"
#include "engine/Sprite.h"

namespace eng {

class Canvas : public Node {
public:
    // width x height pixels (the design size: 640 x 960), transparent. The
    // canvas node has that content size, anchor (0.5, 0.5) and starts at the
    // screen centre; its sprite fills it, so a canvas drawn into another canvas
    // lines up pixel for pixel.
    static std::shared_ptr<Canvas> create(int width, int height);
    ~Canvas() override;

    const char* kind() const override { return "Canvas"; }

    // begin does not clear. Needs the director's renderer.
    void begin();
    void end();
    // Draws the node (and its subtree) into the canvas; call between begin and end.
    void drawNode(Node& node);
    // Draws `stamp` once at each point (its position replaced by the point, its
    // rotation, scale, colour and blend function kept), as one batched draw.
    // Works inside or outside begin/end; the stamp's visibility is not asked.
    void drawStamps(Sprite& stamp, const std::vector<Vec2>& points);
    // A finger's stroke: `stamp` at every point one point apart from `from`
    // towards `to` (`to` itself left for the next stroke), as one batched draw.
    // Nothing when the two points coincide.
    void drawStroke(Sprite& stamp, Vec2 from, Vec2 to);
    void clear(Color4F colour = {0, 0, 0, 0});

    // The sprite showing the canvas; its blend function is settable.
    Sprite& getSprite() { return *sprite_; }

    // RGBA rows from the top, premultiplied (width * height * 4 bytes); false
    // without a renderer.
    bool readPixels(std::vector<uint8_t>& rgba);
    // Copies these pixels back into the canvas (snapshot restore).
    bool writePixels(const std::vector<uint8_t>& rgba);
    // Writes a PNG (straight alpha) to a file path; false (logged) on failure.
    bool saveToFile(const std::string& pngPath);

    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }

    // For renderers.
    std::shared_ptr<Texture> texture() const { return texture_; }

    // Shows the picture through the sprite.
    void draw(Renderer& renderer, const Affine& world) override;

private:
    Canvas(int width, int height);
    int width_;
    int height_;
    std::shared_ptr<Texture> texture_;
    std::shared_ptr<Sprite> sprite_;
    bool drawing_ = false;
};

}  // namespace eng
