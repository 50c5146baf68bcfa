#pragma once
// Textured quads: from a picture file, from a sprite frame, or untextured (a
// marker whose size is set through its texture rectangle).

#include <map>
#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/Render.h"
#include "engine/Texture.h"

namespace eng {

// A named part of a sheet texture.
struct SpriteFrame {
    std::shared_ptr<Texture> texture;
    Rect rect;             // in the texture's points (top-left origin), unrotated size
    bool rotated = false;  // stored turned 90 degrees clockwise in the texture
    Vec2 offset;           // centre offset of the trimmed rect in the original
    Size originalSize;     // untrimmed size
    std::string name;
};

// Sheets loaded from description files (formats 2 and 3).
class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();
    // Loads every frame of the sheet; logs and returns false when it will not load.
    bool addSpriteFramesWithFile(const std::string& plistPath);
    // nullptr (and a log line) for an unknown name.
    std::shared_ptr<SpriteFrame> getSpriteFrameByName(const std::string& name) const;
    void removeAll() { frames_.clear(); }

private:
    std::map<std::string, std::shared_ptr<SpriteFrame>> frames_;
};

class Sprite : public Node {
public:
    Sprite();
    // A missing picture gives an empty sprite (logged); the game goes on.
    static std::shared_ptr<Sprite> create(const std::string& picture);
    static std::shared_ptr<Sprite> createWithSpriteFrameName(const std::string& frameName);
    static std::shared_ptr<Sprite> createWithFrame(std::shared_ptr<SpriteFrame> frame);
    static std::shared_ptr<Sprite> createWithTexture(std::shared_ptr<Texture> texture);
    // Untextured; give it a size with setTextureRect.
    static std::shared_ptr<Sprite> createEmpty();

    const char* kind() const override { return "Sprite"; }

    void setTexture(const std::string& picture);
    void setTexture(std::shared_ptr<Texture> texture);
    void setSpriteFrame(const std::string& frameName);
    void setSpriteFrame(std::shared_ptr<SpriteFrame> frame);
    // Rect in the texture's points (its texels at 1x); also sets the content size.
    void setTextureRect(const Rect& r);
    const std::shared_ptr<Texture>& getTexture() const { return texture_; }
    // What the sprite shows now, as a frame (made up from the texture rect when
    // it was not set from one); frame animations restore it at their end.
    std::shared_ptr<SpriteFrame> getSpriteFrame() const;
    // The picture path or frame name the sprite shows ("" when untextured).
    const std::string& getPicture() const { return picture_; }

    void setFlipX(bool f) { assignShown(flipX_, f); }
    void setFlipY(bool f) { assignShown(flipY_, f); }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    void setBlendFunc(BlendFunc b) { assignShown(blend_, b); }
    BlendFunc getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const Affine& world) override;
    // The four corners (in this sprite's own space, mapped through `world`) and
    // their texture coordinates, for renderers that batch many copies of one
    // sprite. Order: bottom-left, bottom-right, top-left, top-right of the quad
    // before flipping; draw with indices {0, 1, 2, 2, 1, 3}.
    void quadVertices(const Affine& world, Vertex out[4]) const;

private:
    void showTexture(std::shared_ptr<Texture> texture);
    // What draw() reads of the picture; a change to it counts for the next frame.
    struct Shown {
        Texture* texture;
        Rect rect;
        bool rotated;
        Vec2 offset;
    };
    Shown shown() const { return {texture_.get(), texRect_, rectRotated_, frameOffset_}; }
    void countChangeSince(const Shown& before);

    std::shared_ptr<Texture> texture_;
    std::shared_ptr<SpriteFrame> frame_;
    Rect texRect_;
    bool rectRotated_ = false;
    Vec2 frameOffset_;
    std::string picture_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendFunc blend_ = BlendFunc::NORMAL;
};

}  // namespace eng
