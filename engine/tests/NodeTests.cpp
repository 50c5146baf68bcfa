// The node tree: transforms, conversions, boxes, draw order, life cycle.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "CountingRenderer.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace eng {
namespace {

// Builds small node trees and checks them from four sides: geometry, drawing order, life cycle and
// ownership. Geometry tests compare points and boxes with values worked out by hand. Order tests
// visit a tree of Tracer nodes that write their names into a shared list. Life cycle tests step
// the director's main loop by hand, a sixtieth of a second at a time, and watch which updates,
// timers and actions still run after a node has entered, left or been destroyed.
constexpr float kEps = 1e-3f;

void expectNear(Vec2 got, Vec2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, kEps) << what;
    EXPECT_NEAR(got.y, want.y, kEps) << what;
}

// Compares the lower left corner and the size, which together fix the rectangle.
void expectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.getMinX(), want.getMinX(), kEps) << what;
    EXPECT_NEAR(got.getMinY(), want.getMinY(), kEps) << what;
    EXPECT_NEAR(got.size.width, want.size.width, kEps) << what;
    EXPECT_NEAR(got.size.height, want.size.height, kEps) << what;
}

// The director is one object for the whole program; resetting it on both sides keeps scenes,
// timers and actions from passing between tests.
class NodeTest : public ::testing::Test {
protected:
    void SetUp() override { Director::getInstance().reset(); }
    void TearDown() override { Director::getInstance().reset(); }
};

// --- transforms -------------------------------------------------------------------

struct TransformCase {
    const char* name;
    Vec2 position, anchor;
    Size size;
    float scaleX, scaleY, rotation;
    Vec2 local, parentPoint;  // local maps to parentPoint
};

// A point is taken relative to the anchor, scaled, turned and then moved. In "anchor corner" (0,
// 0) lies (-5, -10) from the anchor and lands on (95, 40). In "rotate then scale order" (1, 0) is
// first doubled to (2, 0), then turned to (0, -2); turning first would give (0, -1), as y is not
// scaled.
TEST_F(NodeTest, TransformAppliesAnchorScaleRotationThenPosition) {
    const TransformCase cases[] = {
        {"identity", {0, 0}, {0, 0}, {10, 10}, 1, 1, 0, {3, 4}, {3, 4}},
        {"position", {100, 50}, {0, 0}, {10, 10}, 1, 1, 0, {3, 4}, {103, 54}},
        {"anchor centre", {100, 50}, {0.5f, 0.5f}, {10, 20}, 1, 1, 0, {5, 10}, {100, 50}},
        {"anchor corner", {100, 50}, {0.5f, 0.5f}, {10, 20}, 1, 1, 0, {0, 0}, {95, 40}},
        {"separate scales", {0, 0}, {0, 0}, {10, 10}, 2, 3, 0, {1, 1}, {2, 3}},
        {"scale about anchor", {100, 100}, {0.5f, 0.5f}, {10, 10}, 2, 2, 0, {10, 10}, {110, 110}},
        // Clockwise on screen with y up: +x turns to -y.
        {"rotate 90 clockwise", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, {10, 0}, {0, -10}},
        {"rotate -90", {0, 0}, {0, 0}, {10, 10}, 1, 1, -90, {10, 0}, {0, 10}},
        {"rotate then scale order", {0, 0}, {0, 0}, {10, 10}, 2, 1, 90, {1, 0}, {0, -2}},
        {"mirror by negative scale", {50, 0}, {0, 0}, {10, 10}, -1, 1, 0, {10, 0}, {40, 0}},
    };
    for (const auto& c : cases) {
        auto n = Node::create();
        n->setPosition(c.position);
        n->setAnchorPoint(c.anchor);
        n->setContentSize(c.size);
        n->setScaleX(c.scaleX);
        n->setScaleY(c.scaleY);
        n->setRotation(c.rotation);
        expectNear(n->nodeToParentTransform().apply(c.local), c.parentPoint, c.name);
        // Detached: world space is the parent's space, and the inverse goes back.
        expectNear(n->convertToWorldSpace(c.local), c.parentPoint, c.name);
        expectNear(n->convertToNodeSpace(c.parentPoint), c.local, c.name);
    }
}

