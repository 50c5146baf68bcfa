#pragma once
// Writes the whole placeholder set of a manifest into a folder: every picture,
// sheet and particle description, each from its manifest row. Sounds are not
// placeholders: the sound build renders them from resources/sound/.

#include <string>
#include <vector>

#include "resources/checker/ResourceManifest.h"

namespace res {

class PlaceholderGenerator {
public:
    PlaceholderGenerator(const ResourceManifest& manifest, std::string outDir);

    // Checks every row first (shapes, effects, styles, sheet sizes), then writes
    // the files on `threads` threads. The messages of failed rows go to `errors`.
    bool run(int threads, std::vector<std::string>& errors) const;
    // One row; false with `error` set.
    bool generate(const ManifestEntry& entry, std::string* error) const;
    // A row's look is one this generator can draw, or `error` says why not.
    bool validate(const ManifestEntry& entry, std::string* error) const;

private:
    const ResourceManifest& manifest_;
    std::string outDir_;
};

}  // namespace res
