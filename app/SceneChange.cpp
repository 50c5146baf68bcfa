#include "app/SceneChange.h"

#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace {

void pauseTree(eng::Node& node) {
    node.pause();
    for (const auto& child : node.getChildren()) pauseTree(*child);
}

}  // namespace

void SceneChange::leaveRunningScene() {
    // Only the scene on the stage can have started a loop: the one coming in
    // is built but has run nothing yet.
    eng::AudioEngine::getInstance().stopLoopingEffects();
    if (eng::Scene* leaving = eng::Director::getInstance().getRunningScene()) pauseTree(*leaving);
}

void SceneChange::replaceWith(std::shared_ptr<eng::Scene> next) const {
    if (!next) {
        eng::log("SceneChange: no scene to change to; staying on the current one");
        return;
    }
    leaveRunningScene();
    request(std::move(next));
}

void SceneChange::request(std::shared_ptr<eng::Scene> next) const {
    auto& director = eng::Director::getInstance();
    switch (kind) {
        case Kind::Immediate:
            director.replaceScene(std::move(next));
            break;
        case Kind::Fade:
            director.replaceScene(eng::Transition::fade(seconds, std::move(next)));
            break;
        case Kind::SlideInTop:
            director.replaceScene(eng::Transition::slideInTop(seconds, std::move(next)));
            break;
    }
}

void SceneChange::replaceWith(const SceneFactory& makeNext) const {
    if (!makeNext) {
        eng::log("SceneChange: no next scene configured; staying on the current one");
        return;
    }
    // Built before the leave, so that a scene that cannot be made leaves the
    // player where they were, sounds and all. Scenes start their loops from
    // their steps, never while they are built, so the leave ends none of the
    // new scene's.
    auto next = makeNext();
    if (!next) {
        eng::log("SceneChange: the next scene could not be made; staying on the current one");
        return;
    }
    leaveRunningScene();
    request(std::move(next));
}
