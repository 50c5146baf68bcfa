#pragma once
// Particle emitters: from a particle description file (.plist), or one of the
// built-in presets (smoke, explosion). Every setting can be changed at runtime.
//
// Units: sizes are diameters in points, angles in degrees (emission angle
// counter-clockwise from +x, so 90 is straight up; spins clockwise like node
// rotation), speeds in points per second, times in seconds, colours 0..1.
//
// Space: particles move in the emitter's own space, but each one remembers the
// emitter's world origin when it was born and is drawn shifted by how far the
// emitter has moved since. So particles stay where they were emitted when the
// emitter (or any ancestor) moves, while the emitter's scale and rotation still
// shape the whole system (a scale of 0.7 makes a smaller stream).
//
// Stepping happens in update(), scheduled while the system is running in a
// scene. Randomness comes from the system's own seeded generator, so a run is
// repeatable: the same seed and the same steps give the same particles.

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Render.h"
#include "engine/Texture.h"

namespace eng {

class PlistValue;

class ParticleSystem : public Node {
public:
    enum class EmitterMode { Gravity, Radius };

    // Emits until stopped.
    static constexpr float kDurationInfinite = -1.f;
    // An end size of -1 means "the same as the start size".
    static constexpr float kEndSizeSameAsStart = -1.f;

    struct Particle {
        Vec2 pos;         // emitter space, relative to the emitter's origin
        Vec2 bornOrigin;  // the emitter's world origin at birth
        Color4F color;
        Color4F deltaColor;  // per second
        float size = 0.f;
        float deltaSize = 0.f;
        float rotation = 0.f;
        float deltaRotation = 0.f;
        float timeToLive = 0.f;
        // gravity mode
        Vec2 dir;  // velocity, points per second
        float radialAccel = 0.f;
        float tangentialAccel = 0.f;
        // radius mode
        Vec2 centre;        // emitter space
        float angle = 0.f;  // radians
        float degreesPerSecond = 0.f;
        float radius = 0.f;
        float deltaRadius = 0.f;
    };

    ParticleSystem();
    // Loads a description (a resource path or a full path). A missing or broken
    // file is logged and gives a system that emits nothing.
    static std::shared_ptr<ParticleSystem> create(const std::string& descriptionPath);
    // An empty system with default settings and the soft dot texture.
    static std::shared_ptr<ParticleSystem> createEmpty();
    // Soft grey smoke rising slowly, endless.
    static std::shared_ptr<ParticleSystem> createSmoke();
    // A short burst of particles flying out in every direction.
    static std::shared_ptr<ParticleSystem> createExplosion();

    const char* kind() const override { return "ParticleSystem"; }

    // Applies a parsed description; `folder` (a resource folder, as the
    // description's path) is where its texture file is looked for first.
    // False (and logged) when the texture cannot be found.
    bool applyDescription(const PlistValue& description, const std::string& folder,
                          const std::string& nameForLog);

