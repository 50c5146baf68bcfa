/*
 * Holds the fixed data for customers and dishes and the lookups that turn an id into a row, along
 * with the blink animation and the draw without repetition. Ids start at 1 and rows at 0, so the
 * lookups subtract one after checking the range. A draw takes an id out of a cycle owned by the
 * caller, and the cycle is refilled as soon as it runs empty.
 */
#include "app/SelectionTables.h"

#include <cmath>

#include "engine/Log.h"

namespace {

// The row for an id must stand at index id - 1, because customerLook goes by position and does not
// compare the id field. The values are positional too: swapping the happy and sad head pictures
// would still compile.
const CustomerLook kCustomers[kCustomerCount] = {
    {1,
     "selection/character/activity selection_man_01_body.png",
     481.9079f,
     222.f,
     "selection/character/activity selection_man_01_head happy.png",
     "selection/character/activity selection_man_01_head sad.png",
     {111.f, 202.81693f},
     "selection/character/activity selection_man_01_head_eyelids.png",
     {83.f, 132.67603f},
     {196.10199f, 234.74295f},
     Voice::Male,
     {321.f, 531.97833f},
     "common/eatingface/activity selection_man_01_head_eating mouth.png",
     {79.f, 56.338013f}},
    {2,
     "selection/character/activity selection_woman_01_body.png",
     479.6527f,
     217.f,
     "selection/character/activity selection_woman_01_head happy.png",
     "selection/character/activity selection_woman_01_head sad.png",
     {94.f, 209.57751f},
     "selection/character/activity selection_woman_01_eyelids.png",
     {90.f, 98.87326f},
     {170.10199f, 240.65848f},
     Voice::Female,
     {317.f, 534.51355f},
     "common/eatingface/activity selection_woman_01_head_eating mouth.png",
     {85.f, 35.211243f}},
    {3,
     "selection/character/activity selection_man_02_body.png",
     487.77557f,
     221.f,
     "selection/character/activity selection_man_02_head happy.png",
     "selection/character/activity selection_man_02_head sad.png",
     {118.f, 212.11267f},
     "selection/character/activity selection_man_02_eyelids.png",
     {89.f, 141.12671f},
     {201.10199f, 233.05283f},
     Voice::Male,
     {323.f, 536.2037f},
     "common/eatingface/activity selection_man_02_head_eating mouth.png",
     {86.f, 68.168976f}},
    {4,
     "selection/character/activity selection_woman_02_body.png",
     481.82068f,
     219.f,
     "selection/character/activity selection_woman_02_head happy.png",
     "selection/character/activity selection_woman_02_head sad.png",
     {89.f, 197.74652f},
     "selection/character/activity selection_woman_02_eyelids.png",
     {104.f, 90.422516f},
     {196.10199f, 234.74295f},
     Voice::Female,
     {320.f, 536.8938f},
     "common/eatingface/activity selection_woman_02_head_eating mouth.png",
     {99.f, 31.830994f}},
    {5,
     "selection/character/activity selection_man_03_old_body.png",
     465.97687f,
     220.f,
     "selection/character/activity selection_man_03_old_head happy.png",
     "selection/character/activity selection_man_03_old_head sad.png",
     {120.f, 254.36627f},
     "selection/character/activity selection_man_03_old_eyelids.png",
     {86.f, 132.67603f},
     {201.10199f, 277.84152f},
     Voice::Male,
     {320.f, 514.f},
     "common/eatingface/activity selection_man_03_old_head_eating mouth.png",
     {84.f, 61.408386f}},
};

// Row order matters here as well. The last string of a row is handed to makeSceneByName, so it
// must match a registry name exactly for the dish to start.
const DishEntry kDishes[kDishCount] = {
    {1,
     "selection/pizza icon_small.png",
     {108.f, 207.04233f},
     "selection/menu/activity selection_order dlg_pizza icon.png",
     {149.f, 370.98593f},
     "selection/popup/pizza icon_big.png",
     {0.525f, 0.55f},
     "DoughMakingScene"},
    {2,
     "selection/donut icon_small.png",
     {307.f, 203.66202f},
     "selection/menu/activity selection_order dlg_donut icon.png",
     {372.f, 368.45084f},
     "selection/popup/donut icon_big.png",
     {0.51f, 0.55f},
     "DonutDoughMakingScene"},
    {3,
     "selection/cake icon_small.png",
     {167.f, 99.71832f},
     "selection/menu/activity selection_order dlg_cake icon.png",
     {147.f, 149.57756f},
     "selection/popup/cake icon_big.png",
     {0.515f, 0.575f},
     "CakeBaseMakingScene"},
    {4,
     "selection/burger icon_small.png",
     {375.f, 100.563416f},
     "selection/menu/activity selection_order dlg_burger icon.png",
     {375.f, 151.26746f},
     "selection/popup/burger icon_big.png",
     {0.51f, 0.55f},
     "BunCuttingScene"},
};

}  // namespace

