/*
 * Turns a picture file, a sheet frame or a plain texture into a tinted quad for the renderer. The
 * setters write one shared state: texture, rectangle, rotation, trim offset and content size,
 * which draw reads through quadVertices. A setter that changes this state takes a snapshot with
 * shown() before its first write and passes it to countChangeSince after its last, so the draw
 * revision moves on only when the picture differs.
 */
#include "engine/Sprite.h"

#include <cmath>

#include "engine/Log.h"

namespace eng {

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

std::shared_ptr<Sprite> Sprite::create(const std::string& picture) {
    auto s = std::make_shared<Sprite>();
    s->setTexture(picture);
    return s;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& frameName) {
    auto s = std::make_shared<Sprite>();
    s->setSpriteFrame(frameName);
    return s;
}

std::shared_ptr<Sprite> Sprite::createWithFrame(std::shared_ptr<SpriteFrame> frame) {
    auto s = std::make_shared<Sprite>();
    s->setSpriteFrame(std::move(frame));
    return s;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(std::shared_ptr<Texture> texture) {
    auto s = std::make_shared<Sprite>();
    s->setTexture(std::move(texture));
    return s;
}

std::shared_ptr<Sprite> Sprite::createEmpty() {
    return std::make_shared<Sprite>();
}

// Compares the snapshot with the present state, so setting the same frame twice leaves the
// revision alone. A snapshot taken after the first write would hide the change.
void Sprite::countChangeSince(const Shown& before) {
    const Shown now = shown();
    if ((before.texture != now.texture || before.rotated != now.rotated ||
         !DrawRevision::same(before.rect, now.rect) ||
         !DrawRevision::same(before.offset, now.offset)) &&
        showsChanges())
        DrawRevision::bump();
}

void Sprite::showTexture(std::shared_ptr<Texture> texture) {
    const Shown before = shown();
    texture_ = std::move(texture);
    frame_.reset();
    rectRotated_ = false;
    frameOffset_ = {};
    // Without a texture the rectangle and the content size drop to zero, and draw returns early.
    texRect_ = texture_ ? Rect{{0, 0}, texture_->size()} : Rect{};
    setContentSize(texRect_.size);
    countChangeSince(before);
}

void Sprite::setTexture(const std::string& picture) {
    // The cache logs a missing file once; the sprite stays, empty, under its name.
    showTexture(TextureCache::getInstance().addImage(picture));
    picture_ = picture;
}

void Sprite::setTexture(std::shared_ptr<Texture> texture) {
    // The path has to be read before the next line moves the pointer away.
    picture_ = texture ? texture->path() : std::string();
    showTexture(std::move(texture));
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(frameName));
    // The overload called above takes the name from the frame, or clears it for a null one.
    // Writing it again keeps the requested name on the sprite even when the frame is unknown.
    picture_ = frameName;
}

void Sprite::setSpriteFrame(std::shared_ptr<SpriteFrame> frame) {
    if (!frame) {
        showTexture(nullptr);
        picture_.clear();
        return;
    }
    const Shown before = shown();
    texture_ = frame->texture;
    texRect_ = frame->rect;
    rectRotated_ = frame->rotated;
    frameOffset_ = frame->offset;
    picture_ = frame->name;
    // Layout uses the untrimmed size, while texRect_ holds the trimmed one, so frames trimmed
    // differently keep the same box.
    setContentSize(frame->originalSize);
    // Moved last, because the lines above still read through the pointer.
    frame_ = std::move(frame);
    countChangeSince(before);
}

void Sprite::setTextureRect(const Rect& r) {
    const Shown before = shown();
    frame_.reset();
    texRect_ = r;
    rectRotated_ = false;
    frameOffset_ = {};
    setContentSize(r.size);
    countChangeSince(before);
}

// Rotation and offset need no copying into the built frame: the setters that drop frame_ clear
// both as well.
std::shared_ptr<SpriteFrame> Sprite::getSpriteFrame() const {
    if (frame_) return frame_;
    auto f = std::make_shared<SpriteFrame>();
    f->texture = texture_;
    f->rect = texRect_;
    f->originalSize = getContentSize();
    f->name = picture_;
    return f;
}

void Sprite::quadVertices(const Affine& world, Vertex out[4]) const {
    const Size content = getContentSize();
    const Size trimmed = texRect_.size;
    // A trimmed frame sits inside its original box, shifted by its offset (y up).
    const float ox = (content.width - trimmed.width) * 0.5f + frameOffset_.x;
    // With content 100 x 80, a trimmed part of 60 x 40 and offset (5, -10), the quad starts at x
    // 20 + 5 = 25 and y 20 - 10 = 10.
    const float oy = (content.height - trimmed.height) * 0.5f + frameOffset_.y;
    // Texture rectangles are in points, as the texture's size.
    const float tw = texture_ ? texture_->size().width : 1.f;
    const float th = texture_ ? texture_->size().height : 1.f;

    const uint8_t a = getOpacity();
    const Color3B c = getColor();
    // Premultiplies the tint with rounding, as the texels are: 200 at opacity 128 gives (25600 +
    // 127) / 255 = 100.
    auto pm = [a](uint8_t v) { return uint8_t((unsigned(v) * a + 127) / 255); };
    const Color4B colour{pm(c.r), pm(c.g), pm(c.b), a};

    // u runs left to right, t top to bottom over the upright picture.
    const float corners[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        const float u = corners[i][0], t = corners[i][1];
        float x = ox + u * trimmed.width;
        float y = oy + (1.f - t) * trimmed.height;
        // Mirrors about the whole content box, not the trimmed part, so x 25..85 in a box 100 wide
        // becomes 75..15.
        if (isFlipX()) x = content.width - x;
        if (isFlipY()) y = content.height - y;
        float px, py;
        // The rectangle's size stays upright even for a turned frame: 30 x 50 stored at (10, 20)
        // takes 50 x 30 texels, and the picture's top left corner is read at (60, 20).
        if (rectRotated_) {
            // Stored turned clockwise: the picture's top row is the stored right column.
            px = texRect_.origin.x + (1.f - t) * trimmed.height;
            py = texRect_.origin.y + u * trimmed.width;
        } else {
            px = texRect_.origin.x + u * trimmed.width;
            py = texRect_.origin.y + t * trimmed.height;
        }
        out[i] = {world.apply({x, y}), colour, {px / tw, py / th}};
    }
}

void Sprite::draw(Renderer& renderer, const Affine& world) {
    if (!texture_ || texRect_.size.width <= 0.f || texRect_.size.height <= 0.f) return;
    Vertex v[4];
    quadVertices(world, v);
    // Corners run bottom left, bottom right, top left, top right; the two triangles share the edge
    // from 1 to 2.
    static const int kIndices[6] = {0, 1, 2, 2, 1, 3};
    renderer.drawTriangles(texture_.get(), v, 4, kIndices, 6, blend_);
}

}  // namespace eng
