/*
 * Reads sprite sheets into named frames that sprites look up later. A sheet passes through path
 * lookup, plist parsing and a format check that picks the key names; then its texture is requested
 * once and shared by the frames built from it. A malformed frame is skipped without giving up the
 * sheet. Sheets have to be added before their names are asked for, since a lookup loads nothing.
 */
#include <filesystem>

#include "Plist.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

namespace eng {

namespace {

// Key names of the two sheet formats we read.
struct FrameKeys {
    const char* rect;
    const char* offset;
    const char* rotated;
    const char* sourceSize;
};
constexpr FrameKeys kFormat2{"frame", "offset", "rotated", "sourceSize"};
constexpr FrameKeys kFormat3{"textureRect", "spriteOffset", "textureRotated", "spriteSourceSize"};

// The sheet's texture as a resource path: beside the sheet unless the file name
// is found from the resource root.
std::string sheetTexturePath(const std::string& plistPath, const std::string& textureFileName) {
    namespace fs = std::filesystem;
    const fs::path sheet(plistPath);
    // Without a name in the metadata the texture is the sheet's own name with another ending:
    // ui/menu.plist gives ui/menu.png.
    if (textureFileName.empty()) return fs::path(sheet).replace_extension(".png").string();
    const std::string beside = (sheet.parent_path() / textureFileName).string();
    if (FileUtils::getInstance().hasFile(beside)) return beside;
    if (FileUtils::getInstance().hasFile(textureFileName)) return textureFileName;
    // Neither place has the file; the path beside the sheet is returned anyway, so the texture
    // cache reports that one as missing.
    return beside;
}

// Only a bad rectangle or a negative size rejects the frame. The other keys are optional and fall
// back to no offset, no rotation and the rectangle's own size.
bool readFrame(const PlistValue& d, const FrameKeys& keys, SpriteFrame& f) {
    float x, y, w, h;
    if (!plist::parseRect(d.string(keys.rect), x, y, w, h) || w < 0 || h < 0) return false;
    f.rect = {x, y, w, h};
    float ox = 0, oy = 0;
    plist::parsePair(d.string(keys.offset), ox, oy);
    f.offset = {ox, oy};
    f.rotated = d.boolean(keys.rotated, false);
    float sw = w, sh = h;
    // The size is set again after a failed parse, so nothing half read can remain in it.
    if (!plist::parsePair(d.string(keys.sourceSize), sw, sh)) sw = w, sh = h;
    f.originalSize = {sw, sh};
    return true;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    const std::string full = FileUtils::getInstance().fullPathFor(plistPath);
    if (full.empty()) {
        logOnce("missing sprite sheet %s", plistPath.c_str());
        return false;
    }
    const std::optional<PlistValue> root = plist::load(full);
    if (!root || !root->isDict()) return false;
    const PlistValue* frames = root->find("frames");
    if (!frames || !frames->isDict()) {
        logOnce("sprite sheet %s has no frames", plistPath.c_str());
        return false;
    }
    const PlistValue* meta = root->find("metadata");
    // A sheet without metadata, or without a format number, is read as format 2.
    const int format = meta ? int(meta->number("format", 2)) : 2;
    if (format != 2 && format != 3) {
        logOnce("sprite sheet %s: format %d is not supported (2 or 3)", plistPath.c_str(), format);
        return false;
    }
    const FrameKeys& keys = format == 3 ? kFormat3 : kFormat2;
    // Built from the path as given rather than the resolved one, so the texture is cached under a
    // resource path.
    const std::string texPath =
        sheetTexturePath(plistPath, meta ? meta->string("textureFileName") : std::string());
    // Frames are kept even without their texture: sprites still get their sizes.
    std::shared_ptr<Texture> texture = TextureCache::getInstance().addImage(texPath);

    for (const auto& [name, value] : frames->dict()) {
        auto f = std::make_shared<SpriteFrame>();
        if (!value.isDict() || !readFrame(value, keys, *f)) {
            logOnce("sprite sheet %s: frame %s is malformed", plistPath.c_str(), name.c_str());
            continue;
        }
        f->texture = texture;
        f->name = name;
        // A name already present is replaced, so the sheet added last wins; sprites holding the
        // old frame keep it through their own pointer.
        frames_[name] = f;
        if (const PlistValue* aliases = value.find("aliases")) {
            for (const PlistValue& alias : aliases->array()) {
                const std::string a = alias.asString();
                if (a.empty()) continue;
                // An alias gets its own record because the name is part of the frame; the texture
                // is still shared.
                auto copy = std::make_shared<SpriteFrame>(*f);
                copy->name = a;
                frames_[a] = copy;
            }
        }
    }
    // False can also mean that the frames were stored but their texture could not be loaded.
    return texture != nullptr;
}

// An unknown name yields null, which Sprite::setSpriteFrame turns into an empty sprite.
std::shared_ptr<SpriteFrame> SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    if (it != frames_.end()) return it->second;
    logOnce("unknown sprite frame %s", name.c_str());
    return nullptr;
}

}  // namespace eng
