#pragma once
// Writes a sprite-frame sheet: its texture (frames packed left to right, 1 pixel
// from the edges and 2 apart, rotated frames stored turned 90 degrees clockwise)
// and its description in format 2 or 3.

#include <string>

#include "resources/checker/ResourceManifest.h"

namespace res {

class SheetWriter {
public:
    // Writes `root/<sheet path>` and its texture beside it. False with `error`
    // set when the look is malformed or the packed texture size differs from
    // the manifest's size.
    static bool write(const ManifestEntry& sheet, const std::string& root, std::string* error);
    // Size of the texture the frames pack into.
    static void packedSize(const ManifestEntry& sheet, int& width, int& height);
};

}  // namespace res
