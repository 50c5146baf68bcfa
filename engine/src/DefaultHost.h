#pragma once
// The host calls go to when nobody set one: each target's own choice.

#include <memory>

#include "engine/HostChannel.h"

namespace eng {

std::shared_ptr<HostChannel> makeDefaultHost();

}  // namespace eng
