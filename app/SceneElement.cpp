#include "app/SceneElement.h"

std::shared_ptr<eng::Sprite> addSceneElement(eng::Node& parent, const SceneElement& element) {
    std::shared_ptr<eng::Sprite> sprite;
    if (element.picture) {
        sprite = eng::Sprite::create(element.picture);
        sprite->setVisible(element.visible);
    } else {
        sprite = eng::Sprite::createEmpty();
        sprite->setTextureRect({0.f, 0.f, element.markerSize.width, element.markerSize.height});
        sprite->setVisible(false);
    }
    sprite->setPosition(element.position);
    sprite->setScale(element.scale);
    if (element.tag != -1) sprite->setTag(element.tag);
    parent.addChild(sprite, element.z);
    return sprite;
}
