#pragma once
// Every scene of the game by its class name, for the runner's --scene and for
// scenes that lead to a scene written elsewhere.

#include <memory>
#include <string>
#include <vector>

#include "engine/Scene.h"

// A new scene of that class (its layer initialised), or nullptr for a name
// that is not a scene of the game.
std::shared_ptr<eng::Scene> makeSceneByName(const std::string& name);
// The known names, in table order.
std::vector<std::string> sceneNames();
