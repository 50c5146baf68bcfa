#pragma once
// Writes pictures: PNG through libpng (real alpha), JPEG through libjpeg (opaque).

#include <cstdint>
#include <string>
#include <vector>

#include "resources/generator/Raster.h"

namespace res {

class ImageWriter {
public:
    // By the file's ending: .png or .jpg. False with `error` set on failure.
    static bool write(const Raster& raster, const std::string& file, std::string* error);
    static bool writePng(const Raster& raster, const std::string& file, std::string* error);
    static bool writeJpeg(const Raster& raster, const std::string& file, std::string* error);
    // The PNG file in memory (embedded particle textures).
    static bool encodePng(const Raster& raster, std::vector<uint8_t>& out, std::string* error);
};

}  // namespace res
