#pragma once
// Draws one placeholder picture from its manifest look: a friendly shape in the
// given colours with a small label, transparent around the shape.

#include <string>

#include "resources/checker/ResourceManifest.h"
#include "resources/generator/Raster.h"

namespace res {

struct PictureLook {
    std::string shape;
    Rgba fill;
    Rgba line;
    std::string label;
    float alpha = 1.f;  // whole-picture opacity (translucent overlays, the dimmer)
    std::string mood;   // heads: happy or sad
    std::string dir;    // which way a car or spoon points
    std::string extra;  // backdrops: "lanes 3" draws a road

    static PictureLook fromEntry(const ManifestEntry& entry);
    static PictureLook fromFrame(const SheetFrame& frame);
};

class PictureDrawer {
public:
    // False (with `error` set) for a shape this drawer does not know.
    static bool draw(Raster& raster, const PictureLook& look, std::string* error);
    static bool knowsShape(const std::string& shape);
};

}  // namespace res
