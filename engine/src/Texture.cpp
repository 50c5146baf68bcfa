/*
 * Loads pictures into premultiplied RGBA pixels, caches them by resource path and copies them to
 * the GPU when first drawn. A request goes from TextureCache through FileUtils to
 * Texture::loadFile and decode, which turns away truncated files before SDL_image sees them. The
 * pixels stay in memory, so a GPU copy can be dropped and made again. Copies are tied to the live
 * renderer and its generation, so rendererCreated has to be called before gpuTexture can reuse
 * one.
 */
#include "engine/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "PictureDecodes.h"
#include "engine/Log.h"

namespace eng {

namespace {

// One live renderer at a time; the generation tells a GPU copy made for an
// earlier renderer (even one at the same address) from a current one.
void* g_liveRenderer = nullptr;
unsigned g_rendererGeneration = 1;

// The static's initialiser runs once, on the first decode, however often this is called.
void ensureImageLoaders() {
    static const bool done = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)done;
}

// Takes over the surface and frees it on each path. A null surface is accepted and logged as a
// failed load, so callers can pass a loader's result straight in.
std::shared_ptr<Texture> fromSurface(SDL_Surface* loaded, const std::string& name) {
    if (!loaded) {
        logOnce("cannot load picture %s: %s", name.c_str(), IMG_GetError());
        return nullptr;
    }
    // PNGs with alpha come as RGBA already; only other layouts need converting.
    SDL_Surface* rgba = loaded;
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        // The source is freed whether or not the conversion worked; rgba is by now a separate
        // surface or null, so nothing is freed twice.
        SDL_FreeSurface(loaded);
    }
    if (!rgba) {
        logOnce("cannot convert picture %s: %s", name.c_str(), SDL_GetError());
        return nullptr;
    }
    const int w = rgba->w, h = rgba->h;
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    SDL_LockSurface(rgba);
    uint8_t* out = px.data();
    for (int y = 0; y < h; ++y) {
        // Rows are found by pitch, since SDL may pad them beyond w * 4 bytes; the output is
        // tightly packed.
        const uint8_t* in = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch;
        for (int x = 0; x < w; ++x, in += 4, out += 4) {
            const unsigned a = in[3];
            if (a == 255) {
                std::memcpy(out, in, 4);
                continue;
            }
            // Adding 127 rounds to the nearest value: 100 at alpha 128 gives (12800 + 127) / 255 =
            // 50. Opaque texels skip this, as it would not change them.
            for (int c = 0; c < 3; ++c) out[c] = uint8_t((in[c] * a + 127) / 255);
            out[3] = uint8_t(a);
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    auto tex = std::make_shared<Texture>(w, h, std::move(px));
    tex->setPath(name);
    return tex;
}

// libjpeg fills in the rows that a file cut short leaves out (grey) and
// SDL_image passes on no warning, so a half picture would load as if whole.
// Scan data never holds an FF D9 (a data FF is followed by 00): a whole file
// has its end-of-image marker after the start of its last scan.
bool isCutShortJpeg(const uint8_t* data, size_t size) {
    // Data that does not start as a JPEG is not judged here and goes on to the next check.
    if (size < 3 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF) return false;
    size_t lastScan = 0;
    // Searches backwards because a progressive JPEG has several scans, and an embedded thumbnail
    // can bring an end marker of its own earlier in the file. The index stops at 1, which leaves 0
    // free to mean that no scan was found.
    for (size_t i = size - 1; i > 0; --i) {
        if (data[i - 1] == 0xFF && data[i] == 0xDA) {
            lastScan = i;
            break;
        }
    }
    if (lastScan == 0) return false;  // no scan at all: the decoder refuses it itself
    for (size_t i = lastScan + 1; i + 1 < size; ++i)
        if (data[i] == 0xFF && data[i + 1] == 0xD9) return false;
    return true;
}

// A PNG whose chunks run past its end or that has no IEND. libpng, fed by
// SDL_image, can spin on such a file without end (a palette picture cut in its
// tRNS chunk warns "CRC error" forever), so it never reaches the decoder.
bool isCutShortPng(const uint8_t* data, size_t size) {
    // Only data with the full signature is walked chunk by chunk; anything else is reported as not
    // cut short.
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return false;
    size_t at = 8;
    while (at + 8 <= size) {
        // Chunk lengths are big-endian: bytes 00 00 01 02 mean 258, and the whole chunk takes 258
        // + 12 bytes for length, type and CRC. Comparing the length with the size first keeps the
        // added 12 from wrapping where size_t has 32 bits.
        const uint32_t length = uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 |
                                uint32_t(data[at + 2]) << 8 | uint32_t(data[at + 3]);
        const bool end = std::memcmp(data + at + 4, "IEND", 4) == 0;
        // Length, type, data and CRC must all be there.
        if (length > size || size - at < size_t(length) + 12) return true;
        // Tested after the bounds check, so an IEND with its CRC missing still counts as cut
        // short. Bytes after a whole IEND are ignored.
        if (end) return false;
        at += size_t(length) + 12;
    }
    return true;
}

}  // namespace

// Negative sizes become zero, and the buffer is cut or zero-filled to exactly width * height * 4
// bytes. The filled box and the opaque flag are worked out here from the pixels; an empty texture
// is not opaque.
Texture::Texture(int width, int height, std::vector<uint8_t> rgbaPremultiplied)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(std::move(rgbaPremultiplied)) {
    // A short buffer would make the GPU upload read past it.
    pixels_.resize(size_t(width_) * size_t(height_) * 4, 0);
    filled_ = filledBoxOf(pixels_.data(), width_, height_);
    opaque_ = width_ > 0 && height_ > 0;
    for (size_t i = 3; opaque_ && i < pixels_.size(); i += 4) opaque_ = pixels_[i] == 255;
}

// Widens the box to hold both: {2, 3, 5, 6} and {4, 1, 9, 5} give {2, 1, 9, 6}. An empty box on
// either side adds nothing, so its coordinates cannot pull the union towards them.
void Texture::growFilledBox(const TexelBox& drawn) {
    if (filled_.empty()) {
        filled_ = drawn;
    } else if (!drawn.empty()) {
        filled_ = {std::min(filled_.x0, drawn.x0), std::min(filled_.y0, drawn.y0),
                   std::max(filled_.x1, drawn.x1), std::max(filled_.y1, drawn.y1)};
    }
}

// Returns the smallest box around the texels that are not fully zero, with x1 and y1 one past the
// last. Colour without alpha counts as filled too, since it can still add light in a premultiplied
// picture.
TexelBox Texture::filledBoxOf(const uint8_t* rgba, int width, int height) {
    auto filled = [rgba, width](int x, int y) {
        const uint8_t* p = rgba + (size_t(y) * size_t(width) + size_t(x)) * 4;
        return (p[0] | p[1] | p[2] | p[3]) != 0;
    };
    auto rowFilled = [&](int y) {
        for (int x = 0; x < width; ++x)
            if (filled(x, y)) return true;
        return false;
    };
    int y0 = 0, y1 = height;
    while (y0 < height && !rowFilled(y0)) ++y0;
    // Leaving here for a blank picture also guarantees that the next loop meets a filled row
    // before it passes the top.
    if (y0 == height) return {};
    while (!rowFilled(y1 - 1)) --y1;
    // Each row only needs looking at outside the columns already known filled,
    // so a picture filled to its edges costs a few rows.
    int x0 = width, x1 = 0;
    // In a picture 8 wide, a first row filled at 3..4 gives x0 = 3 and x1 = 5. If the next is
    // filled at 1..6, only columns 0..2 and 7..5 are searched, giving 1 and 7.
    for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < x0; ++x)
            if (filled(x, y)) {
                x0 = x;
                break;
            }
        for (int x = width - 1; x >= std::max(x1, x0); --x)
            if (filled(x, y)) {
                x1 = x + 1;
                break;
            }
    }
    return {x0, y0, x1, y1};
}