    // --- life ----------------------------------------------------------------
    // Restarts emission from the start; particles alive are dropped.
    void resetSystem();
    // Ends emission; particles alive live out their life.
    void stopSystem();
    // Emitting (not yet stopped and within its duration).
    bool isActive() const { return active_; }
    int getParticleCount() const { return int(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Where particle i is, in world space.
    Vec2 particleWorldPosition(size_t i) const;
    // Removes the system from its parent once stopped and empty.
    void setAutoRemoveOnFinish(bool on) { autoRemoveOnFinish_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    // Reseeds this system's generator.
    void setRandomSeed(uint32_t seed) { rng_.seed(seed); }

    // --- emission --------------------------------------------------------------
    // Most particles alive at once.
    void setTotalParticles(int n);
    int getTotalParticles() const { return totalParticles_; }
    // Particles per second.
    void setEmissionRate(float perSecond);
    float getEmissionRate() const { return emissionRate_; }
    // Seconds of emission; -1 (kDurationInfinite) until stopped.
    void setDuration(float seconds) { duration_ = seconds; }
    float getDuration() const { return duration_; }
    void setLife(float s) { life_ = s; }
    float getLife() const { return life_; }
    void setLifeVar(float s) { lifeVar_ = s; }
    float getLifeVar() const { return lifeVar_; }
    // Emission point spread (+- per axis) around the emitter's origin.
    void setPosVar(Vec2 v) { posVar_ = v; }
    Vec2 getPosVar() const { return posVar_; }
    void setAngle(float degrees) { angle_ = degrees; }
    float getAngle() const { return angle_; }
    void setAngleVar(float degrees) { angleVar_ = degrees; }
    float getAngleVar() const { return angleVar_; }
    void setEmitterMode(EmitterMode m) { mode_ = m; }
    EmitterMode getEmitterMode() const { return mode_; }

    // --- gravity mode ------------------------------------------------------------
    void setGravity(Vec2 g) { gravity_ = g; }
    Vec2 getGravity() const { return gravity_; }
    void setSpeed(float s) { speed_ = s; }
    float getSpeed() const { return speed_; }
    void setSpeedVar(float s) { speedVar_ = s; }
    float getSpeedVar() const { return speedVar_; }
    void setRadialAccel(float a) { radialAccel_ = a; }
    float getRadialAccel() const { return radialAccel_; }
    void setRadialAccelVar(float a) { radialAccelVar_ = a; }
    float getRadialAccelVar() const { return radialAccelVar_; }
    void setTangentialAccel(float a) { tangentialAccel_ = a; }
    float getTangentialAccel() const { return tangentialAccel_; }
    void setTangentialAccelVar(float a) { tangentialAccelVar_ = a; }
    float getTangentialAccelVar() const { return tangentialAccelVar_; }

    // --- radius mode (particles circle the emitter) --------------------------------
    void setStartRadius(float r) { startRadius_ = r; }
    float getStartRadius() const { return startRadius_; }
    void setStartRadiusVar(float r) { startRadiusVar_ = r; }
    float getStartRadiusVar() const { return startRadiusVar_; }
    void setEndRadius(float r) { endRadius_ = r; }
    float getEndRadius() const { return endRadius_; }
    void setEndRadiusVar(float r) { endRadiusVar_ = r; }
    float getEndRadiusVar() const { return endRadiusVar_; }
    void setRotatePerSecond(float degrees) { rotatePerSecond_ = degrees; }
    float getRotatePerSecond() const { return rotatePerSecond_; }
    void setRotatePerSecondVar(float degrees) { rotatePerSecondVar_ = degrees; }
    float getRotatePerSecondVar() const { return rotatePerSecondVar_; }

    // --- look ------------------------------------------------------------------------
    void setStartSize(float s) { startSize_ = s; }
    float getStartSize() const { return startSize_; }
    void setStartSizeVar(float s) { startSizeVar_ = s; }
    float getStartSizeVar() const { return startSizeVar_; }
    void setEndSize(float s) { endSize_ = s; }
    float getEndSize() const { return endSize_; }
    void setEndSizeVar(float s) { endSizeVar_ = s; }
    float getEndSizeVar() const { return endSizeVar_; }
    void setStartSpin(float degrees) { startSpin_ = degrees; }
    float getStartSpin() const { return startSpin_; }
    void setStartSpinVar(float degrees) { startSpinVar_ = degrees; }
    float getStartSpinVar() const { return startSpinVar_; }
    void setEndSpin(float degrees) { endSpin_ = degrees; }
    float getEndSpin() const { return endSpin_; }
    void setEndSpinVar(float degrees) { endSpinVar_ = degrees; }
    float getEndSpinVar() const { return endSpinVar_; }
    void setStartColor(Color4F c) { startColor_ = c; }
    Color4F getStartColor() const { return startColor_; }
    void setStartColorVar(Color4F c) { startColorVar_ = c; }
    Color4F getStartColorVar() const { return startColorVar_; }
    void setEndColor(Color4F c) { endColor_ = c; }
    Color4F getEndColor() const { return endColor_; }
    void setEndColorVar(Color4F c) { endColorVar_ = c; }
    Color4F getEndColorVar() const { return endColorVar_; }

    // Colours are premultiplied, so additive is (one, one) and normal is
    // (one, one minus source alpha).
    void setBlendAdditive(bool additive);
    bool isBlendAdditive() const;
    void setBlendFunc(BlendFunc b) { assignShown(blend_, b); }
    BlendFunc getBlendFunc() const { return blend_; }

    // nullptr falls back to the soft dot texture.
    void setTexture(std::shared_ptr<Texture> texture);
    // A resource path; a missing picture is logged and the texture is kept.
    void setTexture(const std::string& picture);
    const std::shared_ptr<Texture>& getTexture() const { return texture_; }
    // The soft round dot the presets use (white, premultiplied), made once.
    static std::shared_ptr<Texture> softDotTexture();

    // --- node hooks --------------------------------------------------------------------
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    // One batched draw of every living particle.
    void draw(Renderer& renderer, const Affine& world) override;

private:
    float random11();  // uniform in [-1, 1]
    void emitParticles(double seconds);
    void addParticle();
    void stepParticles(float dt);
    Vec2 worldOrigin() const;

    std::mt19937 rng_;
    std::vector<Particle> particles_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;

    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
    double elapsed_ = 0.0;
    double emitCounter_ = 0.0;

    int totalParticles_ = 0;
    float emissionRate_ = 0.f;
    float duration_ = kDurationInfinite;
    float life_ = 1.f;
    float lifeVar_ = 0.f;
    Vec2 posVar_;
    float angle_ = 90.f;
    float angleVar_ = 0.f;
    EmitterMode mode_ = EmitterMode::Gravity;

    Vec2 gravity_;
    float speed_ = 0.f;
    float speedVar_ = 0.f;
    float radialAccel_ = 0.f;
    float radialAccelVar_ = 0.f;
    float tangentialAccel_ = 0.f;
    float tangentialAccelVar_ = 0.f;

    float startRadius_ = 0.f;
    float startRadiusVar_ = 0.f;
    float endRadius_ = 0.f;
    float endRadiusVar_ = 0.f;
    float rotatePerSecond_ = 0.f;
    float rotatePerSecondVar_ = 0.f;

    float startSize_ = 10.f;
    float startSizeVar_ = 0.f;
    float endSize_ = kEndSizeSameAsStart;
    float endSizeVar_ = 0.f;
    float startSpin_ = 0.f;
    float startSpinVar_ = 0.f;
    float endSpin_ = 0.f;
    float endSpinVar_ = 0.f;
    Color4F startColor_{1.f, 1.f, 1.f, 1.f};
    Color4F startColorVar_{0.f, 0.f, 0.f, 0.f};
    Color4F endColor_{1.f, 1.f, 1.f, 0.f};
    Color4F endColorVar_{0.f, 0.f, 0.f, 0.f};

    BlendFunc blend_ = BlendFunc::NORMAL;
    std::shared_ptr<Texture> texture_;
};

}  // namespace eng
