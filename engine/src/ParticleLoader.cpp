// Particle systems from description files, and the built-in presets.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "DataDecode.h"
#include "Plist.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"

namespace eng {

namespace {

// "fx/smoke.plist" gives "fx"; a path without a slash gives an empty folder, which joinPath()
// leaves out.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Splits at backslashes too, so a texture name written on Windows, such as "art\dot.png", still
// comes down to "dot.png".
std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Without the empty case a bare name would gain a leading slash and turn into an absolute path.
std::string joinPath(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

// Each channel is looked up and falls back by itself: the prefix "startColor" reads
// "startColorRed", "startColorGreen" and so on.
Color4F readColor(const PlistValue& d, const std::string& prefix, Color4F fallback) {
    return {float(d.number(prefix + "Red", fallback.r)),
            float(d.number(prefix + "Green", fallback.g)),
            float(d.number(prefix + "Blue", fallback.b)),
            float(d.number(prefix + "Alpha", fallback.a))};
}

// The texture file: beside the description first, then under the resource
// roots. `folder` is the description's resource folder, so that the cache
// finds the picture in the 2x set too.
std::shared_ptr<Texture> textureFromFile(const std::string& name, const std::string& folder) {
    if (name.empty()) return nullptr;
    const FileUtils& files = FileUtils::getInstance();
    // For "art/dot.png" in folder "fx" the order is "fx/art/dot.png", "art/dot.png", "fx/dot.png".
    // The last one catches names that still carry a folder from the machine the effect was made
    // on.
    for (const std::string& candidate :
         {joinPath(folder, name), name, joinPath(folder, baseName(name))}) {
        // A candidate that exists but fails to load doesn't end the search; the next one still
        // gets its turn.
        if (!files.hasFile(candidate)) continue;
        if (auto tex = TextureCache::getInstance().addImage(candidate)) return tex;
    }
    return nullptr;
}

// The texture written into the description: base64 of a gzip'd picture file.
std::shared_ptr<Texture> textureFromData(const std::string& base64, const std::string& name) {
    // Null means the data could not be used, and the caller then falls back to the soft dot. The
    // name serves the log and labels the loaded texture.
    std::vector<uint8_t> packed;
    if (!decodeBase64(base64, packed) || packed.empty()) {
        logOnce("particle texture data of '%s' is not base64", name.c_str());
        return nullptr;
    }
    std::vector<uint8_t> picture;
    static const uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G'};
    // Data that won't unpack is accepted only when it starts with the PNG signature; the size test
    // keeps memcmp from reading past a shorter buffer.
    if (!inflateGzip(packed, picture)) {
        // Some tools store the picture without compressing it.
        if (packed.size() >= 4 && std::memcmp(packed.data(), kPngSignature, 4) == 0) {
            picture = std::move(packed);
        } else {
            logOnce("particle texture data of '%s' will not unpack", name.c_str());
            return nullptr;
        }
    }
    return Texture::loadMemory(picture.data(), picture.size(), name);
}

// One blend factor; a value that is no blend factor gives the fallback.
uint32_t readBlendFactor(const PlistValue& d, const char* key, uint32_t fallback) {
    // Kept as a double until it has been checked, since casting a negative, huge or NaN value to
    // uint32_t is undefined. NaN fails every comparison and so takes the fallback; 770.5 lies
    // within the range but fails the floor test.
    const double v = d.number(key, fallback);
    const bool inRange = v == double(GL_ZERO_) || v == double(GL_ONE_) ||
                         (v >= double(GL_SRC_COLOR_) && v <= double(GL_ONE_MINUS_DST_COLOR_));
    if (inRange && v == std::floor(v)) return uint32_t(v);
    logOnce("particle description: %s %g is not a blend factor, using %u", key, v, fallback);
    return fallback;
}

BlendFunc readBlend(const PlistValue& d) {
    // The defaults, one and one minus source alpha, are the usual blend for colours already
    // multiplied by alpha.
    BlendFunc b{readBlendFactor(d, "blendFuncSource", GL_ONE_),
                readBlendFactor(d, "blendFuncDestination", GL_ONE_MINUS_SRC_ALPHA_)};
    // Descriptions are written for straight alpha; our colours are already
    // multiplied by alpha, so scaling by source alpha again would darken them.
    if (b.src == GL_SRC_ALPHA_) b.src = GL_ONE_;
    return b;
}

}  // namespace

// Never returns early with null: when the description is missing or unusable, the caller gets the
// system just as createEmpty() made it.
std::shared_ptr<ParticleSystem> ParticleSystem::create(const std::string& descriptionPath) {
    auto system = createEmpty();
    const std::string full = FileUtils::getInstance().fullPathFor(descriptionPath);
    if (full.empty()) {
        logOnce("particle description '%s' not found", descriptionPath.c_str());
        return system;
    }
    auto description = plist::load(full);
    if (!description || !description->isDict()) {
        if (description) logOnce("particle description '%s' is not a dictionary", full.c_str());
        return system;
    }
    // Passes the folder of the path as asked for, not of the resolved full path, so texture
    // lookups go through the resource roots again.
    system->applyDescription(*description, folderOf(descriptionPath), descriptionPath);
    return system;
}

// Overwrites the whole setup from the dictionary, with a default for each missing key. The result
// tells only whether the description's own texture was found: false means the soft dot stands in,
// while the other values are applied either way.
bool ParticleSystem::applyDescription(const PlistValue& d, const std::string& folder,
                                      const std::string& nameForLog) {
    auto num = [&d](const char* key, float fallback) { return float(d.number(key, fallback)); };

    // Far more than any effect of the game needs; a damaged count must not
    // take the memory of a whole tablet.
    constexpr float kMostParticles = 10000.f;
    const float wanted = num("maxParticles", 0.f);
    if (wanted > kMostParticles) {
        logOnce("particle description '%s': %g particles is too many, using %g", nameForLog.c_str(),
                wanted, kMostParticles);
    }
    // NaN has to go first: clamp would pass it through, and casting it to int is undefined. A
    // negative count becomes 0, 25000 becomes 10000, and 12.7 is cut to 12.
    setTotalParticles(int(std::clamp(std::isnan(wanted) ? 0.f : wanted, 0.f, kMostParticles)));
    duration_ = num("duration", kDurationInfinite);
    // Only an exact 1 selects radius mode; any other value means gravity. The settings of both
    // modes are read below whichever is chosen.
    mode_ = num("emitterType", 0.f) == 1.f ? EmitterMode::Radius : EmitterMode::Gravity;
    angle_ = num("angle", 90.f);
    angleVar_ = num("angleVariance", 0.f);

    speed_ = num("speed", 0.f);
    speedVar_ = num("speedVariance", 0.f);
    gravity_ = {num("gravityx", 0.f), num("gravityy", 0.f)};
    radialAccel_ = num("radialAcceleration", 0.f);
    radialAccelVar_ = num("radialAccelVariance", 0.f);
    tangentialAccel_ = num("tangentialAcceleration", 0.f);
    tangentialAccelVar_ = num("tangentialAccelVariance", 0.f);

    // The start radius comes from the maximum and the end radius from the minimum, so particles
    // normally travel inward.
    startRadius_ = num("maxRadius", 0.f);
    startRadiusVar_ = num("maxRadiusVariance", 0.f);
    endRadius_ = num("minRadius", 0.f);
    endRadiusVar_ = num("minRadiusVariance", 0.f);
    rotatePerSecond_ = num("rotatePerSecond", 0.f);
    rotatePerSecondVar_ = num("rotatePerSecondVariance", 0.f);

    life_ = num("particleLifespan", 1.f);
    lifeVar_ = num("particleLifespanVariance", 0.f);

    startSize_ = num("startParticleSize", 10.f);
    startSizeVar_ = num("startParticleSizeVariance", 0.f);
    // Without a finish size the marker value stands in, so that particles keep the size they
    // started with.
    endSize_ = num("finishParticleSize", kEndSizeSameAsStart);
    endSizeVar_ = num("finishParticleSizeVariance", 0.f);
    startSpin_ = num("rotationStart", 0.f);
    startSpinVar_ = num("rotationStartVariance", 0.f);
    endSpin_ = num("rotationEnd", 0.f);
    endSpinVar_ = num("rotationEndVariance", 0.f);
    posVar_ = {num("sourcePositionVariancex", 0.f), num("sourcePositionVariancey", 0.f)};

    startColor_ = readColor(d, "startColor", {1.f, 1.f, 1.f, 1.f});
    startColorVar_ = readColor(d, "startColorVariance", {0.f, 0.f, 0.f, 0.f});
    endColor_ = readColor(d, "finishColor", {1.f, 1.f, 1.f, 0.f});
    endColorVar_ = readColor(d, "finishColorVariance", {0.f, 0.f, 0.f, 0.f});
    blend_ = readBlend(d);

    // A rate in the description wins. Otherwise it is derived from the count and lifespan read
    // above, so this must come after them: 200 particles living 4 seconds give 50 a second, which
    // replaces them as fast as they die. Testing for a positive lifespan also keeps zero out of
    // the division.
    if (d.has("emissionRate")) {
        setEmissionRate(num("emissionRate", 0.f));
    } else if (life_ > 0.f) {
        emissionRate_ = float(totalParticles_) / life_;
    } else {
        // Particles that live no time at all: the whole batch goes out at once.
        emissionRate_ = std::numeric_limits<float>::infinity();
    }

    const std::string textureName = d.string("textureFileName");
    std::shared_ptr<Texture> tex = textureFromFile(textureName, folder);
    // Embedded data is decoded only when no file was found, so a picture on disk overrides the one
    // inside the description. Without a texture name, the description's own name labels it.
    if (!tex && d.has("textureImageData")) {
        tex = textureFromData(d.string("textureImageData"),
                              textureName.empty() ? nameForLog : textureName);
    }
    if (!tex) {
        logOnce("particle description '%s': texture '%s' not found, using a soft dot",
                nameForLog.c_str(), textureName.c_str());
        texture_ = softDotTexture();
    } else {
        texture_ = std::move(tex);
    }
    resetSystem();
    // Blend and texture were set above without their setters.
    DrawRevision::bump();
    // Compares pointers, so this relies on softDotTexture() handing out the same shared texture
    // each time.
    return texture_ != softDotTexture();
}

// An endless, slow column of smoke: the narrow angle variance keeps it rising, and the sideways
// position variance gives it a wide foot.
std::shared_ptr<ParticleSystem> ParticleSystem::createSmoke() {
    auto s = createEmpty();
    s->setTotalParticles(200);
    s->setDuration(kDurationInfinite);
    s->setEmitterMode(EmitterMode::Gravity);
    s->setGravity({0.f, 0.f});
    s->setAngle(90.f);
    s->setAngleVar(8.f);
    s->setSpeed(30.f);
    s->setSpeedVar(10.f);
    s->setPosVar({20.f, 0.f});
    s->setLife(3.f);
    s->setLifeVar(1.f);
    s->setStartSize(40.f);
    s->setStartSizeVar(10.f);
    s->setEndSize(80.f);
    s->setEndSizeVar(10.f);
    s->setStartSpin(0.f);
    s->setEndSpin(0.f);
    // Particles double in size, from about 40 to 80, while their alpha falls to 0, so they thin
    // out instead of vanishing suddenly.
    s->setStartColor({0.8f, 0.8f, 0.8f, 0.35f});
    s->setStartColorVar({0.05f, 0.05f, 0.05f, 0.1f});
    s->setEndColor({0.9f, 0.9f, 0.9f, 0.f});
    s->setEndColorVar({0.f, 0.f, 0.f, 0.f});
    // Reads back the count and the lifespan, so both must be set before this. 200 / 3 is about 67
    // a second, which keeps the number alive near the full 200.
    s->setEmissionRate(float(s->getTotalParticles()) / s->getLife());
    s->setBlendAdditive(false);
    return s;
}

// A single burst in all directions rather than a steady stream: emission stops after the short
// duration, and the particles then live out their time.
std::shared_ptr<ParticleSystem> ParticleSystem::createExplosion() {
    auto s = createEmpty();
    s->setTotalParticles(400);
    s->setDuration(0.1f);
    s->setEmitterMode(EmitterMode::Gravity);
    s->setGravity({0.f, 0.f});
    s->setAngle(90.f);
    s->setAngleVar(360.f);
    s->setSpeed(120.f);
    s->setSpeedVar(40.f);
    // Negative, so it works against the outward speed: over a life of 0.8 seconds it takes about
    // 32 off the starting 120.
    s->setRadialAccel(-40.f);
    s->setPosVar({0.f, 0.f});
    // Even the shortest life, 0.8 - 0.3 = 0.5 seconds, outlasts the 0.1 seconds of emission, so
    // the whole batch is in the air together.
    s->setLife(0.8f);
    s->setLifeVar(0.3f);
    s->setStartSize(16.f);
    s->setStartSizeVar(6.f);
    s->setEndSize(4.f);
    s->setEndSizeVar(2.f);
    s->setStartSpin(0.f);
    s->setEndSpin(180.f);
    s->setEndSpinVar(90.f);
    s->setStartColor({1.f, 0.7f, 0.2f, 1.f});
    s->setStartColorVar({0.f, 0.2f, 0.2f, 0.f});
    s->setEndColor({1.f, 0.3f, 0.1f, 0.f});
    s->setEndColorVar({0.f, 0.f, 0.f, 0.f});
    // The whole batch leaves within the short duration.
    s->setEmissionRate(float(s->getTotalParticles()) / s->getDuration());
    // The rate above comes to 400 / 0.1 = 4000 a second. Changing the count or duration afterwards
    // doesn't update it, so a caller who does so must set the rate again.
    s->setBlendAdditive(false);
    return s;
}

}  // namespace eng
