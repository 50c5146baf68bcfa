/*
 * Gives fuzz targets a folder on disk to write their input to. The first call of either public
 * function creates the folder and a small picture in it; later calls reuse both, and the static
 * object's destructor removes them at normal exit.
 */
#include "FuzzFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fuzz {

namespace {

// A 4 x 4 RGBA PNG.
constexpr uint8_t kTinyPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x06, 0x00, 0x00, 0x00, 0xa9,
    0xf1, 0x9e, 0x7e, 0x00, 0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
    0xdf, 0xe0, 0xf0, 0x1f, 0x19, 0x33, 0x90, 0x2e, 0x00, 0x00, 0xd6, 0x4f, 0x2b, 0xe1, 0x3c,
    0xf9, 0x15, 0xbb, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

void writeFile(const std::string& path, const void* data, size_t size) {
    // Truncating replaces the previous input of the same name completely, even when the new one is
    // shorter.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(size));
}

struct Scratch {
    std::string folder;
    Scratch() {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array.
        char pattern[] = "/tmp/ovf-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        folder = made ? made : "/tmp";
        writeFile(folder + "/tiny.png", kTinyPng, sizeof kTinyPng);
    }
    ~Scratch() {
        std::error_code ec;
        // If mkdtemp failed, the folder is the shared /tmp itself, which must not be deleted.
        if (folder != "/tmp") std::filesystem::remove_all(folder, ec);
    }
};

}  // namespace

const std::string& scratchFolder() {
    static const Scratch scratch;
    return scratch.folder;
}

std::string writeScratchFile(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = scratchFolder() + "/" + name;
    writeFile(path, data, size);
    return path;
}

}  // namespace fuzz
