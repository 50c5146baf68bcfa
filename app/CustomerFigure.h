#pragma once
// One customer as sprites: the body with the happy head on it (turning about
// its neck), blinking eyelids on the head and the hair behind the body (shown
// for customer 2 only). The counter walks it in, the eating scenes seat it.

#include "app/SelectionTables.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

struct CustomerFigure {
    const CustomerLook* look = nullptr;
    eng::Ref<eng::Sprite> body;
    eng::Ref<eng::Sprite> head;
    eng::Ref<eng::Sprite> eyelids;
    eng::Ref<eng::Sprite> hair;

    // Adds customer `id` (1 to 5; others are logged and give 1) to `parent` at
    // z; the caller places the body. The blink starts at once.
    static CustomerFigure addTo(eng::Node& parent, int id, int z);
};
