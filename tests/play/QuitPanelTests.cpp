// The open quit dialogue in every activity scene: what lies under the finger
// on yes, on no and on the panel itself is that very picture, whatever the
// scene shows above its own z (instruction cards, a hand mixer, hands), so a
// tap can only press a button the child sees.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameSession.h"
#include "SceneQuery.h"
#include "app/SceneRegistry.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace {

constexpr const char* kPanel = "common/quitedialogue/dialogue.png";
constexpr const char* kYes = "common/quitedialogue/yes_button.png";
constexpr const char* kNo = "common/quitedialogue/no_button.png";

void frames(int n) {
    for (int i = 0; i < n; ++i) eng::Director::getInstance().mainLoop(1.f / 60.f);
}

// Visits `node` and its subtree in draw order: children of negative z first,
// then the node, then the rest.
void inDrawOrder(eng::Node& node, const std::function<void(eng::Node&)>& fn) {
    const std::vector<eng::Node*> children = node.sortedChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        inDrawOrder(*children[i], fn);
    fn(node);
    for (; i < children.size(); ++i) inDrawOrder(*children[i], fn);
}

// The picture of the shown, textured sprite drawn last over `p`.
std::string topmostPictureAt(eng::Scene& scene, eng::Vec2 p) {
    std::string top;
    inDrawOrder(scene, [&](eng::Node& n) {
        auto* sprite = dynamic_cast<eng::Sprite*>(&n);
        if (!sprite || !sprite->getTexture() || !runner::SceneQuery::isShown(*sprite)) return;
        if (sprite->worldBoundingBox().containsPoint(p)) top = sprite->getPicture();
    });
    return top;
}

class QuitPanel : public ::testing::TestWithParam<std::string> {};

TEST_P(QuitPanel, OpenIsTheTopmostPictureUnderTheFinger) {
    runner::GameSession session;
    runner::GameSession::Setup setup;
    setup.headless = true;
    setup.seed = 1;
    setup.firstScene = GetParam();
    setup.hostOut = nullptr;
    std::string error;
    ASSERT_TRUE(session.start(setup, error)) << error;
    // Instructions pop in half a second after the start and take 0.3 s.
    frames(60);
    eng::Director::getInstance().queueBackKey();
    frames(20);

    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    ASSERT_NE(scene, nullptr);
    for (const char* picture : {kYes, kNo, kPanel}) {
        SCOPED_TRACE(picture);
        eng::Sprite* sprite = runner::SceneQuery::pick(*scene, picture);
        ASSERT_NE(sprite, nullptr);
        ASSERT_TRUE(runner::SceneQuery::isShown(*sprite));
        const eng::Rect box = sprite->worldBoundingBox();
        // Its centre, and for the panel also its top edge with the title.
        std::vector<eng::Vec2> points{box.center()};
        if (std::string(picture) == kPanel)
            points.push_back({box.getMidX(), box.getMaxY() - box.size.height * 0.1f});
        for (eng::Vec2 p : points)
            EXPECT_EQ(topmostPictureAt(*scene, p), picture) << "at " << p.x << "," << p.y;
    }
}

std::vector<std::string> activityScenes() {
    std::vector<std::string> names;
    for (const std::string& name : sceneNames())
        if (name != "SplashScene" && name != "MenuScene" && name != "SelectionScene")
            names.push_back(name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(EveryActivityScene, QuitPanel, ::testing::ValuesIn(activityScenes()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

}  // namespace
