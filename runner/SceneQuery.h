#pragma once
// Read-only looks into the running scene for the script runner: the sprites
// showing a picture, whether one is really on screen, the node tree as text.

#include <functional>
#include <string>
#include <vector>

namespace eng {
class Node;
class Sprite;
}  // namespace eng

namespace runner {

class SceneQuery {
public:
    // Sprites under `root` (itself included) whose picture is `picture`, in the
    // order they are drawn: a child of negative z before its parent.
    static std::vector<eng::Sprite*> spritesShowing(eng::Node& root, const std::string& picture);
    // Visible itself and through all its ancestors, with an opacity above 0.
    static bool isShown(const eng::Node& node);
    // The topmost shown sprite with that picture, else the topmost hidden one;
    // nullptr when no sprite shows it.
    static eng::Sprite* pick(eng::Node& root, const std::string& picture);
    // One line per node, indented two spaces per depth: kind, picture, world
    // centre, size, scale, rotation, z, tag, opacity, visibility.
    static void dump(eng::Node& root, const std::function<void(const std::string&)>& emit);
};

}  // namespace runner