TEST_F(NodeTest, WorldConversionComposesEveryAncestor) {
    auto root = Node::create();
    root->setPosition(200, 300);
    root->setScale(2.f);
    auto mid = Node::create();
    mid->setRotation(90);
    mid->setPosition(10, 0);
    auto leaf = Node::create();
    leaf->setContentSize({4, 4});
    leaf->setAnchorPoint({0.5f, 0.5f});
    leaf->setPosition(0, 5);
    root->addChild(mid);
    mid->addChild(leaf);

    // leaf centre: (0,5) in mid; mid turns +y to +x: (5,0); plus (10,0): (15,0) in root;
    // root doubles and shifts: (230, 300).
    expectNear(leaf->convertToWorldSpace({2, 2}), {230, 300}, "leaf centre");
    expectNear(leaf->convertToNodeSpace({230, 300}), {2, 2}, "back again");
    // The 4 by 4 leaf is doubled to 8 by 8 around (230, 300), so it starts at (226, 296). The
    // quarter turn does not show, since the sides are equal.
    const Rect box = leaf->worldBoundingBox();
    expectRect(box, {226, 296, 8, 8}, "world box");
}

struct BoxCase {
    const char* name;
    Size size;
    Vec2 anchor;
    float scaleX, scaleY, rotation;
    Rect box;  // around position (100, 100)
};

TEST_F(NodeTest, BoundingBoxCoversTheTurnedAndScaledRectangle) {
    // The diagonal of a 10 by 10 square, about 14.14: turned by 45 degrees, the square is that
    // wide and that high.
    const float diag = 10.f * std::sqrt(2.f);
    // The box is the upright rectangle around the turned corners. In "scaled and turned" 40 by 20
    // becomes 80 by 20, and the quarter turn makes it 20 by 80, from (90, 60). Zero scale gives an
    // empty box at the position.
    const BoxCase cases[] = {
        {"plain", {40, 20}, {0.5f, 0.5f}, 1, 1, 0, {80, 90, 40, 20}},
        {"scaled", {40, 20}, {0.5f, 0.5f}, 2, 0.5f, 0, {60, 95, 80, 10}},
        {"quarter turn swaps sides", {40, 20}, {0.5f, 0.5f}, 1, 1, 90, {90, 80, 20, 40}},
        {"scaled and turned", {40, 20}, {0.5f, 0.5f}, 2, 1, 90, {90, 60, 20, 80}},
        {"eighth turn of a square",
         {10, 10},
         {0.5f, 0.5f},
         1,
         1,
         45,
         {100 - diag / 2, 100 - diag / 2, diag, diag}},
        {"anchor at corner", {40, 20}, {0, 0}, 1, 1, 0, {100, 100, 40, 20}},
        {"mirrored keeps its box", {40, 20}, {0.5f, 0.5f}, -1, 1, 0, {80, 90, 40, 20}},
        {"closed panel", {40, 20}, {0.5f, 0.5f}, 0, 0, 0, {100, 100, 0, 0}},
    };
    for (const auto& c : cases) {
        auto parent = Node::create();
        parent->setPosition(500, 500);  // the box is in the parent's space, not the world's
        auto n = Node::create();
        n->setContentSize(c.size);
        n->setAnchorPoint(c.anchor);
        n->setScaleX(c.scaleX);
        n->setScaleY(c.scaleY);
        n->setRotation(c.rotation);
        n->setPosition(100, 100);
        n->setVisible(false);  // computed all the same
        parent->addChild(n);
        expectRect(n->boundingBox(), c.box, c.name);
    }
}

// Flipping mirrors only the picture inside the sprite. The 30 degree turn makes the test stricter,
// as mirroring the node itself would turn the box's corners the other way.
TEST_F(NodeTest, FlippedSpriteKeepsItsBox) {
    auto s = Sprite::createEmpty();
    s->setTextureRect({0, 0, 30, 10});
    s->setPosition(50, 50);
    s->setRotation(30);
    const Rect before = s->boundingBox();
    s->setFlipX(true);
    s->setFlipY(true);
    expectRect(s->boundingBox(), before, "flipped");
}

