#pragma once
// Checks a folder of resources (an art delivery, or the generated placeholders)
// against the manifest: files it lacks, files of the wrong kind (a .png that is
// not a PNG, a .mp3 that is a WAV, a .plist that is not the description it
// should be), pictures whose size is off by more than 10 percent, and
// description files that do not parse. One line per problem goes to `out`.

#include <ostream>
#include <string>

#include "resources/checker/ResourceManifest.h"

namespace res {

// Against the manifest of this source tree. Returns 0 when all is well,
// 1 when there are problems, 2 when the manifest itself cannot be read.
int checkResources(const std::string& dir, std::ostream& out);
int checkResources(const std::string& dir, const ResourceManifest& manifest, std::ostream& out);

// The manifest of this source tree (resources/manifest).
std::string sourceManifestPath();

}  // namespace res
