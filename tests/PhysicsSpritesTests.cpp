// Fruit pieces under physics: they fall into the container, settle on its floor
// or on the pieces before them, and their sprites follow their bodies.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "KitchenTestPictures.h"
#include "ShellTestSupport.h"
#include "app/PhysicsSprites.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Scene.h"

namespace {

using eng::Vec2;
namespace act = eng::act;

constexpr const char* kPiece = "pieces/piece.png";  // 50 x 50
constexpr const char* kSlab = "pieces/slab.png";    // 60 x 20
constexpr float kPieceWidth = 50.f;

// The glazing machine's box: a floor at y = 533 from x = 250.6 to 391.4 and
// upright walls at x = 263.4 and 383.4 from y = 529 to 641.
constexpr PhysicsContainerEdge kMachineBox[] = {
    {.bodyPosition = {321.f, 533.f}, .from = {-2.2f, 0.f}, .to = {2.2f, 0.f}},
    {.bodyPosition = {257.f, 585.f}, .from = {0.2f, 1.75f}, .to = {0.2f, -1.75f}},
    {.bodyPosition = {377.f, 585.f}, .from = {0.2f, 1.75f}, .to = {0.2f, -1.75f}},
};
constexpr float kMachineFloorY = 533.f;
constexpr float kMachineLeftWallX = 263.4f;
constexpr float kMachineRightWallX = 383.4f;

// The milk bowl: a floor at y = 330 between two walls slanting outwards.
constexpr PhysicsContainerEdge kMilkBowl[] = {
    {.bodyPosition = {321.f, 330.f}, .from = {-2.7f, 0.f}, .to = {2.7f, 0.f}},
    {.bodyPosition = {391.f, 310.f}, .from = {3.f, 3.f}, .to = {0.2f, 0.f}},
    {.bodyPosition = {151.f, 310.f}, .from = {0.2f, 3.f}, .to = {3.f, 0.f}},
};

// A scene layer with pieces, as the physics scenes build it.
class PiecesLayer : public eng::Layer {
public:
    static std::shared_ptr<eng::Scene> scene(std::span<const PhysicsContainerEdge> container) {
        container_ = container;
        return eng::Scene::withLayer<PiecesLayer>("PiecesLayer");
    }
    bool init() override {
        physics.CreatePhysics(*this, container_, 1);
        physics.setSelectedFruit(1);
        scheduleUpdate();
        return true;
    }
    void update(float) override { physics.step(); }

    PhysicsSprites physics;

private:
    static inline std::span<const PhysicsContainerEdge> container_;
};

b2Body* bodyOf(const PhysicsSprites& physics, const eng::Sprite& sprite) {
    for (b2Body* b = physics.world()->GetBodyList(); b; b = b->GetNext())
        if (b->GetUserData().pointer == reinterpret_cast<uintptr_t>(&sprite)) return b;
    return nullptr;
}

class PhysicsSpritesTest : public shelltest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        pictures_.add(kPiece, 50, 50);
        pictures_.add(kSlab, 60, 20);
    }

    PiecesLayer& start(std::span<const PhysicsContainerEdge> container) {
        auto scene = PiecesLayer::scene(container);
        auto* layer = dynamic_cast<PiecesLayer*>(scene->getChildren().at(0).get());
        run(std::move(scene));
        frames(1);
        return *layer;
    }

    // The sprite shows its body's pose, in design points and clockwise degrees.
    static void expectFollows(const PhysicsSprites& physics, const eng::Sprite& sprite) {
        const b2Body* body = bodyOf(physics, sprite);
        ASSERT_NE(body, nullptr);
        EXPECT_FLOAT_EQ(sprite.getPositionX(), body->GetPosition().x * 32.f);
        EXPECT_FLOAT_EQ(sprite.getPositionY(), body->GetPosition().y * 32.f);
        EXPECT_FLOAT_EQ(sprite.getRotation(), -body->GetAngle() * 57.29578f);
    }

