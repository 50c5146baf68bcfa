/*
 * Searches and prints the node tree under a given root without changing it. Two recursive walks
 * carry the work: one follows drawing order, so the last sprite found is the topmost, and the
 * other visits parents first, so indentation shows the tree. Finding and picking sprites use the
 * first, the dump uses the second.
 */
#include "SceneQuery.h"

#include "Trace.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace runner {

namespace {

// Visits nodes in draw order.
void inDrawOrder(eng::Node& node, const std::function<void(eng::Node&, int)>& fn, int depth) {
    const auto children = node.sortedChildren();
    size_t i = 0;
    // Relies on sortedChildren() giving ascending z. With children at -1, 0 and 2, the one at -1
    // comes first, then the node itself, then 0 and 2; a child at 0 is drawn over its parent.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        inDrawOrder(*children[i], fn, depth + 1);
    fn(node, depth);
    for (; i < children.size(); ++i) inDrawOrder(*children[i], fn, depth + 1);
}

// Visits nodes parent first, children in draw order (the dump reads as a tree).
void inTreeOrder(eng::Node& node, const std::function<void(eng::Node&, int)>& fn, int depth) {
    fn(node, depth);
    for (eng::Node* child : node.sortedChildren()) inTreeOrder(*child, fn, depth + 1);
}

}  // namespace

std::vector<eng::Sprite*> SceneQuery::spritesShowing(eng::Node& root, const std::string& picture) {
    std::vector<eng::Sprite*> found;
    inDrawOrder(
        root,
        [&](eng::Node& n, int) {
            auto* sprite = dynamic_cast<eng::Sprite*>(&n);
            if (sprite && sprite->getPicture() == picture) found.push_back(sprite);
        },
        0);
    return found;
}

bool SceneQuery::isShown(const eng::Node& node) {
    // Opacity is tested on the node alone, while the visible flag is followed up to the root, so
    // one hidden ancestor is enough for false.
    if (node.getOpacity() == 0) return false;
    for (const eng::Node* n = &node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

eng::Sprite* SceneQuery::pick(eng::Node& root, const std::string& picture) {
    const auto sprites = spritesShowing(root, picture);
    // Going backwards meets the topmost sprite first. The hidden fallback means a caller that
    // needs a shown sprite has to test isShown itself.
    for (auto it = sprites.rbegin(); it != sprites.rend(); ++it)
        if (isShown(**it)) return *it;
    return sprites.empty() ? nullptr : sprites.back();
}

void SceneQuery::dump(eng::Node& root, const std::function<void(const std::string&)>& emit) {
    inTreeOrder(
        root,
        [&](eng::Node& n, int depth) {
            const auto* sprite = dynamic_cast<const eng::Sprite*>(&n);
            const eng::Vec2 c = n.worldBoundingBox().center();
            const eng::Size s = n.getContentSize();
            std::string line(size_t(depth) * 2, ' ');
            line += n.kind();
            // A node that is not a sprite prints an empty quoted picture, so the fields keep their
            // places on each line.
            line += ' ' + Trace::quoted(sprite ? sprite->getPicture() : std::string());
            line += " center=" + Trace::number(c.x) + "," + Trace::number(c.y);
            line += " size=" + Trace::number(s.width) + "x" + Trace::number(s.height);
            line += " scale=" + Trace::number(n.getScaleX()) + "," + Trace::number(n.getScaleY());
            line += " rotation=" + Trace::number(n.getRotation());
            line += " z=" + std::to_string(n.getLocalZOrder());
            line += " tag=" + std::to_string(n.getTag());
            line += " opacity=" + std::to_string(int(n.getOpacity()));
            line += n.isVisible() ? " visible" : " hidden";
            emit(line);
        },
        0);
}

}  // namespace runner
