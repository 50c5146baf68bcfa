#include "app/SceneChange.h"

#include "engine/Director.h"
#include "engine/Log.h"

void SceneChange::replaceWith(std::shared_ptr<eng::Scene> next) const {
    if (!next) {
        eng::log("SceneChange: no scene to change to; staying on the current one");
        return;
    }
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
    replaceWith(makeNext());
}