// A scale of zero in either axis squeezes the plane flat, so the transform has no inverse and no
// local point belongs to a tap. The conversion must still return something, and that must lie in
// no box, or a closed panel would take taps.
TEST_F(NodeTest, SingularTransformsHitNothing) {
    struct Case {
        const char* name;
        float parentScaleX, parentScaleY, scaleX, scaleY;
    };
    const Case cases[] = {
        {"parent closed", 0, 0, 1, 1},
        {"own scale zero", 1, 1, 0, 0},
        {"flattened in x only", 0, 1, 1, 1},
        {"flattened in y only", 1, 1, 1, 0},
    };
    for (const auto& c : cases) {
        // The zero sits either on the panel or on the button itself, since both are part of the
        // button's way to world space.
        auto panel = Node::create();
        panel->setScaleX(c.parentScaleX);
        panel->setScaleY(c.parentScaleY);
        panel->setPosition(320, 480);
        auto button = Node::create();
        button->setContentSize({100, 100});
        button->setScaleX(c.scaleX);
        button->setScaleY(c.scaleY);
        panel->addChild(button);
        auto marker = Node::create();
        marker->setContentSize({100, 100});
        button->addChild(marker);
        // Whatever point is tapped, converting it gives no point inside any box.
        for (Vec2 tap : {Vec2{320, 480}, Vec2{0, 0}, Vec2{330, 490}}) {
            const Vec2 local = button->convertToNodeSpace(tap);
            EXPECT_FALSE(marker->boundingBox().containsPoint(local)) << c.name;
            EXPECT_FALSE(Rect(0, 0, 100, 100).containsPoint(local)) << c.name;
        }
    }
}

// --- draw order ----------------------------------------------------------------

class Tracer : public Node {
public:
    // Keeps a reference to the list, so the list must outlive the node.
    Tracer(std::string n, std::vector<std::string>& log) : label(std::move(n)), out(log) {}
    void draw(Renderer&, const Affine&) override { out.push_back(label); }
    std::string label;
    std::vector<std::string>& out;
};

// Puts a space between names but none at the front, so the result can be compared with a plain
// string.
std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : " ") + x;
    return s;
}

// Replays the steps on a parent called P, visits it once and compares the names in the order
// drawn.
TEST_F(NodeTest, DrawOrderIsZThenArrivalWithNegativeZBeforeTheParent) {
    struct Step {
        const char* child;
        int z;
        bool reorder;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* order;
    };
    // In the third row c has z -2, then b and d share -1 in order of arrival, then come the parent
    // and a. In the last row b moves from 5 to -3 and so goes under the parent, while a joins c at
    // 5 and is drawn after it, because reordering counts as a new arrival.
    const Case cases[] = {
        {"arrival breaks ties", {{"a", 0, false}, {"b", 0, false}, {"c", 0, false}}, "P a b c"},
        {"z first", {{"a", 2, false}, {"b", 1, false}, {"c", 0, false}}, "P c b a"},
        {"negative z under the parent",
         {{"a", 0, false}, {"b", -1, false}, {"c", -2, false}, {"d", -1, false}},
         "c b d P a"},
        {"reorder goes last among equals",
         {{"a", 0, false}, {"b", 0, false}, {"c", 0, false}, {"a", 0, true}},
         "P b c a"},
        {"reorder to a new z",
         {{"a", 0, false}, {"b", 5, false}, {"c", 5, false}, {"b", -3, true}, {"a", 5, true}},
         "b P c a"},
    };
    for (const auto& c : cases) {
        // Declared before the nodes, so it is destroyed after them; they hold references to it.
        std::vector<std::string> drawn;
        auto parent = std::make_shared<Tracer>("P", drawn);
        std::map<std::string, std::shared_ptr<Tracer>> kids;
        for (const Step& s : c.steps) {
            if (s.reorder) {
                // Uses the node made by an earlier step, so a reorder step must come after the one
                // that added the child.
                parent->reorderChild(kids[s.child].get(), s.z);
            } else {
                kids[s.child] = std::make_shared<Tracer>(s.child, drawn);
                parent->addChild(kids[s.child], s.z);
            }
        }
        test::CountingRenderer r;
        parent->visit(r, Affine::identity());
        EXPECT_EQ(joined(drawn), c.order) << c.name;
    }
}

