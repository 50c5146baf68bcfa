#pragma once
// Writes the descriptions of a manifest into a folder: every sprite sheet and
// particle description, each from its manifest row. Pictures are drawn with the
// art (resources/art/) and sounds rendered from theirs (resources/sound/).

#include <string>
#include <vector>

#include "resources/checker/ResourceManifest.h"

namespace res {

class DescriptionWriter {
public:
    DescriptionWriter(const ResourceManifest& manifest, std::string outDir);

    // Checks every row first (effects, sheet and texture sizes), then writes
    // the files on `threads` threads. The messages of failed rows go to `errors`.
    bool run(int threads, std::vector<std::string>& errors) const;
    // One row; false with `error` set.
    bool generate(const ManifestEntry& entry, std::string* error) const;
    // A row's look is one this writer can describe, or `error` says why not.
    bool validate(const ManifestEntry& entry, std::string* error) const;

private:
    const ResourceManifest& manifest_;
    std::string outDir_;
};

}  // namespace res
