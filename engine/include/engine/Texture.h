#pragma once
// Pictures. Pixels are kept premultiplied by alpha in memory; the GPU copy is
// made the first time a renderer draws the texture, so sizes and pixels are
// known without a window (tests, the resource checker).
//
// A picture's size is in points, as every position and size of the game: a
// picture of the 2x set has two texels to a point each way, so it shows at
// the same size as its 1x picture, only sharper on a dense screen.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Geometry.h"

struct SDL_Texture;

namespace eng {

// Whole texels, top-left origin, half-open: [x0, x1) x [y0, y1).
struct TexelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    constexpr bool operator==(const TexelBox&) const = default;
};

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

    // In texels.
    int width() const { return width_; }
    int height() const { return height_; }
    // In points: texels divided by the content scale.
    Size size() const { return {float(width_) / scale_, float(height_) / scale_}; }
    // Texels to a point: 1, or 2 for a picture of the 2x set.
    float contentScale() const { return scale_; }
    void setContentScale(float scale) { scale_ = scale > 0.f ? scale : 1.f; }
    // Takes the other picture's texels and content scale in place of its own
    // (the GPU copy goes): everyone holding this texture shows the other one.
    void replacePixels(Texture& other);
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    const std::string& path() const { return path_; }
    void setPath(std::string p) { path_ = std::move(p); }

    // For renderers: every texel has alpha 255 (never for a render target).
    bool isOpaque() const { return opaque_; }

    // For renderers: every texel outside this box is transparent (0, 0, 0, 0);
    // empty when all are. Pictures find it when made; a render target starts
    // empty and its renderer grows it with what is drawn into it.
    const TexelBox& filledBox() const { return filled_; }
    void setFilledBox(const TexelBox& box) {
        filled_ = box;
        filledLoose_ = false;
    }
    // Widens the box over texels just drawn; a loose box stays loose.
    void growFilledBox(const TexelBox& drawn);
    // Erasing leaves the box as it was, larger than the pixels then need; a
    // renderer can tighten a loose box by reading the pixels back. `frame` is
    // the renderer's frame count at the change.
    bool isFilledBoxLoose() const { return filledLoose_; }
    unsigned lastChangeFrame() const { return lastChange_; }
    void markChanged(unsigned frame, bool loosensBox) {
        lastChange_ = frame;
        filledLoose_ = filledLoose_ || loosensBox;
    }
    // The box of the texels of an RGBA picture (rows from the top) that are not
    // (0, 0, 0, 0).
    static TexelBox filledBoxOf(const uint8_t* rgba, int width, int height);

    // For renderers: the GPU texture, created on first use.
    SDL_Texture* gpuTexture(void* sdlRenderer);
    bool hasGpuFor(void* sdlRenderer) const;
    // For renderers: whether the GPU copy samples nearest texels (it is made
    // linear); the renderer sets it when it changes the copy's filter.
    bool isGpuNearest() const { return gpuNearest_; }
    void setGpuNearest(bool nearest) { gpuNearest_ = nearest; }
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
    float scale_ = 1.f;
    std::vector<uint8_t> pixels_;
    std::string path_;
    TexelBox filled_;
    bool filledLoose_ = false;
    bool opaque_ = false;
    unsigned lastChange_ = 0;
    SDL_Texture* gpu_ = nullptr;
    void* gpuOwner_ = nullptr;
    unsigned gpuGeneration_ = 0;
    bool renderTarget_ = false;
    bool gpuNearest_ = false;
};

// Loads each file once. Paths are resource paths ("common/hand.png"),
// resolved through FileUtils.
class TextureCache {
public:
    static TextureCache& getInstance();
    // nullptr and one log line per path when the file is missing or broken.
    // At content scale 2 a picture the 2x set has comes from it; any other
    // (or one whose 2x file will not load) from the ordinary roots.
    std::shared_ptr<Texture> addImage(const std::string& path);
    void removeAll();
    void releaseGpuAll();

    // 1 (the default) or 2: which set pictures come from, chosen by the host
    // for its screen. A change loads every cached picture again from the
    // other set, in place, so sprites keep their textures and sizes.
    void setContentScale(int scale);
    int contentScale() const { return scale_; }

private:
    std::shared_ptr<Texture> load(const std::string& path, bool logMissing);

    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
    std::unordered_map<std::string, bool> failed_;
    int scale_ = 1;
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
    // The 2x set: for each search root, in the same order, the folder of its
    // pictures at twice the texels under the same paths ("" for none). A
    // picture's 2x is its own root's: real art in a root without one stays 1x.
    // None by default.
    void setDenseRoots(std::vector<std::string> roots) { denseRoots_ = std::move(roots); }
    bool hasDenseRoots() const;
    // Full path of the path's 2x picture: in the 2x folder of the root that
    // has its 1x picture, or, where no root has that (a host holding only the
    // 2x pictures), in any 2x folder. Empty when there is none, and always
    // for absolute paths.
    std::string densePathFor(const std::string& path) const;
    // Whether either set has the file (a host may hold only the 2x picture).
    bool hasFile(const std::string& path) const {
        return !fullPathFor(path).empty() || !densePathFor(path).empty();
    }
    bool readFile(const std::string& fullPath, std::vector<uint8_t>& out) const;

private:
    std::vector<std::string> roots_;
    std::vector<std::string> denseRoots_;
};

}  // namespace eng
