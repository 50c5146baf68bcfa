#pragma once
// Pixel tests: a headless window (SDL offscreen driver, OpenGL through Mesa)
// per test suite, whose renderer the director draws with, plus small helpers
// to write picture files and to read pixels back.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Platform.h"
#include "engine/Render.h"

namespace eng::test {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

// Pixel (x, y) of RGBA rows from the top.
inline Rgba pixelAt(const std::vector<uint8_t>& px, int width, int x, int y) {
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}

inline bool near(Rgba a, Rgba b, int tolerance = 1) {
    auto d = [](uint8_t p, uint8_t q) { return std::abs(int(p) - int(q)); };
    return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance &&
           d(a.a, b.a) <= tolerance;
}

// Writes straight-alpha RGBA rows from the top as a PNG file.
inline bool writePng(const std::string& path, int w, int h, std::vector<uint8_t> rgba) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// A fresh folder under the system's temp dir, removed with the object.
class TempDir {
public:
    explicit TempDir(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string path() const { return path_.string(); }
    std::string file(const std::string& rel) const { return (path_ / rel).string(); }

private:
    std::filesystem::path path_;
};

class HeadlessScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        PlatformConfig config;
        config.headless = true;
        platform_ = Platform::create(config);
    }
    static void TearDownTestSuite() {
        Director::getInstance().reset();
        platform_.reset();
    }
    void SetUp() override {
        ASSERT_NE(platform_, nullptr) << "no headless renderer";
        Director::getInstance().reset();
    }
    void TearDown() override {
        Director::getInstance().reset();
        Director::getInstance().setSkipsUnchangedFrames(true);
    }

    static Renderer& renderer() { return *Director::getInstance().getRenderer(); }
    // Draws one frame of the running scene and reads it back (640 x 960).
    static std::vector<uint8_t> frame() {
        Director::getInstance().mainLoop(0.f);
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        renderer().readFrame(px, w, h);
        EXPECT_EQ(w, 640);
        EXPECT_EQ(h, 960);
        return px;
    }
    // The frame's colour at a design point (origin bottom-left).
    static Rgba framePixel(const std::vector<uint8_t>& px, float x, float y) {
        return pixelAt(px, 640, int(x), 959 - int(y));
    }

    static inline std::unique_ptr<Platform> platform_;
};

}  // namespace eng::test