Texture::~Texture() {
    releaseGpu();
}

namespace {

// A static inside a function is built on first use, so counting does not depend on the order in
// which globals are initialised.
std::map<std::string, int>& decodes() {
    static std::map<std::string, int> counts;
    return counts;
}

}  // namespace

// Hands out the live map, not a copy: later decodes and resetPictureDecodes show through the
// reference.
const std::map<std::string, int>& pictureDecodes() {
    return decodes();
}

void resetPictureDecodes() {
    decodes().clear();
}

void countPictureDecode(const std::string& name) {
    ++decodes()[name];
}

std::shared_ptr<Texture> Texture::loadFile(const std::string& fullPath) {
    std::vector<uint8_t> bytes;
    if (!FileUtils::getInstance().readFile(fullPath, bytes)) {
        logOnce("cannot load picture %s: the file cannot be read", fullPath.c_str());
        return nullptr;
    }
    // The canonical path makes two spellings of one file count together. With an error code the
    // call reports trouble instead of throwing, and the path as given is counted. A decode that
    // fails afterwards is counted as well.
    std::error_code ec;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(fullPath, ec);
    countPictureDecode(ec ? fullPath : canonical.string());
    // The ending tells the decoder what to expect, as IMG_Load does.
    const size_t dot = fullPath.find_last_of('.');
    const std::string type = dot == std::string::npos ? std::string() : fullPath.substr(dot + 1);
    return decode(bytes.data(), bytes.size(), type, fullPath);
}

