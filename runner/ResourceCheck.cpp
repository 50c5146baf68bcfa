/*
 * Finds the game's own manifest through the resource lookup, loads it and has the checker compare
 * the given folder with it. The report goes to standard output; failures before the check starts
 * go to standard error and return 2.
 */
#include "ResourceCheck.h"

#include <iostream>

#include "ResourceRoots.h"
#include "resources/checker/ResourceChecker.h"

namespace runner {

int checkResources(const std::string& dir) {
    // The manifest travels with the resources, so an installed program checks
    // against its own.
    const ResourceRoots resources = findResourceRoots();
    const std::string manifestPath = resources.manifestPath();
    // The lookup can succeed and still give no manifest; its error is then empty, and the message
    // lists the folders searched.
    if (manifestPath.empty()) {
        std::string message = resources.error;
        if (message.empty()) {
            message = "no resource folder holds the manifest (";
            for (size_t i = 0; i < resources.folders.size(); ++i)
                message += (i ? ", " : "") + resources.folders[i];
            message += ")";
        }
        std::cerr << "ovenfrolic: " << message << "\n";
        return 2;
    }
    std::string error;
    const auto manifest = res::ResourceManifest::load(manifestPath, &error);
    if (!manifest) {
        std::cerr << "ovenfrolic: " << error << "\n";
        return 2;
    }
    return res::checkResources(dir, *manifest, std::cout);
}

}  // namespace runner
