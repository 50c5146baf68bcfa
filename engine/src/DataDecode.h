#pragma once
// Decoding of data embedded in description files: base64 text and gzip (or
// zlib) streams.

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// Whitespace is skipped; false on any other character outside the alphabet.
bool decodeBase64(const std::string& text, std::vector<uint8_t>& out);

// Inflates a gzip or zlib stream. False when the data is broken, or when the
// result would pass `maxBytes` (a tiny file must not unpack into gigabytes).
bool inflateGzip(const std::vector<uint8_t>& in, std::vector<uint8_t>& out,
                 size_t maxBytes = size_t(64) << 20);

}  // namespace eng
