// ovf_shot_compare SCREEN.xwd X Y W H REFERENCE.png
//
// For the real-window smoke test: takes the window's rectangle out of a screen
// dump in X window dump format (as Xvfb -fbdir keeps it), scales it to the
// design size and compares it with a reference frame from the headless runner.
// Exits 0 when the window shows the same screen (block averages close) and is
// not black; 1 otherwise; 2 when a file cannot be read.
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 960;
constexpr int kBlock = 32;  // compare 32 x 32 block averages: small motions do not count

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // rows from the top
};

uint32_t read32(const uint8_t* p, bool bigEndian) {
    return bigEndian
               ? (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]
               : (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

uint8_t channel(uint32_t pixel, uint32_t mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1u)) ++shift;
    const uint32_t max = mask >> shift;
    return uint8_t(((pixel & mask) >> shift) * 255u / max);
}

// The window's rectangle of a 24/32-bit TrueColor dump.
bool readXwd(const char* path, int x0, int y0, int w, int h, Image& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), {});
    if (data.size() < 100) return error = "too short for a window dump", false;
    // The header is written most significant byte first; accept either order.
    bool be = read32(&data[4], true) == 7;
    if (!be && read32(&data[4], false) != 7) return error = "not a version 7 window dump", false;
    auto field = [&](int i) { return read32(&data[size_t(i) * 4], be); };
    const uint32_t headerSize = field(0), width = field(4), height = field(5);
    const bool pixelsBigEndian = field(7) == 1;
    const uint32_t bitsPerPixel = field(11), bytesPerLine = field(12);
    const uint32_t redMask = field(14), greenMask = field(15), blueMask = field(16);
    const uint32_t colours = field(19);
    if (bitsPerPixel != 32) return error = "only 32-bit pixels are read", false;
    const size_t start = size_t(headerSize) + size_t(colours) * 12;
    if (data.size() < start + size_t(bytesPerLine) * height)
        return error = "the pixels are cut short", false;
    if (x0 < 0 || y0 < 0 || w <= 0 || h <= 0 || uint32_t(x0 + w) > width ||
        uint32_t(y0 + h) > height)
        return error = "the window is not inside the screen", false;
    out.width = w;
    out.height = h;
    out.rgb.resize(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &data[start + size_t(y0 + y) * bytesPerLine + size_t(x0 + x) * 4];
            const uint32_t pixel = read32(p, pixelsBigEndian);
            uint8_t* o = &out.rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
            o[0] = channel(pixel, redMask);
            o[1] = channel(pixel, greenMask);
            o[2] = channel(pixel, blueMask);
        }
    }
    return true;
}

bool readPng(const char* path, Image& out, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) return error = image.message, false;
    image.format = PNG_FORMAT_RGB;
    out.width = int(image.width);
    out.height = int(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr))
        return error = image.message, false;
    return true;
}

// Average colour of each block of the image stretched to the design size.
std::vector<double> blockAverages(const Image& img) {
    const int bw = kWidth / kBlock, bh = kHeight / kBlock;
    std::vector<double> sums(size_t(bw) * bh * 3, 0.0);
    for (int y = 0; y < kHeight; ++y) {
        const int sy = y * img.height / kHeight;
        for (int x = 0; x < kWidth; ++x) {
            const int sx = x * img.width / kWidth;
            const uint8_t* p = &img.rgb[(size_t(sy) * size_t(img.width) + size_t(sx)) * 3];
            double* s = &sums[(size_t(y / kBlock) * bw + size_t(x / kBlock)) * 3];
            for (int k = 0; k < 3; ++k) s[k] += p[k];
        }
    }
    for (double& s : sums) s /= kBlock * kBlock;
    return sums;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: ovf_shot_compare SCREEN.xwd X Y W H REFERENCE.png\n");
        return 2;
    }
    Image window, reference;
    std::string error;
    if (!readXwd(argv[1], std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                 std::atoi(argv[5]), window, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 2;
    }
    if (!readPng(argv[6], reference, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[6], error.c_str());
        return 2;
    }
    const auto a = blockAverages(window);
    const auto b = blockAverages(reference);
    double diff = 0.0, brightness = 0.0;
    size_t darkBlocks = 0;
    for (size_t i = 0; i < a.size(); i += 3) {
        const double level = (a[i] + a[i + 1] + a[i + 2]) / 3.0;
        brightness += level;
        if (level < 8.0) ++darkBlocks;
        for (int k = 0; k < 3; ++k) diff += std::fabs(a[i + k] - b[i + k]);
    }
    const size_t blocks = a.size() / 3;
    diff /= double(a.size());
    brightness /= double(blocks);
    const double darkShare = double(darkBlocks) / double(blocks);
    std::printf("window %dx%d: mean level %.1f, dark blocks %.0f%%, mean difference %.1f\n",
                window.width, window.height, brightness, darkShare * 100.0, diff);
    if (darkShare > 0.5 || brightness < 16.0) {
        std::printf("the window is black\n");
        return 1;
    }
    if (diff > 24.0) {
        std::printf("the window does not show the reference screen\n");
        return 1;
    }
    return 0;
}