TEST_F(NodeTest, VisibilityCascadesButOpacityAndColourDoNot) {
    std::vector<std::string> drawn;
    auto root = std::make_shared<Tracer>("root", drawn);
    auto panel = std::make_shared<Tracer>("panel", drawn);
    auto label = std::make_shared<Tracer>("label", drawn);
    root->addChild(panel);
    panel->addChild(label);
    test::CountingRenderer r;

    // Even at opacity 0 the panel is visited and its label drawn, and the label keeps its own
    // opacity and colour.
    panel->setOpacity(0);
    panel->setColor({10, 20, 30});
    root->visit(r, Affine::identity());
    EXPECT_EQ(joined(drawn), "root panel label");
    EXPECT_EQ(label->getOpacity(), 255);
    EXPECT_EQ(label->getColor(), Color3B::WHITE);

    // Without this the second visit would be added to the names from the first.
    drawn.clear();
    panel->setVisible(false);
    root->visit(r, Affine::identity());
    EXPECT_EQ(joined(drawn), "root");
    EXPECT_TRUE(label->isVisible());  // its own flag is untouched
}

// --- life cycle ----------------------------------------------------------------

class Lifecycle : public Node {
public:
    explicit Lifecycle(std::vector<std::string>& log) : out(log) {}
    // The base runs first, so when the entry is written the node and its children have already
    // been through Node's own step.
    void onEnter() override {
        Node::onEnter();
        out.push_back("enter");
    }
    void onExit() override {
        Node::onExit();
        out.push_back("exit");
    }
    void update(float) override { ++updates; }
    std::vector<std::string>& out;
    int updates = 0;
};

TEST_F(NodeTest, RemovedNodeExitsStopsItsTimersAndCanMoveToAnotherScene) {
    Director& d = Director::getInstance();
    auto first = Scene::create("First");
    d.runWithScene(first);
    std::vector<std::string> log;
    auto model = std::make_shared<Lifecycle>(log);
    auto child = Node::create();
    model->addChild(child);
    // The scene is already running, so the model enters at once, with z 3 and tag 42.
    first->addChild(model, 3, 42);
    ASSERT_EQ(log, std::vector<std::string>{"enter"});
    EXPECT_TRUE(child->isRunning());

    int ticks = 0;
    model->scheduleUpdate();
    model->schedule("tick", [&ticks](float) { ++ticks; });
    // Ten seconds is far longer than the test runs, so the action is still unfinished when the
    // model is removed.
    child->runAction(act::moveBy(10.f, {100, 0}));
    model->setPosition(12, 34);
    model->setScale(0.5f);
    d.mainLoop(1.f / 60);
    EXPECT_EQ(model->updates, 1);
    EXPECT_EQ(ticks, 1);

    model->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "exit"}));
    EXPECT_EQ(model->getParent(), nullptr);
    EXPECT_FALSE(child->isRunning());
    // The action was on the child, not on the removed node itself, so the clean-up has to go down
    // the whole subtree.
    EXPECT_EQ(child->getNumberOfRunningActions(), 0);
    EXPECT_FALSE(model->isScheduled("tick"));
    // A further frame shows that the update and the timer are really stopped and not just reported
    // so.
    d.mainLoop(1.f / 60);
    EXPECT_EQ(model->updates, 1);
    EXPECT_EQ(ticks, 1);
    // Everything else is kept.
    EXPECT_EQ(model->getPosition(), Vec2(12, 34));
    EXPECT_EQ(model->getScale(), 0.5f);
    EXPECT_EQ(model->getTag(), 42);
    EXPECT_EQ(model->getChildren().size(), 1u);

    auto second = Scene::create("Second");
    d.replaceScene(second);
    // One turn of the loop lets the new scene take over before the model is added; a node enters
    // only under a running parent.
    d.mainLoop(1.f / 60);
    second->addChild(model);
    // The last entry before this was "exit", so "enter" here can only come from the second scene.
    EXPECT_EQ(log.back(), "enter");
    EXPECT_TRUE(child->isRunning());
    // Lasts exactly one frame, so the next turn of the loop completes the whole move of 6. It also
    // shows that the child's actions work again after the removal.
    child->runAction(act::moveBy(1.f / 60, {6, 0}));
    const float x0 = child->getPositionX();
    d.mainLoop(1.f / 60);
    EXPECT_NEAR(child->getPositionX(), x0 + 6, kEps);
    model->removeFromParent();  // before `log` goes
}