// A bad id falls back to the first row, so callers get a usable reference without a check.
const CustomerLook& customerLook(int id) {
    if (id < 1 || id > kCustomerCount) {
        eng::log("customer %d does not exist; showing customer 1", id);
        return kCustomers[0];
    }
    return kCustomers[id - 1];
}

// Unlike customerLook, this reports a bad id as nullptr; chooseDish relies on that to reject an
// order and draw instead.
const DishEntry* dishEntry(int id) {
    if (id < 1 || id > kDishCount) return nullptr;
    return &kDishes[id - 1];
}

// A bare pointer to the first row: callers must stop at kDishCount themselves.
const DishEntry* dishEntries() {
    return kDishes;
}

const char* voiceSound(Voice voice) {
    return voice == Voice::Male ? "sounds/Customer Saying_No_Male.mp3"
                                : "sounds/Customer Saying_No_Female.mp3";
}

eng::ActionPtr eyelidBlink() {
    // One round takes 3 + 0.1 + 0.5 + 0.1 = 3.7 s and ends faded out, so the lids stay unseen
    // during the next 3 s wait.
    return eng::act::repeatForever(eng::act::seq(eng::act::delay(3.f), eng::act::fadeIn(0.1f),
                                                 eng::act::delay(0.5f), eng::act::fadeOut(0.1f)));
}

std::vector<int> fullCycle(int count) {
    std::vector<int> ids;
    for (int id = 1; id <= count; ++id) ids.push_back(id);
    return ids;
}

// With r 0.5, spread 99 and a full cycle of 5, 49.5 is cut to 49, and 49 % 5 = 4 picks id 5. The
// same r on the four left gives 49 % 4 = 1, so id 2. count must be at least 1, or the modulo has a
// zero divisor.
int takeFromCycle(std::vector<int>& cycle, float r, int spread, int count) {
    if (cycle.empty()) cycle = fullCycle(count);
    const int size = int(cycle.size());
    // The host promises [0, 1); a broken host must not index past the cycle.
    const float scaled = std::isfinite(r) ? r * float(spread) : 0.f;
    // The limit keeps the cast within the range of long long; anything larger counts as 0.
    const long long raw = std::fabs(scaled) < 1e9f ? (long long)scaled : 0;
    // The remainder of a negative number is negative in C++, so size is added: for raw -7 and size
    // 5, -2 + 5 = 3.
    const int index = int(((raw % size) + size) % size);
    const int id = cycle[index];
    // Erases by value, not by index; ids are unique in a cycle, so one element goes.
    std::erase(cycle, id);
    eng::log("**** removing %d from array would not repeat again", id);
    // Refilled at once, so the caller's cycle is not left empty. The last id of one cycle can
    // therefore also be the first of the next.
    if (cycle.empty()) {
        cycle = fullCycle(count);
        eng::log("***** all numbers used refill array again ***");
    }
    return id;
}
