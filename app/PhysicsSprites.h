#pragma once
// Fruit pieces that fall under physics into an open container and settle there:
// one Box2D world per scene, the container's static edges, and sprites that
// follow the dynamic bodies driving them. 32 design points make a metre; y
// grows upwards in design space and in the world alike.
//
// A scene layer owns one as a member; the world lives as long as the layer:
//
//   // Body positions in design points, edge ends in metres from the body.
//   constexpr PhysicsContainerEdge kContainer[] = {
//       {.bodyPosition = {321.f, 533.f}, .from = {-2.2f, 0.f}, .to = {2.2f, 0.f}},  // floor
//       {.bodyPosition = {257.f, 585.f}, .from = {0.2f, 1.75f}, .to = {0.2f, -1.75f}},
//       {.bodyPosition = {377.f, 585.f}, .from = {0.2f, 1.75f}, .to = {0.2f, -1.75f}},
//   };
//   bool MyScene::init() {
//       ...
//       physics_.CreatePhysics(*this, kContainer, /*pieceZ=*/0);
//       ...
//       scheduleUpdate();                     // before enabling touches
//   }
//   void MyScene::update(float) { physics_.step(); }
//   void MyScene::pickBowl(int kind) { physics_.setSelectedFruit(kind); }
//   void MyScene::SpawnTopping() {
//       // Circle, density 1, restitution 0, friction 0.1, gravity scale 5, dynamic.
//       physics_.AddPhysicsSprite(piecePicture, {300.f + r * 30.f, 752.9575f});
//   }
//   // Done with the pieces: fade their pictures; the bodies keep resting.
//   for (const auto& piece : physics_.sprites()) piece->runAction(act::fadeOut(3.f));

#include <box2d/box2d.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"

enum class PhysicsShapes : int { Circle = 0, Box = 1 };

// One static side of the container: a body at a design point carrying one
// edge whose ends are given in metres relative to it.
struct PhysicsContainerEdge {
    eng::Vec2 bodyPosition{};  // design points
    eng::Vec2 from{};          // metres from the body
    eng::Vec2 to{};
};

class PhysicsSprites {
public:
    static constexpr float kPointsPerMetre = 32.f;
    static constexpr float kDegreesPerRadian = 57.29578f;
    // Metres per second squared along y, before each body's gravity scale.
    static constexpr float kGravityY = -10.f;

    PhysicsSprites() = default;
    PhysicsSprites(const PhysicsSprites&) = delete;
    PhysicsSprites& operator=(const PhysicsSprites&) = delete;

    // Builds the world (continuous collision on, sleeping allowed) and one
    // static body per container edge. Pieces become children of `layer` at
    // `pieceZ`; the layer must own this object. A second call is logged and
    // ignored: the scene keeps one world.
    void CreatePhysics(eng::Layer& layer, std::span<const PhysicsContainerEdge> container,
                       int pieceZ);

    // The fruit kind chosen in the scene, 0 before a choice, then 1 to 4. It
    // picks the circle radius: half the picture's width for kinds 1 and 3,
    // width / 1.9 for kinds 2 and 4, and 0 for anything else.
    void setSelectedFruit(int kind) { selectedFruit_ = kind; }
    int selectedFruit() const { return selectedFruit_; }

    // A sprite of `path` at `position` (design points) on the layer at full
    // opacity, driven by a new body. Sizes come from the picture's unscaled
    // content size: a circle centred on the body, or a box of the picture.
    // The defaults are the values every fruit piece uses. Returns the sprite,
    // or nullptr (logged) before CreatePhysics.
    std::shared_ptr<eng::Sprite> AddPhysicsSprite(const std::string& path, eng::Vec2 position,
                                                  PhysicsShapes shape = PhysicsShapes::Circle,
                                                  float density = 1.f, float restitution = 0.f,
                                                  float friction = 0.1f, float gravityScale = 5.f,
                                                  b2BodyType bodyType = b2_dynamicBody);

    // The per-frame step: advances the world by half the director's frame
    // interval (1/120 s at 60 frames per second) with one velocity and one
    // position iteration, whatever time the frame really took, then moves every
    // piece's sprite to its body's position and rotation. Does nothing before
    // CreatePhysics.
    void step();

    // Every sprite AddPhysicsSprite made, in creation order, retained here too.
    const std::vector<std::shared_ptr<eng::Sprite>>& sprites() const { return sprites_; }
    // nullptr before CreatePhysics.
    b2World* world() const { return world_.get(); }

private:
    b2Shape* makeShape(PhysicsShapes shape, eng::Size size, b2CircleShape& circle,
                       b2PolygonShape& box) const;

    eng::Layer* layer_ = nullptr;
    int pieceZ_ = 0;
    int selectedFruit_ = 0;
    std::unique_ptr<b2World> world_;
    std::vector<std::shared_ptr<eng::Sprite>> sprites_;
};
