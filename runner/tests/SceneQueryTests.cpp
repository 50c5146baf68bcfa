/*
 * Checks how sprites are found by the name of their picture, when a node counts as shown, and how
 * a scene tree is printed. Each test hangs a small tree under the fixture's fresh scene and hands
 * it to SceneQuery. The shared pointers live for the whole test, so the raw pointers that come
 * back can be compared with get().
 */
#include <gtest/gtest.h>

#include <vector>

#include "SceneQuery.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace runner {
namespace {

// A sprite showing `picture` (no such file: it keeps the name), w x h at `at`.
std::shared_ptr<eng::Sprite> sprite(const char* picture, eng::Vec2 at, float w = 100,
                                    float h = 50) {
    auto s = eng::Sprite::create(picture);
    // This gives the sprite its content size, which the dump test reads back as size=.
    s->setTextureRect({0, 0, w, h});
    s->setPosition(at);
    return s;
}

class SceneQueryTest : public ::testing::Test {
protected:
    std::shared_ptr<eng::Scene> scene = eng::Scene::create("TestScene");
};

TEST_F(SceneQueryTest, PicksTheTopmostVisibleSpriteElseTheTopmostHiddenOne) {
    auto low = sprite("btn.png", {100, 100});
    auto high = sprite("btn.png", {300, 300});
    auto hiddenTop = sprite("btn.png", {500, 500});
    // The order of adding differs from the z order: low is the last visible sprite added, yet high
    // must win with z 5.
    scene->addChild(high, 5);
    scene->addChild(low, 1);
    scene->addChild(hiddenTop, 9);
    hiddenTop->setVisible(false);

    EXPECT_EQ(SceneQuery::pick(*scene, "btn.png"), high.get());
    high->setOpacity(0);  // fully transparent counts as not shown
    EXPECT_EQ(SceneQuery::pick(*scene, "btn.png"), low.get());
    // Now none of the three is shown, so the highest z among the hidden ones, 9, decides instead
    // of the answer being null.
    low->setVisible(false);
    EXPECT_EQ(SceneQuery::pick(*scene, "btn.png"), hiddenTop.get());
    EXPECT_EQ(SceneQuery::pick(*scene, "other.png"), nullptr);
}

TEST_F(SceneQueryTest, FollowsDrawOrderThroughParentsAndNegativeZ) {
    auto parent = sprite("parent.png", {320, 480});
    auto under = sprite("same.png", {0, 0});
    auto over = sprite("same.png", {10, 10});
    parent->addChild(over, 1);
    parent->addChild(under, -1);  // drawn before its parent
    auto later = sprite("same.png", {20, 20});
    scene->addChild(parent, 0);
    scene->addChild(later, 0);  // same z, added last: drawn last

    const auto order = SceneQuery::spritesShowing(*scene, "same.png");
    // From back to front: under comes before its parent, over after it, and the parent's whole
    // subtree before later.
    EXPECT_EQ(order, (std::vector<eng::Sprite*>{under.get(), over.get(), later.get()}));
}

TEST_F(SceneQueryTest, AHiddenAncestorHidesTheSprite) {
    auto panel = eng::Node::create();
    auto button = sprite("yes.png", {0, 0});
    panel->addChild(button);
    scene->addChild(panel);
    EXPECT_TRUE(SceneQuery::isShown(*button));
    panel->setOpacity(0);  // opacity does not cascade
    EXPECT_TRUE(SceneQuery::isShown(*button));
    panel->setVisible(false);
    EXPECT_FALSE(SceneQuery::isShown(*button));
}

TEST_F(SceneQueryTest, DumpsOneIndentedLinePerNode) {
    auto parent = sprite("a.png", {320, 480}, 200, 100);
    parent->setTag(7);
    // The drawn size becomes 400 x 200 around the centre, so the bottom-left corner is at 320 -
    // 200 = 120 and 480 - 100 = 380.
    parent->setScale(2);
    auto child = sprite("b.png", {0, 0}, 10, 10);
    child->setVisible(false);
    parent->addChild(child, 3);
    scene->addChild(parent, 2);

    std::vector<std::string> lines;
    SceneQuery::dump(*scene, [&](const std::string& l) { lines.push_back(l); });
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              "Scene \"\" center=320,480 size=640x960 scale=1,1 rotation=0 z=0 tag=-1 "
              "opacity=255 visible");
    EXPECT_EQ(lines[1],
              "  Sprite \"a.png\" center=320,480 size=200x100 scale=2,2 rotation=0 z=2 tag=7 "
              "opacity=255 visible");
    // The child's centre in world space: the parent's bottom-left corner
    // (120, 380); the box is in world space, its size the content size.
    EXPECT_EQ(lines[2],
              "    Sprite \"b.png\" center=120,380 size=10x10 scale=1,1 rotation=0 z=3 tag=-1 "
              "opacity=255 hidden");
}

}  // namespace
}  // namespace runner
