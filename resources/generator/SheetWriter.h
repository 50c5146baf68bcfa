#pragma once
// Writes a sprite-frame sheet's description in format 2 or 3. Its texture is drawn
// with the art, frames packed left to right, 1 pixel from the edges and 2 apart,
// rotated frames stored turned 90 degrees clockwise.

#include <string>

#include "resources/checker/ResourceManifest.h"

namespace res {

class SheetWriter {
public:
    // Writes `root/<sheet path>`. False with `error` set when the look is
    // malformed or the packed texture size differs from the manifest's size.
    static bool write(const ManifestEntry& sheet, const std::string& root, std::string* error);
    // Size of the texture the frames pack into.
    static void packedSize(const ManifestEntry& sheet, int& width, int& height);
};

}  // namespace res
