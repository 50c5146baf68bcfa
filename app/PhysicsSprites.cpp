/*
 * Couples Box2D bodies to sprites. CreatePhysics has to come first; AddPhysicsSprite then makes a
 * sprite and a body carrying its address, and step advances the world and copies each body's place
 * and angle to its sprite. The copying goes one way, so a position or rotation set on a piece by
 * hand lasts only until the next step. A circle's radius is fixed when the piece is made, so
 * choosing another fruit later changes new pieces only.
 */
#include "app/PhysicsSprites.h"

#include "engine/Director.h"
#include "engine/Log.h"

namespace {

// Design point (320, 480) becomes (10, 15) in the world.
b2Vec2 toMetres(eng::Vec2 p) {
    return {p.x / PhysicsSprites::kPointsPerMetre, p.y / PhysicsSprites::kPointsPerMetre};
}

// A picture 64 points wide is 2 metres, giving a radius of 1 for kinds 1 and 3 and about 1.05 for
// kinds 2 and 4, slightly more than the picture.
float circleRadiusMetres(int selectedFruit, float widthPoints) {
    const float width = widthPoints / PhysicsSprites::kPointsPerMetre;
    switch (selectedFruit) {
        case 1:
        case 3:
            return width * 0.5f;
        case 2:
        case 4:
            return width / 1.9f;
        default:
            return 0.f;
    }
}

}  // namespace

void PhysicsSprites::CreatePhysics(eng::Layer& layer,
                                   std::span<const PhysicsContainerEdge> container, int pieceZ) {
    if (world_) {
        eng::log("PhysicsSprites: the scene already has its world; CreatePhysics ignored");
        return;
    }
    layer_ = &layer;
    pieceZ_ = pieceZ;
    world_ = std::make_unique<b2World>(b2Vec2(0.f, kGravityY));
    world_->SetContinuousPhysics(true);
    world_->SetAllowSleeping(true);

    for (const PhysicsContainerEdge& side : container) {
        b2BodyDef def;  // static, no user data: the sync passes it by
        def.position = toMetres(side.bodyPosition);
        b2Body* body = world_->CreateBody(&def);
        b2EdgeShape edge;
        // The ends are in metres already and must not go through toMetres; only the body's
        // position does.
        edge.SetTwoSided({side.from.x, side.from.y}, {side.to.x, side.to.y});
        body->CreateFixture(&edge, 0.f);
    }
}

std::shared_ptr<eng::Sprite> PhysicsSprites::AddPhysicsSprite(
    const std::string& path, eng::Vec2 position, PhysicsShapes shape, float density,
    float restitution, float friction, float gravityScale, b2BodyType bodyType) {
    if (!world_) {
        eng::log("PhysicsSprites: AddPhysicsSprite(%s) before CreatePhysics; no piece made",
                 path.c_str());
        return nullptr;
    }
    auto sprite = eng::Sprite::create(path);
    sprite->setPosition(position);
    layer_->addChild(sprite, pieceZ_);
    sprite->setOpacity(255);

    b2BodyDef bodyDef;
    bodyDef.type = bodyType;
    bodyDef.position = toMetres(position);
    // The sprite stays alive in sprites_ for as long as the world does.
    bodyDef.userData.pointer = reinterpret_cast<uintptr_t>(sprite.get());
    bodyDef.gravityScale = gravityScale;

    // Both shapes can live on the stack: makeShape fills one and returns its address, and
    // CreateFixture takes its own copy.
    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef fixture;
    fixture.shape = makeShape(shape, sprite->getContentSize(), circle, box);
    fixture.density = density;
    fixture.restitution = restitution;
    fixture.friction = friction;
    fixture.isSensor = false;
    // Category 1 with a full mask matches Box2D's defaults, which the container edges keep, so
    // pieces hit the container and one another.
    fixture.filter.categoryBits = 0x0001;
    fixture.filter.maskBits = 0xFFFF;
    fixture.filter.groupIndex = 0;

    b2Body* body = world_->CreateBody(&bodyDef);
    body->CreateFixture(&fixture);
    sprites_.push_back(sprite);
    return sprite;
}

b2Shape* PhysicsSprites::makeShape(PhysicsShapes shape, eng::Size size, b2CircleShape& circle,
                                   b2PolygonShape& box) const {
    if (shape == PhysicsShapes::Box) {
        // SetAsBox wants half sizes: 64 by 32 points become 1 by 0.5 metres.
        box.SetAsBox(size.width / kPointsPerMetre * 0.5f, size.height / kPointsPerMetre * 0.5f);
        return &box;
    }
    circle.m_p.SetZero();
    circle.m_radius = circleRadiusMetres(selectedFruit_, size.width);
    if (circle.m_radius <= 0.f)
        eng::log("PhysicsSprites: no fruit kind chosen (%d); the piece has no size",
                 selectedFruit_);
    return &circle;
}

void PhysicsSprites::step() {
    if (!world_) return;
    // A fixed amount per frame, not the measured frame time: the pieces fall
    // at half speed, and slower still when frames are dropped.
    const float timeStep = float(eng::Director::getInstance().getAnimationInterval() * 0.5);
    world_->Step(timeStep, 1, 1);
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        auto* sprite = reinterpret_cast<eng::Sprite*>(body->GetUserData().pointer);
        // Container edges carry no sprite and stay where they are.
        if (!sprite) continue;
        const b2Vec2 p = body->GetPosition();
        sprite->setPosition(p.x * kPointsPerMetre, p.y * kPointsPerMetre);
        // Body angles turn counter-clockwise, sprite rotations clockwise.
        sprite->setRotation(-(body->GetAngle() * kDegreesPerRadian));
    }
}