private:
    kitchentest::PictureFolder pictures_{"pieces"};
};

TEST_F(PhysicsSpritesTest, PiecesDroppedOneByOneFallInAndComeToRestInsideTheBox) {
    PiecesLayer& layer = start(kMachineBox);
    // Three pieces 0.333 s apart from the machine's spawn line.
    for (float x : {300.f, 330.f, 312.f}) {
        auto piece = layer.physics.AddPhysicsSprite(kPiece, {x, 752.9575f});
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->getParent(), &layer);
        EXPECT_EQ(piece->getLocalZOrder(), 1);
        EXPECT_EQ(piece->getOpacity(), 255);
        wait(0.333f);
        expectFollows(layer.physics, *piece);
        EXPECT_LT(piece->getPositionY(), 752.9575f) << "it falls";
    }
    wait(10.f);

    const float radius = kPieceWidth / 2.f;
    float lowest = 1e9f;
    for (const auto& piece : layer.physics.sprites()) {
        expectFollows(layer.physics, *piece);
        const Vec2 p = piece->getPosition();
        EXPECT_GT(p.x - radius, kMachineLeftWallX - 1.f);
        EXPECT_LT(p.x + radius, kMachineRightWallX + 1.f);
        EXPECT_GT(p.y - radius, kMachineFloorY - 1.f) << "not through the floor";
        lowest = std::min(lowest, p.y);
        const b2Body* body = bodyOf(layer.physics, *piece);
        EXPECT_LT(body->GetLinearVelocity().Length(), 0.05f) << "at rest";
    }
    EXPECT_NEAR(lowest, kMachineFloorY + radius, 1.5f) << "one lies on the floor";
    // Two fit side by side between the walls, so the third rests on them.
    float highest = 0.f;
    for (const auto& piece : layer.physics.sprites())
        highest = std::max(highest, piece->getPositionY());
    EXPECT_GT(highest, kMachineFloorY + 2.f * radius);
}

TEST_F(PhysicsSpritesTest, SpritesTurnWithTheirBodiesAsPiecesRollDownASlantedWall) {
    PiecesLayer& layer = start(kMilkBowl);
    // Above the right wall, clear of the floor: it lands on the slope and rolls in.
    auto piece = layer.physics.AddPhysicsSprite(kPiece, {450.f, 552.9575f});
    bool turned = false;
    for (int i = 0; i < 600; ++i) {
        frames(1);
        expectFollows(layer.physics, *piece);
        turned = turned || std::abs(piece->getRotation()) > 10.f;
    }
    EXPECT_TRUE(turned);
    EXPECT_LT(piece->getPositionX(), 416.f) << "rolled down into the bowl";
    EXPECT_NEAR(piece->getPositionY(), 330.f + kPieceWidth / 2.f, 1.5f);
}

TEST_F(PhysicsSpritesTest, WorldAdvancesAFixedHalfFramePerFrameWhateverTheFrameTook) {
    PiecesLayer& layer = start(kMachineBox);
    auto piece = layer.physics.AddPhysicsSprite(kPiece, {320.f, 900.f});
    // A phone managing 30 frames a second: each frame still moves the world by
    // 1/120 s, so after 12 frames the piece has fallen as far as at 60.
    for (int i = 0; i < 12; ++i) eng::Director::getInstance().mainLoop(1.f / 30.f);
    const b2Body* body = bodyOf(layer.physics, *piece);
    ASSERT_NE(body, nullptr);
    // 12 steps of 1/120 s under 50 m/s^2 (gravity scale 5).
    EXPECT_NEAR(body->GetLinearVelocity().y, -50.f * 12.f / 120.f, 1e-3f);
}

