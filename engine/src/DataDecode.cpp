/*
 * Turns base64 text into bytes and inflates gzip or zlib streams in memory. Both functions clear
 * their output first and return false on bad input; after a failure inflateGzip() leaves the
 * output empty, while decodeBase64() may leave the bytes decoded so far.
 */
#include "DataDecode.h"

#include <zlib.h>

#include <cctype>

namespace eng {

namespace {

int base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    // The standard and the URL-safe alphabet are both accepted, even mixed in one text.
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    return -1;
}

}  // namespace

bool decodeBase64(const std::string& text, std::vector<uint8_t>& out) {
    out.clear();
    out.reserve(text.size() * 3 / 4);
    uint32_t bits = 0;
    int count = 0;
    bool padding = false;
    for (unsigned char c : text) {
        if (std::isspace(c)) continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        const int v = base64Value(c);
        // After the first '=' only further '=' and whitespace may follow.
        if (v < 0 || padding) return false;
        bits = (bits << 6) | uint32_t(v);
        count += 6;
        // Each character brings 6 bits, and a byte leaves as soon as 8 are waiting. For four
        // characters the count runs 6, 12 to 4, 10 to 2, 8 to 0, which gives three bytes. Bits
        // left over at the end are dropped.
        if (count >= 8) {
            count -= 8;
            out.push_back(uint8_t((bits >> count) & 0xFF));
        }
    }
    return true;
}

bool inflateGzip(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, size_t maxBytes) {
    out.clear();
    if (in.empty()) return false;
    z_stream zs{};
    // 32 + MAX_WBITS: accept the gzip wrapper and plain zlib alike.
    if (inflateInit2(&zs, 32 + MAX_WBITS) != Z_OK) return false;
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = uInt(in.size());
    uint8_t chunk[16384];
    int ret = Z_OK;
    while (ret != Z_STREAM_END) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        ret = inflate(&zs, Z_NO_FLUSH);
        if (ret != Z_OK && ret != Z_STREAM_END) break;
        const size_t produced = sizeof chunk - zs.avail_out;
        // Tested before the chunk is appended, so the output itself never grows past the limit.
        if (out.size() + produced > maxBytes) {
            ret = Z_MEM_ERROR;
            break;
        }
        out.insert(out.end(), chunk, chunk + produced);
        // No progress and no end: the input is truncated.
        if (ret == Z_OK && produced == 0 && zs.avail_in == 0) {
            ret = Z_DATA_ERROR;
            break;
        }
    }
    inflateEnd(&zs);
    if (ret != Z_STREAM_END) out.clear();
    return ret == Z_STREAM_END;
}

}  // namespace eng
