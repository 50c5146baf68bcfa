/*
 * Builds a customer from its look entry. Head and hair hang on the body and the eyelids on the
 * head, so placing the body places them all.
 */
#include "app/CustomerFigure.h"

CustomerFigure CustomerFigure::addTo(eng::Node& parent, int id, int z) {
    CustomerFigure figure;
    // The figure only points at the look entry and does not own it.
    figure.look = &customerLook(id);
    const CustomerLook& look = *figure.look;

    figure.body = eng::Sprite::create(look.body);
    parent.addChild(figure.body, z);

    figure.head = eng::Sprite::create(look.happyHead);
    figure.head->setAnchorPoint(kHeadAnchor);
    figure.head->setPosition(look.headAt);
    figure.body->addChild(figure.head, 1);

    figure.hair = eng::Sprite::create(kHairPicture);
    figure.hair->setPosition(kHairAt);
    figure.body->addChild(figure.hair, -1);
    figure.hair->setVisible(look.id == 2);
    if (look.id == 2) figure.hair->setOpacity(255);

    // Opacity 0 leaves the eyes open until eyelidBlink runs.
    figure.eyelids = eng::Sprite::create(look.eyelids);
    figure.eyelids->setPosition(look.eyelidsAt);
    figure.eyelids->setOpacity(0);
    figure.head->addChild(figure.eyelids, 0);
    figure.eyelids->runAction(eyelidBlink());
    return figure;
}
