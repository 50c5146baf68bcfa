#pragma once

#include <memory>
#include <string>

#include "engine/Layer.h"

namespace eng {

// The root of what is on screen. Its name is the scene class name of the game
// ("MenuScene"), which the trace and expect-scene use.
class Scene : public Node {
public:
    static std::shared_ptr<Scene> create(const std::string& name = "Scene");
    const char* kind() const override { return "Scene"; }

    // Builds a scene named `name` holding one new L, whose init() runs at once.
    template <class L>
    static std::shared_ptr<Scene> withLayer(const std::string& name) {
        auto scene = create(name);
        auto layer = std::make_shared<L>();
        layer->setContentSize(scene->getContentSize());
        if (!layer->init()) return scene;
        scene->addChild(layer);
        return scene;
    }

    virtual bool isTransition() const { return false; }
};

// Scene changes that draw both scenes over a duration. No touch reaches either
// while one runs; the old scene's exit runs when it ends.
class Transition : public Scene {
public:
    enum class Kind { Fade, SlideInTop };
    // Fade through black over `duration` seconds; slide the new scene in from
    // the top over `duration`.
    static std::shared_ptr<Transition> fade(float duration, std::shared_ptr<Scene> next);
    static std::shared_ptr<Transition> slideInTop(float duration, std::shared_ptr<Scene> next);

    bool isTransition() const override { return true; }
    Kind transitionKind() const { return kind_; }
    float duration() const { return duration_; }
    const std::shared_ptr<Scene>& inScene() const { return in_; }

    // Director use.
    void start(std::shared_ptr<Scene> out);
    bool step(float dt);  // true when finished
    void draw(Renderer& renderer, const Affine& world) override;
    // Also enters the incoming scene: it runs from the transition's start.
    void onEnter() override;
    const std::shared_ptr<Scene>& outScene() const { return out_; }
    float elapsed() const { return elapsed_; }
    // The scene whose picture lies under the change now (the outgoing one of
    // a slide), and the opacity (0 to 1) of the black over it.
    const Scene* shownScene(float& blackOver) const;

private:
    Transition(Kind k, float d, std::shared_ptr<Scene> next);
    Kind kind_;
    float duration_;
    float elapsed_ = 0.f;
    std::shared_ptr<Scene> in_;
    std::shared_ptr<Scene> out_;
};

}  // namespace eng