std::shared_ptr<Texture> Texture::loadMemory(const void* data, size_t size,
                                             const std::string& nameForLog) {
    countPictureDecode(nameForLog);
    return decode(data, size, std::string(), nameForLog);
}

// Common end of loadFile and loadMemory. An empty type leaves SDL_image to recognise the format
// from the data.
std::shared_ptr<Texture> Texture::decode(const void* data, size_t size, const std::string& type,
                                         const std::string& nameForLog) {
    ensureImageLoaders();
    if (!data || size == 0) {
        logOnce("cannot load picture %s: no data", nameForLog.c_str());
        return nullptr;
    }
    if (isCutShortJpeg(static_cast<const uint8_t*>(data), size)) {
        logOnce("cannot load picture %s: the JPEG data ends early", nameForLog.c_str());
        return nullptr;
    }
    if (isCutShortPng(static_cast<const uint8_t*>(data), size)) {
        logOnce("cannot load picture %s: the PNG data ends early", nameForLog.c_str());
        return nullptr;
    }
    // The stream reads the caller's bytes without copying them, so they must stay alive until the
    // load below is done.
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw) return fromSurface(nullptr, nameForLog);
    // The argument 1 makes SDL_image close the stream, whether or not the load succeeds.
    return fromSurface(type.empty() ? IMG_Load_RW(rw, 1) : IMG_LoadTyped_RW(rw, 1, type.c_str()),
                       nameForLog);
}

// Built as 0 x 0 first, so no pixel buffer is allocated for a picture that lives on the GPU; the
// size, at least 1 x 1, is set afterwards. The opaque flag and the filled box keep their empty
// values.
std::shared_ptr<Texture> Texture::createRenderTarget(int width, int height) {
    auto tex = std::make_shared<Texture>(0, 0, std::vector<uint8_t>{});
    tex->width_ = std::max(1, width);
    tex->height_ = std::max(1, height);
    tex->renderTarget_ = true;
    return tex;
}

// The address alone is not enough, because a new renderer can be allocated where the old one was;
// the generation tells them apart.
bool Texture::hasGpuFor(void* sdlRenderer) const {
    return gpu_ && gpuOwner_ == sdlRenderer && gpuOwner_ == g_liveRenderer &&
           gpuGeneration_ == g_rendererGeneration;
}

