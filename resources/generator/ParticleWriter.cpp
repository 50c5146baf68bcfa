/*
 * Turns a particle row of the manifest into a plist file, using a built-in table of effects. The
 * row's effect clause picks a set of numbers, which write prints key by key, followed by the
 * texture either as a file name or as packed image data. The table is built once on first use and
 * only read afterwards, so several threads can write different rows at the same time. An embedded
 * texture has to be on disk below the same root before write is called.
 */
#include "resources/generator/ParticleWriter.h"

#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>


namespace res {

namespace {

// Key -> value of one effect; colours 0..1, angles in degrees, y up.
using Settings = std::map<std::string, double>;

// Defaults that the effects start from. Amount, duration, angle, speed, lifespan, sizes and the
// base colours are left out on purpose of the table's layout: write prints just the keys it finds,
// so each effect has to set these itself or they would be absent from its file.
Settings common() {
    return {{"emitterType", 0},
            {"angleVariance", 0},
            {"speedVariance", 0},
            {"gravityx", 0},
            {"gravityy", 0},
            {"radialAcceleration", 0},
            {"radialAccelVariance", 0},
            {"tangentialAcceleration", 0},
            {"tangentialAccelVariance", 0},
            {"particleLifespanVariance", 0},
            {"startParticleSizeVariance", 0},
            {"finishParticleSizeVariance", 0},
            {"rotationStart", 0},
            {"rotationStartVariance", 0},
            {"rotationEnd", 0},
            {"rotationEndVariance", 0},
            {"sourcePositionVariancex", 0},
            {"sourcePositionVariancey", 0},
            {"startColorVarianceRed", 0},
            {"startColorVarianceGreen", 0},
            {"startColorVarianceBlue", 0},
            {"startColorVarianceAlpha", 0},
            {"finishColorVarianceRed", 0},
            {"finishColorVarianceGreen", 0},
            {"finishColorVarianceBlue", 0},
            {"finishColorVarianceAlpha", 0},
            {"maxRadius", 0},
            {"maxRadiusVariance", 0},
            {"minRadius", 0},
            {"rotatePerSecond", 0},
            {"rotatePerSecondVariance", 0},
            {"blendFuncSource", 770},
            {"blendFuncDestination", 771}};
}

// Sets the start colour from the first four values and the finish colour from the last four.
// Colour variances are separate keys and keep their defaults unless an effect changes them.
void colours(Settings& s, double r, double g, double b, double a, double r2, double g2, double b2,
             double a2) {
    s["startColorRed"] = r, s["startColorGreen"] = g, s["startColorBlue"] = b,
    s["startColorAlpha"] = a;
    s["finishColorRed"] = r2, s["finishColorGreen"] = g2, s["finishColorBlue"] = b2,
    s["finishColorAlpha"] = a2;
}

// The static is filled by a lambda that runs once, and the language makes that first call
// thread-safe, which matters because the worker threads reach it through write. A misspelt key
// would compile and add a stray entry to the output, since operator[] creates what it does not
// find.
const std::map<std::string, Settings>& effects() {
    static const std::map<std::string, Settings> all = [] {
        std::map<std::string, Settings> m;
        // The same variable is reused for each effect and reset from common() every time; without
        // the reset, values such as the stars' blendFuncDestination of 1 would leak into the next
        // effect.
        Settings s = common();
        // A burst of yellow stars flying out and falling a little.
        s.insert_or_assign("maxParticles", 40), s["duration"] = 0.6, s["angle"] = 90,
                                                s["angleVariance"] = 360;
        s["speed"] = 220, s["speedVariance"] = 60, s["gravityy"] = -150,
        s["particleLifespan"] = 0.9;
        s["particleLifespanVariance"] = 0.3, s["startParticleSize"] = 30,
        s["startParticleSizeVariance"] = 10;
        s["finishParticleSize"] = 10, s["rotationEnd"] = 360, s["sourcePositionVariancex"] = 20;
        s["sourcePositionVariancey"] = 20, s["blendFuncDestination"] = 1;
        // Alpha runs from 1 to 0, so the stars fade out while they shrink from about 30 to 10.
        colours(s, 1, 0.95, 0.4, 1, 1, 0.6, 0.1, 0);
        m["stars"] = s;
        // A narrow stream pouring down.
        s = common();
        // With y up, 270 degrees points down, and gravity adds to the speed. At the mean values a
        // drop covers about 250 * 0.6 + 0.5 * 600 * 0.6 * 0.6 = 258 units in its life.
        s["maxParticles"] = 200, s["duration"] = -1, s["angle"] = 270, s["angleVariance"] = 8,
        s["speed"] = 250;
        s["speedVariance"] = 30, s["gravityy"] = -600, s["particleLifespan"] = 0.6,
        s["particleLifespanVariance"] = 0.1;
        s["startParticleSize"] = 14, s["startParticleSizeVariance"] = 4,
        s["finishParticleSize"] = 8;
        s["sourcePositionVariancex"] = 4, s["sourcePositionVariancey"] = 2;
        colours(s, 0.5, 0.8, 1, 0.9, 0.5, 0.8, 1, 0.3);
        m["water"] = s;
        // Fine grains sprinkling down in a cone (salt, flour, sugar).
        s = common();
        s["maxParticles"] = 150, s["duration"] = -1, s["angle"] = 270, s["angleVariance"] = 20,
        s["speed"] = 120;
        s["speedVariance"] = 40, s["gravityy"] = -300, s["particleLifespan"] = 0.8,
        s["particleLifespanVariance"] = 0.2;
        s["startParticleSize"] = 6, s["startParticleSizeVariance"] = 3, s["finishParticleSize"] = 4;
        s["sourcePositionVariancex"] = 6;
        colours(s, 1, 1, 1, 1, 0.95, 0.95, 0.95, 0.2);
        m["spray"] = s;
        // Bubbles rising from a wide strip and growing.
        s = common();
        s["maxParticles"] = 60, s["duration"] = -1, s["angle"] = 90, s["angleVariance"] = 20,
        s["speed"] = 40;
        // Gravity is positive here, so with y up it speeds the bubbles on their way upwards.
        s["speedVariance"] = 15, s["gravityy"] = 40, s["particleLifespan"] = 1.2,
        s["particleLifespanVariance"] = 0.4;
        s["startParticleSize"] = 12, s["startParticleSizeVariance"] = 6,
        s["finishParticleSize"] = 18;
        s["sourcePositionVariancex"] = 120, s["sourcePositionVariancey"] = 10;
        colours(s, 1, 1, 1, 0.8, 1, 1, 1, 0);
        m["bubbles"] = s;
        // Many-coloured paper pieces drifting down from the top edge, spinning.
        s = common();
        // Emission stops after 2.5 seconds, but a piece lives 3 to 5 seconds, so the last ones are
        // still falling well after that.
        s["maxParticles"] = 300, s["duration"] = 2.5, s["angle"] = 270, s["angleVariance"] = 30,
        s["speed"] = 150;
        s["speedVariance"] = 50, s["gravityy"] = -120, s["particleLifespan"] = 4,
        s["particleLifespanVariance"] = 1;
        s["startParticleSize"] = 14, s["startParticleSizeVariance"] = 4,
        s["finishParticleSize"] = 12;
        s["rotationStartVariance"] = 180, s["rotationEnd"] = 360, s["rotationEndVariance"] = 360;
        s["sourcePositionVariancex"] = 320;
        colours(s, 0.5, 0.5, 0.5, 1, 0.5, 0.5, 0.5, 0.8);
        // A base of 0.5 with a variance of 0.5 lets each channel take any value from 0 to 1, which
        // gives the many colours. The finish colour varies independently in the same range.
        s["startColorVarianceRed"] = 0.5, s["startColorVarianceGreen"] = 0.5,
        s["startColorVarianceBlue"] = 0.5;
        s["finishColorVarianceRed"] = 0.5, s["finishColorVarianceGreen"] = 0.5,
        s["finishColorVarianceBlue"] = 0.5;
        m["confetti"] = s;
        // Bread crumbs tumbling down from the knife.
        s = common();
        s["maxParticles"] = 80, s["duration"] = -1, s["angle"] = 270, s["angleVariance"] = 40,
        s["speed"] = 100;
        s["speedVariance"] = 40, s["gravityy"] = -500, s["particleLifespan"] = 0.7,
        s["particleLifespanVariance"] = 0.2;
        s["startParticleSize"] = 8, s["startParticleSizeVariance"] = 4, s["finishParticleSize"] = 6;
        s["rotationEndVariance"] = 180, s["sourcePositionVariancex"] = 30;
        colours(s, 0.88, 0.64, 0.35, 1, 0.8, 0.55, 0.3, 0.6);
        m["crumbs"] = s;
        // A short hot burst in every direction.
        s = common();
        s["maxParticles"] = 80, s["duration"] = 0.2, s["angle"] = 90, s["angleVariance"] = 360,
        s["speed"] = 300;
        // The negative radial acceleration pulls against the outward flight, so the burst slows
        // down as it spreads.
        s["speedVariance"] = 100, s["radialAcceleration"] = -200, s["particleLifespan"] = 0.6;
        s["particleLifespanVariance"] = 0.2, s["startParticleSize"] = 30,
        s["startParticleSizeVariance"] = 10;
        s["finishParticleSize"] = 5, s["blendFuncDestination"] = 1;
        colours(s, 1, 0.6, 0.1, 1, 0.8, 0.1, 0, 0);
        m["explosion"] = s;
        return m;
    }();
    return all;
}

// Prints up to six significant digits without trailing zeros: 0.35 gives "0.35" and 770 gives
// "770". From 1000000 on the stream would switch to "1e+06", which is no plist integer, so integer
// settings must stay below that.
std::string number(double v) {
    std::ostringstream o;
    o.precision(6);
    o << v;
    return o.str();
}

}  // namespace

// Looks in the same table as write, so an effect accepted during validation is also found when the
// file is written.
bool ParticleWriter::knowsEffect(const std::string& effect) {
    return effects().count(effect) > 0;
}

std::string ParticleWriter::base64(const std::vector<uint8_t>& data) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each round packs three bytes into 24 bits and emits four characters of six bits. Bytes past
    // the end count as zero and their characters become '='. The single byte 0x4D gives indices 19
    // and 16, hence "TQ==". Empty input gives an empty string.
    for (size_t i = 0; i < data.size(); i += 3) {
        uint32_t v = uint32_t(data[i]) << 16;
        if (i + 1 < data.size()) v |= uint32_t(data[i + 1]) << 8;
        if (i + 2 < data.size()) v |= data[i + 2];
        out += abc[(v >> 18) & 63];
        out += abc[(v >> 12) & 63];
        out += i + 1 < data.size() ? abc[(v >> 6) & 63] : '=';
        out += i + 2 < data.size() ? abc[v & 63] : '=';
    }
    return out;
}

