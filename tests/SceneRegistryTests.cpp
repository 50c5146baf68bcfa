// The scene table: every name the code asks for is a scene of the game and,
// once that scene is written, is in the table; a misspelt name fails here and
// not in a child's game.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/SceneRegistry.h"
#include "app/SelectionTables.h"

namespace fs = std::filesystem;

namespace {

// Every scene of the game, by the folder its files live in.
const std::map<std::string, std::vector<std::string>> kGameScenes = {
    {"app", {"SplashScene", "MenuScene", "SelectionScene"}},
    {"pizza",
     {"DoughMakingScene", "DoughRollingScene", "PizzaSauceScene", "FruitsMiniGame",
      "PizzaToppingScene", "PizzaCookingScene", "PizzaEatingScene"}},
    {"cake",
     {"CakeBaseMakingScene", "CakeBaseCookingScene", "CakeCreamMinigame", "CakeiceMakingScene",
      "CakeIcingScene", "CakeDecorationScene", "CakeEatingScene"}},
    {"donut",
     {"DonutDoughMakingScene", "DonutDoughRollingScene", "DonutCookingScene", "DonutToppingScene",
      "DonutExtraToppingScene", "DonutEatingScene"}},
    {"burger",
     {"BunCuttingScene", "PattyFryingScene", "CarRacingMiniGame", "BurgerIngredientsScene",
      "FridgeScene", "BurgerDecorationScene", "BurgerEatingScene"}},
};

const fs::path kSources = OVF_SOURCE_DIR;

// The folder of a scene of the game, or "" for a name that is none.
std::string folderOf(const std::string& name) {
    for (const auto& [folder, names] : kGameScenes) {
        if (std::find(names.begin(), names.end(), name) != names.end()) return folder;
    }
    return "";
}

bool isWritten(const std::string& name) {
    return fs::exists(kSources / folderOf(name) / (name + ".cpp"));
}

// name -> the first source file that asks for it.
std::map<std::string, std::string> namesAskedFor() {
    const std::regex lookup(R"re((?:makeSceneByName|findScene)\(\s*"([^"]*)"\s*\))re");
    std::map<std::string, std::string> asked;
    for (const char* dir : {"app", "kitchen", "pizza", "cake", "donut", "burger", "scenes"}) {
        if (!fs::is_directory(kSources / dir)) continue;
        for (const auto& entry : fs::directory_iterator(kSources / dir)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            for (std::sregex_iterator m(source.begin(), source.end(), lookup), end; m != end; ++m)
                asked.emplace((*m)[1].str(), fs::relative(entry.path(), kSources).string());
        }
    }
    for (int i = 0; i < kDishCount; ++i)
        asked.emplace(dishEntries()[i].firstScene, "app/SelectionTables.cpp (first scene)");
    return asked;
}

TEST(SceneRegistry, EveryNameTheCodeAsksForIsASceneAndIsInTheTableOnceWritten) {
    const auto asked = namesAskedFor();
    // The scan itself works: names asked for by the shell and by a line.
    ASSERT_TRUE(asked.count("SelectionScene"));
    ASSERT_TRUE(asked.count("PizzaToppingScene"));
    for (const auto& [name, where] : asked) {
        SCOPED_TRACE(name + ", asked for in " + where);
        ASSERT_NE(folderOf(name), "") << "not a scene of the game";
        if (isWritten(name)) {
            EXPECT_NE(findScene(name), nullptr) << "written, but not in the scene table";
        }
    }
}

TEST(SceneRegistry, EveryRowIsAWrittenSceneOfTheGameAndBuildsNothingUntilAsked) {
    std::set<std::string> seen;
    for (const std::string& name : sceneNames()) {
        SCOPED_TRACE(name);
        EXPECT_NE(folderOf(name), "");
        EXPECT_TRUE(isWritten(name));
        EXPECT_TRUE(seen.insert(name).second) << "two rows";
    }
    EXPECT_EQ(findScene("PizzaToppingScen"), nullptr);
    EXPECT_EQ(makeSceneByName(""), nullptr);
}

}  // namespace
