#pragma once
// The counter's customers and dishes, as data: pictures and points of each
// customer standing at the counter and seated at a table, and of each dish in
// the menu book, the order dialogue and the thought bubble.

#include <vector>

#include "engine/Action.h"
#include "engine/Geometry.h"

enum class Voice { Male, Female };

struct CustomerLook {
    int id;
    const char* body;
    float walkInY;  // height of the walk and of the stop behind the counter
    float stopX;
    const char* happyHead;
    const char* sadHead;
    eng::Vec2 headAt;  // in the body
    const char* eyelids;
    eng::Vec2 eyelidsAt;  // in the head
    eng::Vec2 bubbleAt;   // in the body
    Voice voice;
    eng::Vec2 seatedAt;  // body, in an eating scene's layer
    const char* eatingMouth;
    eng::Vec2 mouthAt;  // in the head
};

struct DishEntry {
    int id;
    const char* bookIcon;
    eng::Vec2 bookAt;  // in the menu book
    const char* dialogueIcon;
    eng::Vec2 dialogueAt;  // in the order dialogue
    const char* bubbleIcon;
    eng::Vec2 bubbleFraction;  // of the bubble's size
    const char* firstScene;    // scene class that starts the dish's line
};

constexpr int kCustomerCount = 5;
constexpr int kDishCount = 4;

// Only customer 2 shows it; the others carry it hidden.
constexpr const char* kHairPicture = "selection/character/activity selection_woman_01_hair.png";
constexpr eng::Vec2 kHairAt{88.f, 220.56339f};
// The head turns and nods about its neck.
constexpr eng::Vec2 kHeadAnchor{0.5f, 0.025f};

// Customer 1 to 5; any other id is logged and gives customer 1.
const CustomerLook& customerLook(int id);
// Dish 1 to 4, or nullptr.
const DishEntry* dishEntry(int id);
const DishEntry* dishEntries();  // kDishCount entries, ids 1 to 4 in order

const char* voiceSound(Voice voice);

// Eyelids blink forever: closed for 0.5 s every 3.7 s (opacity from 0).
eng::ActionPtr eyelidBlink();

// A full cycle of ids 1..count.
std::vector<int> fullCycle(int count);

// Takes the id at index int(r x spread) modulo the cycle's size, removes every
// entry equal to it and refills the cycle with 1..count once it runs empty.
// A value outside [0, 1) from the host (or not a number) still gives an index
// inside the cycle. An empty cycle is refilled first.
int takeFromCycle(std::vector<int>& cycle, float r, int spread, int count);
