/*
 * Turns a scene's class name into a new scene by searching a constant table that pairs names with
 * static scene functions. The table holds only function pointers, so listing or comparing names
 * builds nothing; a scene comes into being when its row matches and its function is called. The
 * row order is also the order in which the names are reported.
 */
#include "app/SceneRegistry.h"

#include <array>
#include <utility>

#include "app/MenuScene.h"
#include "app/SelectionScene.h"
#include "app/SplashScene.h"
#include "donut/DonutCookingScene.h"
#include "donut/DonutDoughRollingScene.h"
#include "donut/DonutExtraToppingScene.h"
#include "pizza/DoughMakingScene.h"
#include "pizza/DoughRollingScene.h"
#include "pizza/FruitsMiniGame.h"
#include "pizza/PizzaCookingScene.h"
#include "pizza/PizzaEatingScene.h"
#include "pizza/PizzaSauceScene.h"
#include "pizza/PizzaToppingScene.h"

namespace {

using Maker = std::shared_ptr<eng::Scene> (*)();

// One line per scene: its class name and its static scene function.
constexpr std::pair<const char*, Maker> kScenes[] = {
    {"SplashScene", &SplashScene::scene},
    {"MenuScene", &MenuScene::scene},
    {"SelectionScene", &SelectionScene::scene},
    {"DoughMakingScene", &DoughMakingScene::scene},
    {"DoughRollingScene", &DoughRollingScene::scene},
    {"PizzaSauceScene", &PizzaSauceScene::scene},
    {"FruitsMiniGame", &FruitsMiniGame::scene},
    {"PizzaToppingScene", &PizzaToppingScene::scene},
    {"PizzaCookingScene", &PizzaCookingScene::scene},
    {"PizzaEatingScene", &PizzaEatingScene::scene},
    {"DonutDoughRollingScene", &DonutDoughRollingScene::scene},
    {"DonutCookingScene", &DonutCookingScene::scene},
    {"DonutExtraToppingScene", &DonutExtraToppingScene::scene},
};

}  // namespace

std::shared_ptr<eng::Scene> makeSceneByName(const std::string& name) {
    for (const auto& [sceneName, make] : kScenes) {
        if (name == sceneName) return make();
    }
    // Reached for a name without a row, such as "BunCuttingScene" from the dish table;
    // SelectionScene::startDish then stays at the counter.
    return nullptr;
}

std::vector<std::string> sceneNames() {
    std::vector<std::string> names;
    for (const auto& entry : kScenes) names.emplace_back(entry.first);
    return names;
}
