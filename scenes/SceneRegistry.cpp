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
#include "engine/Log.h"

// Pizza line.
#include "pizza/DoughMakingScene.h"
#include "pizza/DoughRollingScene.h"
#include "pizza/FruitsMiniGame.h"
#include "pizza/PizzaCookingScene.h"
#include "pizza/PizzaEatingScene.h"
#include "pizza/PizzaSauceScene.h"
#include "pizza/PizzaToppingScene.h"

// Cake line.
#include "cake/CakeBaseCookingScene.h"
#include "cake/CakeBaseMakingScene.h"
#include "cake/CakeCreamMinigame.h"
#include "cake/CakeDecorationScene.h"
#include "cake/CakeEatingScene.h"
#include "cake/CakeIcingScene.h"
#include "cake/CakeiceMakingScene.h"

// Donut line.
#include "donut/DonutCookingScene.h"
#include "donut/DonutDoughMakingScene.h"
#include "donut/DonutDoughRollingScene.h"
#include "donut/DonutEatingScene.h"
#include "donut/DonutExtraToppingScene.h"
#include "donut/DonutToppingScene.h"

// Burger line.
#include "burger/BunCuttingScene.h"
#include "burger/BurgerDecorationScene.h"
#include "burger/BurgerEatingScene.h"
#include "burger/BurgerIngredientsScene.h"
#include "burger/CarRacingMiniGame.h"
#include "burger/FridgeScene.h"
#include "burger/PattyFryingScene.h"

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
    {"CakeBaseMakingScene", &CakeBaseMakingScene::scene},
    {"CakeBaseCookingScene", &CakeBaseCookingScene::scene},
    {"CakeCreamMinigame", &CakeCreamMinigame::scene},
    {"CakeiceMakingScene", &CakeiceMakingScene::scene},
    {"CakeIcingScene", &CakeIcingScene::scene},
    {"CakeDecorationScene", &CakeDecorationScene::scene},
    {"CakeEatingScene", &CakeEatingScene::scene},

    // Donut line.
    {"DonutDoughMakingScene", &DonutDoughMakingScene::scene},
    {"DonutDoughRollingScene", &DonutDoughRollingScene::scene},
    {"DonutCookingScene", &DonutCookingScene::scene},
    {"DonutToppingScene", &DonutToppingScene::scene},
    {"DonutExtraToppingScene", &DonutExtraToppingScene::scene},
    {"DonutEatingScene", &DonutEatingScene::scene},

    // Burger line.
    {"BunCuttingScene", &BunCuttingScene::scene},
    {"PattyFryingScene", &PattyFryingScene::scene},
    {"CarRacingMiniGame", &CarRacingMiniGame::scene},
    {"BurgerIngredientsScene", &BurgerIngredientsScene::scene},
    {"FridgeScene", &FridgeScene::scene},
    {"BurgerDecorationScene", &BurgerDecorationScene::scene},
    {"BurgerEatingScene", &BurgerEatingScene::scene},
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
    if (!make) {
        eng::log("no scene named %s in the scene table", name.c_str());
        return {};
    }
    return make;
}

std::vector<std::string> sceneNames() {
    std::vector<std::string> names;
    for (const auto& entry : kScenes) names.emplace_back(entry.first);
    return names;
}