// Creates the copy on first use and again after a change of renderer. Null means no renderer, an
// empty size or a failed creation; a failure stores nothing, so the next call tries again.
SDL_Texture* Texture::gpuTexture(void* sdlRenderer) {
    if (!sdlRenderer || width_ <= 0 || height_ <= 0) return nullptr;
    if (hasGpuFor(sdlRenderer)) return gpu_;
    releaseGpu();
    auto* r = static_cast<SDL_Renderer*>(sdlRenderer);
    SDL_Texture* t = SDL_CreateTexture(
        r, SDL_PIXELFORMAT_RGBA32,
        renderTarget_ ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC, width_, height_);
    if (!t) {
        log("cannot create texture %s (%dx%d): %s", path_.c_str(), width_, height_, SDL_GetError());
        return nullptr;
    }
    // A render target has no pixels to upload; its content comes from drawing.
    if (!renderTarget_) SDL_UpdateTexture(t, nullptr, pixels_.data(), width_ * 4);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    gpuNearest_ = false;
    gpu_ = t;
    gpuOwner_ = sdlRenderer;
    gpuGeneration_ = g_rendererGeneration;
    return gpu_;
}

// SDL destroys a renderer's textures along with it, so a handle from an earlier renderer is only
// forgotten; destroying it again would touch freed memory.
void Texture::releaseGpu() {
    if (gpu_ && gpuOwner_ == g_liveRenderer && gpuGeneration_ == g_rendererGeneration)
        SDL_DestroyTexture(gpu_);
    gpu_ = nullptr;
    gpuOwner_ = nullptr;
}

void Texture::rendererCreated(void* sdlRenderer) {
    ++g_rendererGeneration;
    g_liveRenderer = sdlRenderer;
}

// A late call for a renderer that has already been replaced is ignored; otherwise it would
// invalidate the copies of the current one.
void Texture::rendererDestroyed(void* sdlRenderer) {
    if (g_liveRenderer != sdlRenderer) return;
    g_liveRenderer = nullptr;
    ++g_rendererGeneration;
}

// --- TextureCache ----------------------------------------------------------------

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

// Keyed by the path as asked for. Failures are remembered too, so a missing picture drawn each
// frame does not reach the disk again until removeAll.
std::shared_ptr<Texture> TextureCache::addImage(const std::string& path) {
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    if (failed_.count(path)) return nullptr;
    const std::string full = FileUtils::getInstance().fullPathFor(path);
    std::shared_ptr<Texture> tex;
    if (full.empty()) {
        log("missing picture %s", path.c_str());
    } else {
        tex = Texture::loadFile(full);
    }
    if (!tex) {
        failed_[path] = true;
        return nullptr;
    }
    // Replaces the full path set while decoding, so path() gives the resource name, whatever root
    // the file was found under.
    tex->setPath(path);
    textures_[path] = tex;
    return tex;
}

// Only the cache's references go; a texture still held by a sprite lives on, while the next
// addImage loads a second one.
void TextureCache::removeAll() {
    textures_.clear();
    failed_.clear();
}

// The pixels stay, so gpuTexture can upload each picture again. Textures outside the cache are not
// touched.
void TextureCache::releaseGpuAll() {
    for (auto& [path, tex] : textures_) tex->releaseGpu();
}

// --- FileUtils -------------------------------------------------------------------

FileUtils& FileUtils::getInstance() {
    static FileUtils files;
    return files;
}

// An absolute path bypasses the roots, and without roots a relative one is tried from the working
// directory. Otherwise the first root that has the file wins, so the order of the roots decides
// between duplicates. Empty means not found.
std::string FileUtils::fullPathFor(const std::string& path) const {
    namespace fs = std::filesystem;
    if (path.empty()) return {};
    std::error_code ec;
    auto isFile = [&ec](const fs::path& p) { return fs::is_regular_file(p, ec); };
    const fs::path p(path);
    if (p.is_absolute()) return isFile(p) ? path : std::string();
    if (roots_.empty()) return isFile(p) ? path : std::string();
    for (const std::string& root : roots_) {
        const fs::path candidate = fs::path(root) / p;
        if (isFile(candidate)) return candidate.string();
    }
    return {};
}

bool FileUtils::readFile(const std::string& fullPath, std::vector<uint8_t>& out) const {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff n = in.tellg();
    if (n < 0) return false;
    in.seekg(0, std::ios::beg);
    out.resize(size_t(n));
    if (n > 0) in.read(reinterpret_cast<char*>(out.data()), n);
    return bool(in) || in.eof();
}

}  // namespace eng
