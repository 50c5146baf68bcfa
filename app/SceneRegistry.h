#pragma once
// Every scene of the game by its class name, for the runner's --scene and for
// scenes that lead to a scene written elsewhere. The shell declares these and
// the table above the dish lines (scenes/SceneRegistry.cpp) defines them, so
// asking for a scene never pulls a dish folder into the shell.

#include <memory>
#include <string>
#include <vector>

#include "app/SceneChange.h"
#include "engine/Scene.h"

// A new scene of that class (its layer initialised), or nullptr for a name
// that is not a scene of the game.
std::shared_ptr<eng::Scene> makeSceneByName(const std::string& name);
// What builds that scene, without building it; empty for an unknown name, so a
// caller can find out before it starts to leave.
SceneFactory findScene(const std::string& name);
// The known names, in table order.
std::vector<std::string> sceneNames();
