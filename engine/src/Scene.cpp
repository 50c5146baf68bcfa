/*
 * Makes scenes the size of the design and plays a timed change between two of them. A transition
 * is itself a scene holding both: start takes the outgoing one and zeroes the clock, step advances
 * it and reports the end, and draw turns elapsed time into a progress from 0 to 1. shownScene
 * repeats that sum for the window's surround, so the two must change together.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Render.h"

namespace eng {

std::shared_ptr<Scene> Scene::create(const std::string& name) {
    auto scene = std::make_shared<Scene>();
    scene->setAnchorPoint({0.f, 0.f});
    scene->setContentSize(Director::getInstance().getWinSize());
    scene->setName(name);
    return scene;
}

// A negative duration becomes 0. The body reads in_, as next has been moved from by then.
Transition::Transition(Kind k, float d, std::shared_ptr<Scene> next)
    : kind_(k), duration_(std::max(0.f, d)), in_(std::move(next)) {
    setAnchorPoint({0.f, 0.f});
    setContentSize(Director::getInstance().getWinSize());
    // The trace names the scene being brought in.
    if (in_) setName(in_->getName());
}

std::shared_ptr<Transition> Transition::fade(float duration, std::shared_ptr<Scene> next) {
    if (!next) return nullptr;
    return std::shared_ptr<Transition>(new Transition(Kind::Fade, duration, std::move(next)));
}

std::shared_ptr<Transition> Transition::slideInTop(float duration, std::shared_ptr<Scene> next) {
    if (!next) return nullptr;
    return std::shared_ptr<Transition>(new Transition(Kind::SlideInTop, duration, std::move(next)));
}

void Transition::start(std::shared_ptr<Scene> out) {
    out_ = std::move(out);
    elapsed_ = 0.f;
    DrawRevision::bump();
}

bool Transition::step(float dt) {
    elapsed_ += dt;
    // Each step draws the two scenes at a new point of the change.
    DrawRevision::bump();
    // Summed float steps can land just short of the duration; the slack ends a 0.5 s change at
    // 0.499995 instead of a frame later.
    return elapsed_ + 1e-5f >= duration_;
}

void Transition::onEnter() {
    Scene::onEnter();
    // The incoming scene starts running when the transition starts.
    if (in_ && !in_->isRunning()) in_->onEnter();
}

namespace {

void drawBlack(Renderer& renderer, const Affine& world, Size size, float alpha) {
    // Adding 0.5 rounds to nearest, so 0.5 gives 128.
    const auto a = uint8_t(std::clamp(alpha, 0.f, 1.f) * 255.f + 0.5f);
    if (a == 0) return;
    const Color4B black{0, 0, 0, a};
    const Vec2 corners[4] = {{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}};
    Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {world.apply(corners[i]), black, {0, 0}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    renderer.drawTriangles(nullptr, v, 4, idx, 6, BlendFunc::NORMAL);
}

}  // namespace

// The result is borrowed, and null in a fade's first half without an outgoing scene. In a fade,
// progress 0.25 gives the old scene under 0.5 black, and 0.75 the new one under the same.
const Scene* Transition::shownScene(float& blackOver) const {
    // A zero duration counts as finished, which also avoids dividing by zero.
    const float t = duration_ > 0.f ? std::clamp(elapsed_ / duration_, 0.f, 1.f) : 1.f;
    blackOver = 0.f;
    if (kind_ == Kind::SlideInTop) return out_ ? out_.get() : in_.get();
    blackOver = t < 0.5f ? t * 2.f : (1.f - t) * 2.f;
    return t < 0.5f ? out_.get() : in_.get();
}

void Transition::draw(Renderer& renderer, const Affine& world) {
    const float t = duration_ > 0.f ? std::clamp(elapsed_ / duration_, 0.f, 1.f) : 1.f;
    const Size size = getContentSize();
    switch (kind_) {
        case Kind::Fade:
            // Old scene darkens to black over the first half, new one lightens from black.
            if (t < 0.5f) {
                if (out_) out_->visit(renderer, world);
                drawBlack(renderer, world, size, t * 2.f);
            } else {
                if (in_) in_->visit(renderer, world);
                drawBlack(renderer, world, size, (1.f - t) * 2.f);
            }
            break;
        case Kind::SlideInTop:
            // Drawn with an offset instead of moving the scene, so its positions stay true.
            if (out_) out_->visit(renderer, world);
            // Drawn second, so it covers the old scene. With height 960, progress 0.25 leaves an
            // offset of 720, and 1 leaves none.
            if (in_)
                in_->visit(renderer, world * Affine::translation(0.f, size.height * (1.f - t)));
            break;
    }
}

}  // namespace eng
