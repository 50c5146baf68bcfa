#pragma once
// A private scratch folder for the fuzz targets whose readers take a path: the
// input is written there beside a small valid picture ("tiny.png").

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Made once per process and removed at exit.
const std::string& scratchFolder();
// Writes `data` to `name` in the scratch folder and returns its full path.
std::string writeScratchFile(const std::string& name, const uint8_t* data, size_t size);

}  // namespace fuzz
