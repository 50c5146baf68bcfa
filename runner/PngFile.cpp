/*
 * Saves premultiplied RGBA frames as PNG files through libpng's simplified interface, and reads a
 * PNG's size from its first bytes without decoding it. The copying writer hands a duplicate to the
 * in-place one, which divides the colours by alpha in the buffer it is given.
 */
#include "PngFile.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace runner {

bool PngFile::writePremultiplied(const std::string& path, const std::vector<uint8_t>& rgba,
                                 int width, int height, std::string& error) {
    std::vector<uint8_t> straight(rgba);
    return writePremultipliedInPlace(path, straight, width, height, error);
}

bool PngFile::writePremultipliedInPlace(const std::string& path, std::vector<uint8_t>& straight,
                                        int width, int height, std::string& error) {
    // The product is taken in size_t, so large dimensions do not overflow int.
    if (width <= 0 || height <= 0 || straight.size() != size_t(width) * size_t(height) * 4) {
        error = "no frame to save";
        return false;
    }
    for (size_t i = 0; i < straight.size(); i += 4) {
        const unsigned a = straight[i + 3];
        // Alpha 0 would divide by zero, and alpha 255 leaves the colours as they are. Otherwise
        // adding a / 2 rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128. A colour
        // above its alpha would pass 255, hence the min.
        if (a == 0 || a == 255) continue;
        for (size_t k = 0; k < 3; ++k)
            straight[i + k] = uint8_t(std::min(255u, (straight[i + k] * 255u + a / 2) / a));
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, straight.data(), 0, nullptr)) {
        error = "cannot write " + path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

bool PngFile::readSize(const std::string& path, int& width, int& height) {
    std::ifstream in(path, std::ios::binary);
    // Eight bytes of signature, four of chunk length, the four of "IHDR", then width at 16 and
    // height at 20, both big-endian. A shorter file fails the read.
    unsigned char head[24];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(head, signature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
        return false;
    auto be32 = [&](int at) {
        return int((unsigned(head[at]) << 24) | (unsigned(head[at + 1]) << 16) |
                   (unsigned(head[at + 2]) << 8) | unsigned(head[at + 3]));
    };
    width = be32(16);
    height = be32(20);
    return true;
}

}  // namespace runner
