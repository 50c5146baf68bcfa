#pragma once
// Writes particle descriptions in the common plist format from a small set of
// effects (stars, water, spray, bubbles, confetti, crumbs, explosion). The
// texture is a file beside the description, or embedded (gzip then base64).

#include <cstdint>
#include <string>
#include <vector>

#include "resources/checker/ResourceManifest.h"

namespace res {

class ParticleWriter {
public:
    static bool write(const ManifestEntry& particle, const std::string& root, std::string* error);
    static bool knowsEffect(const std::string& effect);
    // Standard base64 with padding.
    static std::string base64(const std::vector<uint8_t>& data);
    // A gzip stream (RFC 1952) of the data.
    static bool gzip(const std::vector<uint8_t>& data, std::vector<uint8_t>& out);
};

}  // namespace res
