// Sprite-frame sheets: every frame either loads (and makes a sprite) or is
// skipped with a log line; the sheet's texture is a small real picture.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFiles.h"
#include "Plist.h"
#include "engine/Sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::writeScratchFile("sheet.plist", data, size);
    auto& cache = eng::SpriteFrameCache::getInstance();
    cache.removeAll();
    cache.addSpriteFramesWithFile(path);
    // Frame names come from the input; make a sprite of each one found.
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto root = eng::plist::parse(text)) {
        if (const auto* frames = root->find("frames")) {
            for (const auto& entry : frames->dict()) {
                if (auto frame = cache.getSpriteFrameByName(entry.first)) {
                    auto sprite = eng::Sprite::createWithFrame(frame);
                    (void)sprite->boundingBox();
                }
            }
        }
    }
    cache.removeAll();
    return 0;
}
