#include "DefaultHost.h"

#include "engine/DesktopHost.h"

namespace eng {

// A page has no Java side; until the page sets its own host, calls are printed.
std::shared_ptr<HostChannel> makeDefaultHost() {
    return std::make_shared<DesktopHost>();
}

}  // namespace eng
