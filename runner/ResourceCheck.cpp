#include "ResourceCheck.h"

#include <iostream>

namespace runner {

int checkResources(const std::string& dir) {
    std::cerr << "ovenfrolic: the resource checker is not part of this build (" << dir << ")\n";
    return 2;
}

}  // namespace runner
