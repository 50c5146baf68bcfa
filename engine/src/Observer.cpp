/*
 * Holds one observer pointer for the process, null until set and never deleted here.
 */
#include "engine/Observer.h"

namespace eng {

namespace {
EngineObserver* currentObserver = nullptr;
}

void setObserver(EngineObserver* o) {
    currentObserver = o;
}

EngineObserver* observer() {
    return currentObserver;
}

}  // namespace eng
