/*
 * Turns layout entries into sprites on a parent; addTurnedBar uses addSceneElement for its frame
 * and puts a progress fill inside it.
 */
#include "app/SceneElement.h"

std::shared_ptr<eng::Sprite> addSceneElement(eng::Node& parent, const SceneElement& element) {
    std::shared_ptr<eng::Sprite> sprite;
    if (element.picture) {
        sprite = eng::Sprite::create(element.picture);
        sprite->setVisible(element.visible);
    } else {
        // An element without a picture becomes a hidden marker that still has a size; its visible
        // setting is not read.
        sprite = eng::Sprite::createEmpty();
        sprite->setTextureRect({0.f, 0.f, element.markerSize.width, element.markerSize.height});
        sprite->setVisible(false);
    }
    sprite->setPosition(element.position);
    sprite->setScale(element.scale);
    // A tag of -1 means none was given.
    if (element.tag != -1) sprite->setTag(element.tag);
    parent.addChild(sprite, element.z);
    return sprite;
}

TurnedBar addTurnedBar(eng::Node& parent, const SceneElement& element, const char* fillPicture,
                       float percent) {
    TurnedBar turned;
    turned.bar = addSceneElement(parent, element);
    turned.bar->setRotation(90.f);
    turned.fill = eng::ProgressTimer::create(fillPicture);
    const eng::Size size = turned.bar->getContentSize();
    turned.fill->setPosition(size.width / 2.f, size.height / 2.f);
    // The fill grows along its height from the bottom edge, which the frame's quarter turn
    // clockwise puts on the left.
    turned.fill->setMidpoint({0.f, 0.f});
    turned.fill->setBarChangeRate({0.f, 1.f});
    turned.fill->setPercentage(percent);
    turned.bar->addChild(turned.fill, -1);
    return turned;
}