TEST_F(PhysicsSpritesTest, AFadedPieceStillHoldsUpTheNextOne) {
    PiecesLayer& layer = start(kMachineBox);
    auto first = layer.physics.AddPhysicsSprite(kPiece, {323.f, 752.9575f});
    wait(4.f);
    const float restingY = first->getPositionY();
    first->runAction(act::fadeOut(3.f));
    wait(3.5f);
    EXPECT_EQ(first->getOpacity(), 0);

    auto second = layer.physics.AddPhysicsSprite(kPiece, {323.f, 752.9575f});
    wait(6.f);
    EXPECT_NEAR(first->getPositionY(), restingY, 1.f);
    EXPECT_GT(second->getPositionY(), restingY + kPieceWidth / 2.f) << "on top, not through";
    EXPECT_EQ(layer.physics.world()->GetBodyCount(), 3 + 2);
}

struct RadiusCase {
    int selectedFruit;
    float radiusMetres;
};

TEST_F(PhysicsSpritesTest, CircleRadiusFollowsTheChosenFruitAndBoxesThePicture) {
    PiecesLayer& layer = start(kMachineBox);
    const RadiusCase cases[] = {
        {1, 50.f / 32.f * 0.5f},
        {3, 50.f / 32.f * 0.5f},
        {2, 50.f / 32.f / 1.9f},
        {4, 50.f / 32.f / 1.9f},
        {0, 0.f},
    };
    for (const RadiusCase& c : cases) {
        layer.physics.setSelectedFruit(c.selectedFruit);
        auto piece = layer.physics.AddPhysicsSprite(kPiece, {320.f, 800.f});
        const b2Shape* shape = bodyOf(layer.physics, *piece)->GetFixtureList()->GetShape();
        ASSERT_EQ(shape->GetType(), b2Shape::e_circle);
        EXPECT_FLOAT_EQ(shape->m_radius, c.radiusMetres) << "fruit " << c.selectedFruit;
    }

    auto slab = layer.physics.AddPhysicsSprite(kSlab, {320.f, 800.f}, PhysicsShapes::Box);
    const b2Fixture* fixture = bodyOf(layer.physics, *slab)->GetFixtureList();
    ASSERT_EQ(fixture->GetType(), b2Shape::e_polygon);
    b2AABB box;
    fixture->GetShape()->ComputeAABB(&box, b2Transform({0.f, 0.f}, b2Rot(0.f)), 0);
    // Half the picture each way, plus Box2D's skin.
    EXPECT_NEAR(box.upperBound.x, 30.f / 32.f + b2_polygonRadius, 1e-5f);
    EXPECT_NEAR(box.upperBound.y, 10.f / 32.f + b2_polygonRadius, 1e-5f);
}

TEST_F(PhysicsSpritesTest, NothingIsMadeBeforeTheWorldAndASecondWorldIsRefused) {
    eng::Layer layer;
    PhysicsSprites physics;
    EXPECT_EQ(physics.AddPhysicsSprite(kPiece, {0.f, 0.f}), nullptr);
    physics.step();  // no world yet: nothing to do
    EXPECT_TRUE(layer.getChildren().empty());

    physics.CreatePhysics(layer, kMachineBox, 0);
    b2World* world = physics.world();
    physics.CreatePhysics(layer, kMilkBowl, 0);
    EXPECT_EQ(physics.world(), world);
    EXPECT_EQ(world->GetBodyCount(), 3);
}

TEST_F(PhysicsSpritesTest, TheWorldAndItsPiecesGoWithTheScene) {
    std::weak_ptr<eng::Node> layer;
    std::weak_ptr<eng::Sprite> piece;
    {
        PiecesLayer& l = start(kMachineBox);
        layer = l.sharedFromThis();
        piece = l.physics.AddPhysicsSprite(kPiece, {320.f, 752.9575f});
        wait(1.f);
    }
    ASSERT_FALSE(piece.expired());
    eng::Director::getInstance().reset();
    EXPECT_TRUE(layer.expired()) << "the layer, and with it its world, is freed";
    EXPECT_TRUE(piece.expired());
}

}  // namespace