bool ParticleWriter::gzip(const std::vector<uint8_t>& data, std::vector<uint8_t>& out) {
    z_stream z{};
    // 16 + 15 window bits: a gzip header and trailer rather than zlib's.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    // The output must have room for the whole stream, because deflate is called just once with
    // Z_FINISH. deflateBound needs the initialised stream, so it comes after deflateInit2.
    out.resize(deflateBound(&z, uLong(data.size())) + 32);
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = uInt(data.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    int rc = deflate(&z, Z_FINISH);
    // Cuts the buffer down to the bytes really produced; total_out is read before the stream is
    // released.
    out.resize(z.total_out);
    deflateEnd(&z);
    return rc == Z_STREAM_END;
}

bool ParticleWriter::write(const ManifestEntry& particle, const std::string& root,
                           std::string* error) {
    std::string effect = particle.lookValue("effect");
    auto it = effects().find(effect);
    if (it == effects().end()) {
        if (error) *error = particle.path + ": unknown particle effect '" + effect + "'";
        return false;
    }
    // The text is collected in memory and the file opened only at the end, so a failure to embed
    // the texture leaves an existing description untouched.
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      << "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : it->second) {
        // These keys are tagged as integers and the rest as reals, whatever the value: a speed of
        // 250 is still written as a real. rfind with position 0 tests for the prefix.
        bool integral =
            key == "maxParticles" || key == "emitterType" || key.rfind("blendFunc", 0) == 0;
        o << "\t<key>" << key << "</key>\n\t<" << (integral ? "integer" : "real") << ">"
          << number(value) << "</" << (integral ? "integer" : "real") << ">\n";
    }
    std::filesystem::path file = std::filesystem::path(root) / particle.path;
    if (particle.hasLook("embedded")) {
        // The drawn texture beside the description goes inside it.
        std::string name = file.stem().string() + "_texture.png";
        std::ifstream in(file.parent_path() / name, std::ios::binary);
        // The name comes from the description's own: "a/stars.plist" looks for
        // "a/stars_texture.png". A missing file gives an empty vector, so the check below covers
        // both a missing and an empty picture.
        std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<uint8_t> packed;
        if (png.empty() || !gzip(png, packed)) {
            if (error) *error = particle.path + ": cannot embed its texture " + name + " (is it drawn?)";
            return false;
        }
        o << "\t<key>textureFileName</key>\n\t<string>" << name << "</string>\n"
          << "\t<key>textureImageData</key>\n\t<string>" << base64(packed) << "</string>\n";
    } else {
        o << "\t<key>textureFileName</key>\n\t<string>" << particle.lookValue("texture")
          << "</string>\n";
    }
    o << "</dict>\n</plist>\n";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file);
    out << o.str();
    // A failed open also leaves the stream in a failed state, so this one check covers it.
    if (!out) {
        if (error) *error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace res
