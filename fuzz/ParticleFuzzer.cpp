// Particle descriptions, embedded gzip/base64 textures included: a description
// either makes a system that runs (and stays bounded) or is refused with a log line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFiles.h"
#include "Plist.h"
#include "engine/ParticleSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto description = eng::plist::parse(text);
    if (!description || !description->isDict()) return 0;
    auto system = eng::ParticleSystem::createEmpty();
    system->applyDescription(*description, fuzz::scratchFolder(), "fuzz.plist");
    // A second of life: emission, motion, colours and sizes over time.
    for (int frame = 0; frame < 60; ++frame) system->update(1.f / 60.f);
    for (size_t i = 0; i < size_t(system->getParticleCount()); ++i)
        (void)system->particleWorldPosition(i);
    return 0;
}
