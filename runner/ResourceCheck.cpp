#include "ResourceCheck.h"

#include <iostream>

#include "resources/checker/ResourceChecker.h"

namespace runner {

int checkResources(const std::string& dir) {
    return res::checkResources(dir, std::cout);
}

}  // namespace runner
