// The resource manifest: any text either parses or is refused naming its line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "resources/checker/ResourceManifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto manifest = res::ResourceManifest::parse(text, &error);
    if (!manifest) {
        if (error.empty()) __builtin_trap();  // a refusal must say why
        return 0;
    }
    for (const auto& entry : manifest->entries()) {
        (void)manifest->find(entry.path);
        (void)res::folderOf(entry.path);
        (void)entry.lookValue("texture");
    }
    (void)manifest->frameNames();
    return 0;
}
