#pragma once
// Writes frames read back from the renderer as PNG files.

#include <cstdint>
#include <string>
#include <vector>

namespace runner {

class PngFile {
public:
    // `rgba`: rows from the top, premultiplied by alpha (as the renderer reads
    // them); written straight (un-premultiplied), as PNG wants. False with a
    // message in `error` when the file cannot be written.
    static bool writePremultiplied(const std::string& path, const std::vector<uint8_t>& rgba,
                                   int width, int height, std::string& error);
    // The same without a copy: `rgba` is left straight.
    static bool writePremultipliedInPlace(const std::string& path, std::vector<uint8_t>& rgba,
                                          int width, int height, std::string& error);
    // Width and height from the file's header; false when it is not a PNG.
    static bool readSize(const std::string& path, int& width, int& height);
};

}  // namespace runner
