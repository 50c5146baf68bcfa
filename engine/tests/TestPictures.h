#pragma once
// Fixture pictures for tests: busy pixels whose every change shows, PNG files
// written from plain pixels, and the gzip + base64 packing that particle
// descriptions use for embedded textures.

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng::test {

struct BusyPicture {
    bool translucent = true;  // every third texel translucent; false: all opaque
    int rim = 0;              // fully transparent texels round the edges
};

// Premultiplied RGBA rows in which every texel differs from its neighbours, so
// any blend, shift or resampling of texels shows in the bytes.
inline std::vector<uint8_t> busyPixels(int w, int h, BusyPicture kind = {}) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4, 0);
    for (int y = kind.rim; y < h - kind.rim; ++y) {
        for (int x = kind.rim; x < w - kind.rim; ++x) {
            uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            const bool opaque = !kind.translucent || (x + y) % 3 != 0;
            const auto a = uint8_t(opaque ? 255 : 96 + (x * 7 + y * 3) % 128);
            p[0] = uint8_t((x * 61 + y * 17) % (a + 1));
            p[1] = uint8_t((x * 23 + y * 89) % (a + 1));
            p[2] = uint8_t(((x ^ y) * 45) % (a + 1));
            p[3] = a;
        }
    }
    return px;
}

// How many bytes of two pictures differ; pictures of other sizes differ in all.
inline size_t differingBytes(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

// A solid-colour RGBA PNG of the given size.
inline std::vector<uint8_t> makePng(int width, int height, uint8_t r, uint8_t g, uint8_t b,
                                    uint8_t a = 255) {
    std::vector<uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < width; ++x) raw.insert(raw.end(), {r, g, b, a});
    }
    // compressBound() gives the worst-case size; compress() then overwrites it with the real
    // length, hence the resize.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), uLong(raw.size()));
    packed.resize(packedSize);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // PNG stores integers with the highest byte first.
    auto put32 = [](std::vector<uint8_t>& v, uint32_t n) {
        v.insert(v.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
    };
    auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
        put32(png, uint32_t(data.size()));
        // The length field counts the data alone, but the checksum covers type and data, so the
        // two are joined first.
        std::vector<uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        png.insert(png.end(), body.begin(), body.end());
        put32(png, uint32_t(crc32(0, body.data(), uInt(body.size()))));
    };
    std::vector<uint8_t> ihdr;
    put32(ihdr, uint32_t(width));
    put32(ihdr, uint32_t(height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
    chunk("IHDR", ihdr);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return png;
}

inline std::vector<uint8_t> gzipBytes(const std::vector<uint8_t>& in) {
    z_stream zs{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // Sized for the worst case because a single deflate() call has to finish the whole stream.
    std::vector<uint8_t> out(deflateBound(&zs, uLong(in.size())) + 32);
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = uInt(in.size());
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

inline std::string base64(const std::vector<uint8_t>& in) {
    static const char* kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        // Three bytes become four 6-bit indexes: "Man" is 0x4D616E, giving 19, 22, 5, 46 and so
        // "TWFu".
        const uint32_t n = (uint32_t(in[i]) << 16) | (uint32_t(in[i + 1]) << 8) | in[i + 2];
        for (int s : {18, 12, 6, 0}) out += kAlphabet[(n >> s) & 63];
    }
    // One byte left gives two characters and "==", as "M" gives "TQ=="; two give three and "=", as
    // "Ma" gives "TWE=". Empty input matches neither branch and returns an empty string.
    if (i + 1 == in.size()) {
        const uint32_t n = uint32_t(in[i]) << 16;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += "==";
    } else if (i + 2 == in.size()) {
        const uint32_t n = (uint32_t(in[i]) << 16) | (uint32_t(in[i + 1]) << 8);
        for (int s : {18, 12, 6}) out += kAlphabet[(n >> s) & 63];
        out += '=';
    }
    return out;
}

}  // namespace eng::test
