#pragma once
// Pictures. Pixels are kept premultiplied by alpha in memory; the GPU copy is
// made the first time a renderer draws the texture, so sizes and pixels are
// known without a window (tests, the resource checker).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Geometry.h"

struct SDL_Texture;

namespace eng {

class Texture {
public:
    // Takes RGBA8 pixels, row 0 at the top, already premultiplied.
    Texture(int width, int height, std::vector<uint8_t> rgbaPremultiplied);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Loads PNG or JPEG; nullptr (and a log line) when the file will not load,
    // a JPEG cut short included.
    static std::shared_ptr<Texture> loadFile(const std::string& fullPath);
    // Decodes an in-memory PNG/JPEG/... file.
    static std::shared_ptr<Texture> loadMemory(const void* data, size_t size,
                                               const std::string& nameForLog);
    // A GPU-only picture that renderers draw into (canvases). Its pixels()
    // stay empty: read it back through the renderer. Transparent when created.
    static std::shared_ptr<Texture> createRenderTarget(int width, int height);
    bool isRenderTarget() const { return renderTarget_; }

    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return {float(width_), float(height_)}; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    const std::string& path() const { return path_; }
    void setPath(std::string p) { path_ = std::move(p); }

    // For renderers: the GPU texture, created on first use.
    SDL_Texture* gpuTexture(void* sdlRenderer);
    bool hasGpuFor(void* sdlRenderer) const;
    // Drops the GPU copy (the renderer went away or was recreated).
    void releaseGpu();
    // Renderers announce themselves; GPU copies made for a renderer that has
    // gone are forgotten, never destroyed twice (SDL freed them with it).
    static void rendererCreated(void* sdlRenderer);
    static void rendererDestroyed(void* sdlRenderer);

private:
    // `type` is the file ending ("png", "jpg"), or empty to go by the contents.
    static std::shared_ptr<Texture> decode(const void* data, size_t size, const std::string& type,
                                           const std::string& nameForLog);

    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    std::string path_;
    SDL_Texture* gpu_ = nullptr;
    void* gpuOwner_ = nullptr;
    unsigned gpuGeneration_ = 0;
    bool renderTarget_ = false;
};

// Loads each file once. Paths are resource paths ("common/hand.png"),
// resolved through FileUtils.
class TextureCache {
public:
    static TextureCache& getInstance();
    // nullptr and one log line per path when the file is missing or broken.
    std::shared_ptr<Texture> addImage(const std::string& path);
    void removeAll();
    void releaseGpuAll();

private:
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
    std::unordered_map<std::string, bool> failed_;
};

// Where resource paths are found: a list of root folders searched in order
// (real art in resources/ before generated placeholders).
class FileUtils {
public:
    static FileUtils& getInstance();
    void setSearchRoots(std::vector<std::string> roots) { roots_ = std::move(roots); }
    void addSearchRoot(const std::string& root) { roots_.push_back(root); }
    const std::vector<std::string>& searchRoots() const { return roots_; }
    // Full path of an existing file, or empty. Absolute paths are taken as they are.
    std::string fullPathFor(const std::string& path) const;
    bool readFile(const std::string& fullPath, std::vector<uint8_t>& out) const;

private:
    std::vector<std::string> roots_;
};

}  // namespace eng
