// The open quit dialogue in every activity scene: what lies under the finger
// on yes, on no and on the panel itself is that very picture, whatever the
// scene shows above its own z (instruction cards, a hand mixer, hands), so a
// tap can only press a button the child sees; and a tap on the panel acts on
// the panel alone, never on what it hides.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "GameSession.h"
#include "SceneQuery.h"
#include "app/SceneRegistry.h"
#include "engine/Director.h"
#include "engine/Observer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace {

constexpr const char* kPanel = "common/quitedialogue/dialogue.png";
constexpr const char* kYes = "common/quitedialogue/yes_button.png";
constexpr const char* kNo = "common/quitedialogue/no_button.png";
constexpr const char* kOk = "fruitsminigame/collect ingredient_ok button.png";
constexpr const char* kButtonSound = "sounds/btnsound.mp3";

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

// The mini-games open with an instruction card whose OK button reaches under
// the quit panel's bottom edge. With the panel open, OK where the panel covers
// it is the panel's (nothing happens); OK where it shows below the panel is
// still the card's: the dialogue is not modal.
class CoveredOk : public ::testing::TestWithParam<std::string> {};

struct SoundCount : eng::EngineObserver {
    void onSound(const std::string& path, bool) override { counts[path] += 1; }
    std::map<std::string, int> counts;
};

// A point of `box` under the panel's picture but on neither yes nor no.
std::optional<eng::Vec2> coveredPoint(const eng::Rect& box, const eng::Rect& panel,
                                      const eng::Rect& yes, const eng::Rect& no) {
    for (float y = box.getMaxY() - 1.f; y > box.getMinY(); y -= 1.f)
        for (float x = box.getMinX() + 1.f; x < box.getMaxX(); x += 2.f) {
            const eng::Vec2 p{x, y};
            if (panel.containsPoint(p) && !yes.containsPoint(p) && !no.containsPoint(p)) return p;
        }
    return std::nullopt;
}

void tap(eng::Vec2 p) {
    // The headless surface is the design size; view points have y down.
    auto& d = eng::Director::getInstance();
    const eng::Vec2 view{p.x, d.getWinSize().height - p.y};
    d.queueTouchBegan(1, view);
    frames(1);
    d.queueTouchEnded(1, view);
    frames(1);
}

TEST_P(CoveredOk, OnThePanelItIsThePanelsBelowItTheCards) {
    runner::GameSession session;
    runner::GameSession::Setup setup;
    setup.headless = true;
    setup.seed = 1;
    setup.firstScene = GetParam();
    std::string error;
    ASSERT_TRUE(session.start(setup, error)) << error;
    frames(60);  // the card is up
    eng::Director::getInstance().queueBackKey();
    frames(20);  // and the quit panel open above it

    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    ASSERT_NE(scene, nullptr);
    eng::Sprite* ok = runner::SceneQuery::pick(*scene, kOk);
    eng::Sprite* panel = runner::SceneQuery::pick(*scene, kPanel);
    eng::Sprite* yes = runner::SceneQuery::pick(*scene, kYes);
    eng::Sprite* no = runner::SceneQuery::pick(*scene, kNo);
    ASSERT_TRUE(ok && panel && yes && no);
    ASSERT_TRUE(runner::SceneQuery::isShown(*ok));
    eng::Node& card = *ok->getParent();
    const eng::Rect okBox = ok->worldBoundingBox();
    const auto covered = coveredPoint(okBox, panel->worldBoundingBox(), yes->worldBoundingBox(),
                                      no->worldBoundingBox());
    ASSERT_TRUE(covered) << "OK no longer reaches under the panel";
    const eng::Vec2 below{okBox.getMidX(), okBox.getMinY() + 2.f};
    ASSERT_FALSE(panel->worldBoundingBox().containsPoint(below));

    SoundCount sounds;
    eng::ObserverScope observed(&sounds);
    tap(*covered);
    frames(30);
    EXPECT_EQ(card.getScale(), 1.f) << "the card closed under the panel";
    EXPECT_EQ(sounds.counts[kButtonSound], 0);
    EXPECT_EQ(panel->getScale(), 1.f);
    EXPECT_EQ(eng::Director::getInstance().getRunningScene(), scene);

    tap(below);
    frames(30);
    EXPECT_EQ(card.getScale(), 0.f) << "OK below the panel did not answer";
    EXPECT_EQ(sounds.counts[kButtonSound], 1);
}

INSTANTIATE_TEST_SUITE_P(MiniGames, CoveredOk,
                         ::testing::Values("FruitsMiniGame", "CakeCreamMinigame",
                                           "CarRacingMiniGame", "BurgerIngredientsScene",
                                           "FridgeScene"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

// The shop's shelves lie under the quit panel. With the panel open, a shelf
// item it covers is not taken; one reaching above it still is.
TEST(CoveredShelf, AnItemUnderThePanelIsNotTakenOneAboveItIs) {
    constexpr const char* kLettuce = "burgermaker/burgeringredientsscene/burger_lettuce_shelf.png";
    constexpr const char* kKetchup =
        "burgermaker/burgeringredientsscene/burger making_ketchup shelf.png";
    runner::GameSession session;
    runner::GameSession::Setup setup;
    setup.headless = true;
    setup.seed = 1;
    setup.firstScene = "BurgerIngredientsScene";
    std::string error;
    ASSERT_TRUE(session.start(setup, error)) << error;
    frames(60);
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    ASSERT_NE(scene, nullptr);
    eng::Sprite* ok = runner::SceneQuery::pick(*scene, kOk);
    ASSERT_NE(ok, nullptr);
    tap(ok->worldBoundingBox().center());  // the shop opens
    frames(30);
    eng::Director::getInstance().queueBackKey();
    frames(20);

    const eng::Rect panel = runner::SceneQuery::pick(*scene, kPanel)->worldBoundingBox();
    const eng::Rect yes = runner::SceneQuery::pick(*scene, kYes)->worldBoundingBox();
    const eng::Rect no = runner::SceneQuery::pick(*scene, kNo)->worldBoundingBox();
    const auto untouched = [](const eng::Sprite* s) {
        return s->isVisible() && s->getOpacity() == 255;
    };
    const std::vector<eng::Sprite*> lettuces = runner::SceneQuery::spritesShowing(*scene, kLettuce);
    ASSERT_FALSE(lettuces.empty());
    const auto covered = coveredPoint(lettuces.back()->worldBoundingBox(), panel, yes, no);
    ASSERT_TRUE(covered);
    tap(*covered);
    for (const eng::Sprite* lettuce : lettuces) EXPECT_TRUE(untouched(lettuce));

    const std::vector<eng::Sprite*> ketchups = runner::SceneQuery::spritesShowing(*scene, kKetchup);
    ASSERT_FALSE(ketchups.empty());
    const eng::Rect top = ketchups.back()->worldBoundingBox();
    const eng::Vec2 above{top.getMidX(), top.getMaxY() - 2.f};
    ASSERT_FALSE(panel.containsPoint(above));
    tap(above);
    EXPECT_FALSE(std::all_of(ketchups.begin(), ketchups.end(), untouched))
        << "the shelf above the open panel did not answer";
}

}  // namespace
