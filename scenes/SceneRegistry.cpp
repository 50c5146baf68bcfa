// The one place that knows every scene of the game. It sits above the shell
// and the dish lines: the shell declares what it needs (app/SceneRegistry.h)
// and asks for scenes by name, so it never includes a dish folder.
//
// Adding a scene: one include and one row in its line's section below.

#include "app/SceneRegistry.h"

#include <utility>

#include "app/MenuScene.h"
#include "app/SelectionScene.h"
#include "app/SplashScene.h"

// Pizza line.
#include "pizza/DoughMakingScene.h"
#include "pizza/DoughRollingScene.h"
#include "pizza/FruitsMiniGame.h"
#include "pizza/PizzaCookingScene.h"
#include "pizza/PizzaEatingScene.h"
#include "pizza/PizzaSauceScene.h"
#include "pizza/PizzaToppingScene.h"

// Cake line.

// Donut line.

// Burger line.

namespace {

using Maker = std::shared_ptr<eng::Scene> (*)();

// One row per scene: its class name and its static scene function.
constexpr std::pair<const char*, Maker> kScenes[] = {
    // The shell.
    {"SplashScene", &SplashScene::scene},
    {"MenuScene", &MenuScene::scene},
    {"SelectionScene", &SelectionScene::scene},

    // Pizza line.
    {"DoughMakingScene", &DoughMakingScene::scene},
    {"DoughRollingScene", &DoughRollingScene::scene},
    {"PizzaSauceScene", &PizzaSauceScene::scene},
    {"FruitsMiniGame", &FruitsMiniGame::scene},
    {"PizzaToppingScene", &PizzaToppingScene::scene},
    {"PizzaCookingScene", &PizzaCookingScene::scene},
    {"PizzaEatingScene", &PizzaEatingScene::scene},

    // Cake line.

    // Donut line.

    // Burger line.
};

Maker makerFor(const std::string& name) {
    for (const auto& [sceneName, make] : kScenes) {
        if (name == sceneName) return make;
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<eng::Scene> makeSceneByName(const std::string& name) {
    const Maker make = makerFor(name);
    return make ? make() : nullptr;
}

SceneFactory findScene(const std::string& name) {
    const Maker make = makerFor(name);
    if (!make) return {};
    return make;
}

std::vector<std::string> sceneNames() {
    std::vector<std::string> names;
    for (const auto& entry : kScenes) names.emplace_back(entry.first);
    return names;
}
