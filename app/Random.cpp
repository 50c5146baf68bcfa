/*
 * Asks the host activity for each number through a static float call, with 0 standing in for a
 * missing result.
 */
#include "app/Random.h"

#include "bridge/HostActivity.h"
#include "engine/HostChannel.h"

namespace Utilities {

Random* Random::getInstance() {
    static Random instance;
    return &instance;
}

float Random::getRandomZerotoOne() {
    return eng::HostChannel::get()
        .callStaticFloat(kHostActivityClass, "getRandomZerotoOne", "()F")
        .value_or(0.f);
}

}  // namespace Utilities
