/*
 * Writes the plist description of a sprite sheet whose frames lie in a single row, in manifest
 * order. packedSize defines that layout, and write repeats the same steps to place each frame, so
 * the two must change together. The texture itself is not touched here; it has to be drawn to the
 * same layout.
 */
#include "resources/generator/SheetWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>


namespace res {

namespace {

std::string pair(int a, int b) {
    return "{" + std::to_string(a) + "," + std::to_string(b) + "}";
}
std::string rect(int x, int y, int w, int h) {
    return "{" + pair(x, y) + "," + pair(w, h) + "}";
}

void keyString(std::ostream& o, const char* indent, const std::string& key,
               const std::string& value) {
    o << indent << "<key>" << key << "</key>\n" << indent << "<string>" << value << "</string>\n";
}

void keyBool(std::ostream& o, const char* indent, const std::string& key, bool value) {
    o << indent << "<key>" << key << "</key>\n"
      << indent << (value ? "<true/>" : "<false/>") << "\n";
}

}  // namespace

// Each frame takes a one-pixel margin on every side. A 30x40 frame and a rotated 20x50 one need 32
// + 52 = 84 across and max(42, 22) = 42 down. No frames give 0x0.
void SheetWriter::packedSize(const ManifestEntry& sheet, int& width, int& height) {
    width = 0;
    height = 0;
    for (const auto& f : sheet.frames) {
        width += (f.rotated ? f.height : f.width) + 2;
        height = std::max(height, (f.rotated ? f.width : f.height) + 2);
    }
}

bool SheetWriter::write(const ManifestEntry& sheet, const std::string& root, std::string* error) {
    // A missing clause means format 2; text without a leading number becomes 0 and is refused.
    int format = std::atoi(sheet.lookValue("format", "2").c_str());
    if (format != 2 && format != 3) {
        if (error) *error = sheet.path + ": sheet format must be 2 or 3";
        return false;
    }
    int texW = 0, texH = 0;
    packedSize(sheet, texW, texH);
    // Checked again here because write can be called without a validation before it.
    if (texW != sheet.width || texH != sheet.height) {
        if (error)
            *error = sheet.path + ": the frames pack into " + std::to_string(texW) + "x" +
                     std::to_string(texH) + ", the manifest says " + std::to_string(sheet.width) +
                     "x" + std::to_string(sheet.height);
        return false;
    }
    std::string texture = sheet.lookValue("texture");
    std::ostringstream frames;
    // Starts behind the left margin of the first frame.
    int x = 1;
    for (const auto& f : sheet.frames) {
        const char* in = "\t\t\t";
        frames << "\t\t<key>" << f.name << "</key>\n\t\t<dict>\n";
        if (format == 2) {
            // The size is given unrotated even for a rotated frame; the flag tells the reader to
            // swap the sides. In the example above the second frame is listed as {{33,1},{20,50}}
            // though it covers 50x20 in the texture.
            keyString(frames, in, "frame", rect(x, 1, f.width, f.height));
            keyString(frames, in, "offset", pair(0, 0));
            keyBool(frames, in, "rotated", f.rotated);
            keyString(frames, in, "sourceColorRect", rect(0, 0, f.width, f.height));
            keyString(frames, in, "sourceSize", pair(f.width, f.height));
        } else {
            // Format 3 carries the same facts under other key names, plus an empty alias list.
            frames << in << "<key>aliases</key>\n" << in << "<array/>\n";
            keyString(frames, in, "spriteOffset", pair(0, 0));
            keyString(frames, in, "spriteSize", pair(f.width, f.height));
            keyString(frames, in, "spriteSourceSize", pair(f.width, f.height));
            keyString(frames, in, "textureRect", rect(x, 1, f.width, f.height));
            keyBool(frames, in, "textureRotated", f.rotated);
        }
        frames << "\t\t</dict>\n";
        // Must match the width step in packedSize, or positions drift away from the texture.
        x += (f.rotated ? f.height : f.width) + 2;
    }
    std::filesystem::path plist = std::filesystem::path(root) / sheet.path;
    std::filesystem::create_directories(plist.parent_path());
    std::ofstream out(plist);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        << "<plist version=\"1.0\">\n<dict>\n\t<key>frames</key>\n\t<dict>\n"
        << frames.str() << "\t</dict>\n\t<key>metadata</key>\n\t<dict>\n"
        << "\t\t<key>format</key>\n\t\t<integer>" << format << "</integer>\n";
    keyString(out, "\t\t", "realTextureFileName", texture);
    keyString(out, "\t\t", "size", pair(texW, texH));
    keyString(out, "\t\t", "textureFileName", texture);
    out << "\t</dict>\n</dict>\n</plist>\n";
    if (!out) {
        if (error) *error = "cannot write " + plist.string();
        return false;
    }
    return true;
}

}  // namespace res
