// Writes the sprite sheets' and particles' descriptions from the manifest:
//   ovf_resource_generator --manifest FILE --out DIR [--stamp FILE] [--threads N]
// The stamp file is touched on success so the build knows the set is current.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "resources/checker/ResourceManifest.h"
#include "resources/generator/DescriptionWriter.h"

int main(int argc, char** argv) {
    std::string manifestFile, outDir, stamp;
    int threads = int(std::thread::hardware_concurrency());
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--manifest"))
            manifestFile = argv[i + 1];
        else if (!std::strcmp(argv[i], "--out"))
            outDir = argv[i + 1];
        else if (!std::strcmp(argv[i], "--stamp"))
            stamp = argv[i + 1];
        else if (!std::strcmp(argv[i], "--threads"))
            threads = std::atoi(argv[i + 1]);
    }
    if (manifestFile.empty() || outDir.empty()) {
        std::fprintf(stderr, "usage: %s --manifest FILE --out DIR [--stamp FILE] [--threads N]\n",
                     argv[0]);
        return 2;
    }
    std::string error;
    auto manifest = res::ResourceManifest::load(manifestFile, &error);
    if (!manifest) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    res::DescriptionWriter writer(*manifest, outDir);
    std::vector<std::string> errors;
    if (!writer.run(threads, errors)) {
        for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        return 1;
    }
    if (!stamp.empty()) std::ofstream(stamp) << manifest->entries().size() << " files\n";
    std::printf("descriptions: %zu rows in %s\n", manifest->entries().size(),
                outDir.c_str());
    return 0;
}