TEST_F(NodeTest, ActionsOnADetachedNodeWaitUntilItEntersTheStage) {
    Director& d = Director::getInstance();
    auto scene = Scene::create("S");
    d.runWithScene(scene);
    auto n = Node::create();
    // Two frames long. The frame that passes while the node is detached must not move it; the two
    // after it enters bring it the full 10.
    n->runAction(act::moveBy(2.f / 60, {10, 0}));
    d.mainLoop(1.f / 60);
    EXPECT_EQ(n->getPositionX(), 0.f);
    scene->addChild(n);
    d.mainLoop(1.f / 60);
    d.mainLoop(1.f / 60);
    EXPECT_NEAR(n->getPositionX(), 10.f, kEps);
}

TEST_F(NodeTest, DestroyedNodeLeavesNothingBehindInTheManagers) {
    Director& d = Director::getInstance();
    int ticks = 0;
    std::vector<std::string> log;
    // Running (entered by hand) and never removed: only its destructor can tell the managers.
    auto n = std::make_shared<Lifecycle>(log);
    // With no parent, entering by hand is the way to make the node run, and no removal will ever
    // call onExit for it.
    n->onEnter();
    n->runAction(act::repeatForever(act::callFunc([&ticks] { ++ticks; })));
    n->schedule("s", [&ticks](float) { ++ticks; });
    n->scheduleUpdate();
    // And one that is paused, so only a record of its pause is kept.
    auto idle = Node::create();
    idle->runAction(act::delay(5.f));
    d.mainLoop(1.f / 60);
    // The action and the timer each add at least one, so both were really at work before the node
    // goes.
    EXPECT_GE(ticks, 2);
    EXPECT_EQ(n->updates, 1);

    // This is the test's only pointer to the node. The checks below hold only if no manager keeps
    // it alive.
    n.reset();
    idle.reset();
    // From here on a single tick would mean that a manager still calls into a destroyed node.
    ticks = 0;
    for (int i = 0; i < 3; ++i) d.mainLoop(1.f / 60);
    EXPECT_EQ(ticks, 0);
    // Pausing returns what was paused, so an empty result means no running actions are left.
    EXPECT_TRUE(d.getActionManager().pauseAllRunningActions().empty());
}

TEST_F(NodeTest, AddingTwiceOrToAnotherParentMovesTheNode) {
    auto a = Node::create();
    auto b = Node::create();
    auto n = Node::create();
    a->addChild(n, 1);
    // Adding to the same parent must neither list the child twice nor take it out and put it back
    // as a new entry beside the old.
    a->addChild(n, 4);  // already there: only its z changes
    EXPECT_EQ(a->getChildren().size(), 1u);
    EXPECT_EQ(n->getLocalZOrder(), 4);
    // The node leaves its old parent by itself, so it is never in two lists of children at once.
    b->addChild(n);
    EXPECT_TRUE(a->getChildren().empty());
    EXPECT_EQ(n->getParent(), b.get());
    // The node was given no tag, and -1 finds it, so that is the value an untagged node carries.
    EXPECT_EQ(b->getChildByTag(-1), n.get());
}

}  // namespace
}  // namespace eng
