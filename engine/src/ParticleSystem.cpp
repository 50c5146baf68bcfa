/*
 * Simulates particles on the CPU and draws them as one batch of textured quads. Each update first
 * moves the living particles and removes the dead, then emits new ones from a fractional counter,
 * and finally may take a finished system out of its parent. Random values are drawn once, at a
 * particle's birth, and turned into per-second changes that stepping merely adds up. Positions are
 * kept relative to the node, together with the world origin at birth, so particles stay behind
 * when the emitter moves. Changes that alter the picture bump DrawRevision.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/Log.h"

namespace eng {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;

// Each system gets its own seed in creation order, so two systems made side by
// side do not move in lockstep, yet a run is repeatable.
uint32_t nextSeed() {
    static uint32_t counter = 0;
    return 0x2F6B1u + 7919u * counter++;
}

float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

// The last four arguments are random factors from -1 to 1. A base of 0.8 with variance 0.05 gives
// 0.75 to 0.85; results beyond 0 or 1 are cut off there.
Color4F varied(Color4F base, Color4F var, float r, float g, float b, float a) {
    return {clamp01(base.r + var.r * r), clamp01(base.g + var.g * g), clamp01(base.b + var.b * b),
            clamp01(base.a + var.a * a)};
}

// Rounds to nearest, so 0.5 gives 128, and clamps first so the cast cannot wrap around.
uint8_t toByte(float v) {
    return uint8_t(std::lround(clamp01(v) * 255.f));
}

}  // namespace

// Starting with the soft dot, and having setTexture swap null for it, lets draw use the texture
// without a null check.
ParticleSystem::ParticleSystem() : rng_(nextSeed()) {
    setAnchorPoint({0.5f, 0.5f});
    texture_ = softDotTexture();
}

std::shared_ptr<ParticleSystem> ParticleSystem::createEmpty() {
    return std::make_shared<ParticleSystem>();
}

// Built on first use and then shared by all systems; applyDescription relies on this identity to
// tell whether a real texture was found.
std::shared_ptr<Texture> ParticleSystem::softDotTexture() {
    static std::shared_ptr<Texture> dot = [] {
        constexpr int kSize = 32;
        std::vector<uint8_t> px(kSize * kSize * 4);
        const float c = (kSize - 1) * 0.5f;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Distance from the centre at 15.5, scaled so that 16 pixels is 1. A pixel next to
                // the centre has d of about 0.04 and alpha 254; the corners lie beyond 1 and are
                // clear.
                const float d = std::hypot(x - c, y - c) / (kSize * 0.5f);
                // Smooth falloff to nothing at the rim.
                const float t = clamp01(1.f - d);
                const uint8_t a = toByte(t * t * (3.f - 2.f * t));
                uint8_t* p = &px[size_t(y * kSize + x) * 4];
                p[0] = p[1] = p[2] = p[3] = a;  // white, premultiplied
            }
        }
        auto tex = std::make_shared<Texture>(kSize, kSize, std::move(px));
        tex->setPath("<soft dot>");
        return tex;
    }();
    return dot;
}

// --- life ---------------------------------------------------------------------------

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0.0;
    emitCounter_ = 0.0;
    if (!particles_.empty()) DrawRevision::bump();
    particles_.clear();
}

// Ends emission only. Particles already alive keep moving in update until their time runs out.
void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0.0;
}

void ParticleSystem::setTotalParticles(int n) {
    if (n < 0) {
        log("particle system: total particles %d is negative, using 0", n);
        n = 0;
    }
    totalParticles_ = n;
    if (int(particles_.size()) > n) {
        // New particles are appended and removal keeps the order, so cutting the tail drops the
        // youngest.
        particles_.resize(size_t(n));
        DrawRevision::bump();
    }
}

void ParticleSystem::setEmissionRate(float perSecond) {
    // Written as a negation so that NaN is caught along with negative rates. Infinity passes and
    // means "fill up at once" in emitParticles.
    if (!(perSecond >= 0.f)) {
        log("particle system: emission rate %f is not usable, using 0", perSecond);
        perSecond = 0.f;
    }
    emissionRate_ = perSecond;
}

void ParticleSystem::setBlendAdditive(bool additive) {
    setBlendFunc(additive ? BlendFunc{GL_ONE_, GL_ONE_} : BlendFunc::NORMAL);
}

bool ParticleSystem::isBlendAdditive() const {
    // Source alpha with destination one also adds to the background, so both forms count, though
    // setBlendAdditive sets only the first.
    return blend_.dst == GL_ONE_ && (blend_.src == GL_ONE_ || blend_.src == GL_SRC_ALPHA_);
}

void ParticleSystem::setTexture(std::shared_ptr<Texture> texture) {
    if (!texture) texture = softDotTexture();
    if (texture == texture_) return;
    texture_ = std::move(texture);
    if (showsChanges()) DrawRevision::bump();
}

void ParticleSystem::setTexture(const std::string& picture) {
    // The cache has named the file already, the first time it failed.
    auto tex = TextureCache::getInstance().addImage(picture);
    // A picture that fails to load leaves the present texture in place.
    if (!tex) return;
    setTexture(std::move(tex));
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// --- stepping -------------------------------------------------------------------------

float ParticleSystem::random11() {
    // Spelled out rather than a std distribution, whose output differs between
    // standard libraries.
    return float(double(rng_()) / double(std::mt19937::max()) * 2.0 - 1.0);
}

Vec2 ParticleSystem::worldOrigin() const {
    return nodeToWorldTransform().apply({0.f, 0.f});
}

// World position with the node's movement since birth taken out. Born with the origin at x 100 and
// local x 10, a particle whose unscaled, unrotated node has moved to 150 is at 160 + (100 - 150) =
// 110. The corners in draw use the same sum.
Vec2 ParticleSystem::particleWorldPosition(size_t i) const {
    if (i >= particles_.size()) return {};
    const Affine world = nodeToWorldTransform();
    const Particle& p = particles_[i];
    return world.apply(p.pos) + (p.bornOrigin - world.apply({0.f, 0.f}));
}

void ParticleSystem::update(float dt) {
    // Also turns away NaN, which would otherwise spread into every position.
    if (!(dt > 0.f)) return;
    // Living particles move, and the last one dying changes the picture too.
    if (!particles_.empty() && showsChanges()) DrawRevision::bump();
    // Runs before emission, so a new particle is shown once at its starting state before it first
    // moves.
    stepParticles(dt);
    if (active_) {
        double emitTime = dt;
        if (duration_ >= 0.f) {
            // Only the part of the step inside the duration emits: with a duration of 0.1 s and
            // steps of 0.06 s, the second step emits for 0.04 s. A negative duration never ends.
            emitTime = std::min<double>(dt, std::max(0.0, double(duration_) - elapsed_));
        }
        emitParticles(emitTime);
        elapsed_ += dt;
        if (duration_ >= 0.f && elapsed_ >= duration_) stopSystem();
    }
    if (autoRemoveOnFinish_ && !active_ && particles_.empty() && getParent()) {
        // Keep this node alive until the removal has returned.
        auto self = sharedFromThis();
        removeFromParent();
    }
}

void ParticleSystem::emitParticles(double seconds) {
    if (emissionRate_ <= 0.f || seconds <= 0.0) return;
    if (int(particles_.size()) >= totalParticles_) {
        // A full system does not save up particles for later.
        emitCounter_ = 0.0;
        return;
    }
    // Fractions carry over between steps: 90 per second at 60 steps a second adds 1.5 each time,
    // giving one and two particles in turn.
    emitCounter_ += seconds * emissionRate_;
    // A rate too high to count (an endless one from a zero life) fills up at once.
    if (!std::isfinite(emitCounter_)) emitCounter_ = double(totalParticles_);
    // The small slack keeps sums such as 10 x 0.1 s from falling just short.
    while (int(particles_.size()) < totalParticles_ && emitCounter_ >= 1.0 - 1e-6) {
        addParticle();
        // The slack can leave the counter a hair below zero; carrying that on keeps the long-run
        // total from creeping up.
        emitCounter_ -= 1.0;
    }
}

void ParticleSystem::addParticle() {
    Particle p;
    p.bornOrigin = worldOrigin();
    p.timeToLive = std::max(0.f, life_ + lifeVar_ * random11());
    // The smallest positive float stands in for a zero life in the divisions below. The huge rates
    // this may give are never applied, since stepParticles drops such a particle before using
    // them.
    const float life = std::max(p.timeToLive, std::numeric_limits<float>::min());

    p.pos = {posVar_.x * random11(), posVar_.y * random11()};

    // Ten draws in a fixed order keep the sequence of numbers stable.
    const float sr = random11(), sg = random11(), sb = random11(), sa = random11();
    const float er = random11(), eg = random11(), eb = random11(), ea = random11();
    // The factors are drawn beforehand because C++ leaves the order of evaluating function
    // arguments open, and colours could then differ between compilers.
    p.color = varied(startColor_, startColorVar_, sr, sg, sb, sa);
    const Color4F end = varied(endColor_, endColorVar_, er, eg, eb, ea);
    // Change per second: alpha falling from 0.35 to 0 over 3.5 s is -0.1.
    p.deltaColor = {(end.r - p.color.r) / life, (end.g - p.color.g) / life,
                    (end.b - p.color.b) / life, (end.a - p.color.a) / life};

    p.size = std::max(0.f, startSize_ + startSizeVar_ * random11());
    // An exact comparison with the marker value. No random number is drawn here, so the choice
    // shifts the sequence for all later draws.
    if (endSize_ == kEndSizeSameAsStart) {
        p.deltaSize = 0.f;
    } else {
        const float endSize = std::max(0.f, endSize_ + endSizeVar_ * random11());
        p.deltaSize = (endSize - p.size) / life;
    }

    p.rotation = startSpin_ + startSpinVar_ * random11();
    const float endSpin = endSpin_ + endSpinVar_ * random11();
    p.deltaRotation = (endSpin - p.rotation) / life;

    const float angle = (angle_ + angleVar_ * random11()) * kDegToRad;
    if (mode_ == EmitterMode::Gravity) {
        const float speed = speed_ + speedVar_ * random11();
        p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = radialAccel_ + radialAccelVar_ * random11();
        p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * random11();
    } else {
        p.angle = angle;
        p.radius = startRadius_ + startRadiusVar_ * random11();
        const float endRadius = endRadius_ + endRadiusVar_ * random11();
        p.deltaRadius = (endRadius - p.radius) / life;
        // Holds radians per second once converted, to match the angle it is added to in
        // stepParticles: 90 degrees becomes about 1.571.
        p.degreesPerSecond = (rotatePerSecond_ + rotatePerSecondVar_ * random11()) * kDegToRad;
        // The emission point spread moves the circle's centre.
        p.centre = p.pos;
        p.pos = p.centre + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    particles_.push_back(p);
    if (showsChanges()) DrawRevision::bump();
}

void ParticleSystem::stepParticles(float dt) {
    for (Particle& p : particles_) {
        p.timeToLive -= dt;
        // The dead are only skipped here and erased together after the loop, since erasing inside
        // it would invalidate the iteration.
        if (p.timeToLive <= 0.f) continue;
        if (mode_ == EmitterMode::Gravity) {
            Vec2 radial;
            const float len = p.pos.length();
            // Exactly on the emission point there is no outward direction, and dividing by the
            // length would give NaN.
            if (len > 0.f) radial = p.pos / len;
            // The outward unit vector turned a quarter counterclockwise: (1, 0) becomes (0, 1).
            // This must be taken before the next line scales the vector by the radial
            // acceleration.
            const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAccel;
            radial = radial * p.radialAccel;
            // Velocity changes first and the new velocity then moves the particle; swapping the
            // two would alter the paths.
            p.dir += (radial + tangential + gravity_) * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = p.centre + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.timeToLive <= 0.f; });
}

// --- drawing ---------------------------------------------------------------------------

void ParticleSystem::draw(Renderer& renderer, const Affine& world) {
    if (particles_.empty()) return;
    const Vec2 origin = world.apply({0.f, 0.f});
    const float opacity = getOpacity() / 255.f;
    // The buffers are members, and clearing keeps their memory, so steady drawing need not
    // allocate each frame.
    vertices_.clear();
    indices_.clear();
    vertices_.reserve(particles_.size() * 4);
    indices_.reserve(particles_.size() * 6);
    for (const Particle& p : particles_) {
        const float h = p.size * 0.5f;
        const float rad = p.rotation * kDegToRad;
        // Clockwise rotation with y up.
        const float cs = std::cos(rad), sn = std::sin(rad);
        auto corner = [&](float x, float y) {
            const Vec2 local = p.pos + Vec2(x * cs + y * sn, -x * sn + y * cs);
            return world.apply(local) + (p.bornOrigin - origin);
        };
        // Colours are multiplied by alpha as the blending expects: red 0.8 at alpha 0.35 and full
        // opacity becomes 71, with alpha 89.
        const float a = clamp01(p.color.a) * opacity;
        const Color4B c{toByte(p.color.r * a), toByte(p.color.g * a), toByte(p.color.b * a),
                        toByte(a)};
        const int base = int(vertices_.size());
        vertices_.push_back({corner(-h, -h), c, {0.f, 1.f}});
        vertices_.push_back({corner(h, -h), c, {1.f, 1.f}});
        vertices_.push_back({corner(-h, h), c, {0.f, 0.f}});
        vertices_.push_back({corner(h, h), c, {1.f, 0.f}});
        // Two triangles sharing the diagonal between corners 1 and 2. The second particle has base
        // 4 and so uses 4, 5, 6 and 6, 5, 7.
        for (int k : {0, 1, 2, 2, 1, 3}) indices_.push_back(base + k);
    }
    renderer.drawTriangles(texture_.get(), vertices_.data(), int(vertices_.size()), indices_.data(),
                           int(indices_.size()), blend_);
}

}  // namespace eng
