/*
 * Compares a folder with the manifest and reports each difference as a line of text. For each
 * entry, Checker finds the file, loads it whole and passes the bytes to the check for its kind;
 * these look at signatures and headers and don't decode pictures or sound. Every finding goes
 * through problem(), which prints and counts it, and the final count decides the return value. A
 * failed check ends the work on that file at most, so one run covers the whole manifest.
 */
#include "resources/checker/ResourceChecker.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>
#include <set>
#include <vector>

namespace fs = std::filesystem;

namespace res {

namespace {

// An empty file counts as read and gives an empty vector, so the format checks must test the size
// before they index.
bool readFile(const fs::path& file, std::vector<uint8_t>& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Only the path is lowered, so the ending must be passed in lower case: "A.PNG" matches ".png",
// but nothing matches ".PNG".
bool hasEnding(const std::string& path, const char* ending) {
    std::string lower = path;
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    std::string e = ending;
    return lower.size() >= e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0;
}

// Reads four bytes, highest first, as PNG stores them: 00 00 02 80 gives 2 * 256 + 128 = 640. The
// caller must make sure that four bytes are there.
uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Width and height from the IHDR chunk; false when this is not a PNG.
bool pngSize(const std::vector<uint8_t>& d, int& w, int& h) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 33 bytes are the signature (8) plus a full IHDR chunk: length 4, type 4, data 13, checksum
    // 4. That puts the type at 12, the width at 16 and the height at 20, so the reads below stay
    // in range.
    if (d.size() < 33 || !std::equal(sig, sig + 8, d.begin())) return false;
    if (std::string(d.begin() + 12, d.begin() + 16) != "IHDR") return false;
    w = int(be32(&d[16]));
    h = int(be32(&d[20]));
    return true;
}

// Width and height from the first start-of-frame marker; false when this is not a JPEG.
bool jpegSize(const std::vector<uint8_t>& d, int& w, int& h) {
    if (d.size() < 4 || d[0] != 0xFF || d[1] != 0xD8) return false;
    size_t i = 2;
    // The furthest byte read in a pass is d[i + 8], which this bound covers. Running out of data
    // before a frame header ends in false.
    while (i + 9 < d.size()) {
        if (d[i] != 0xFF) return false;
        uint8_t marker = d[i + 1];
        // Extra FF bytes may pad a marker, so step one byte and look again.
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        size_t len = size_t(d[i + 2]) << 8 | d[i + 3];
        // C0 to CF are frame headers except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
        // coding), whose bytes would be misread as a size.
        bool sof =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            // The height comes before the width in a frame header, after the length and one
            // precision byte.
            h = int(d[i + 5]) << 8 | d[i + 6];
            w = int(d[i + 7]) << 8 | d[i + 8];
            return true;
        }
        // The length counts its own two bytes but not the marker's. A segment at 2 with length 16
        // leads to 2 + 2 + 16 = 20.
        i += 2 + len;
    }
    return false;
}

// Bytes 4 to 7 hold the RIFF size and are not compared.
bool isWav(const std::vector<uint8_t>& d) {
    return d.size() >= 12 && std::string(d.begin(), d.begin() + 4) == "RIFF" &&
           std::string(d.begin() + 8, d.begin() + 12) == "WAVE";
}

// An ID3v2 tag, or an MPEG audio frame header (layer III), at the start.
bool isMp3(const std::vector<uint8_t>& d) {
    size_t i = 0;
    if (d.size() >= 10 && d[0] == 'I' && d[1] == 'D' && d[2] == '3') {
        // The tag size has seven bits in each byte, so the top bits are masked off. Bytes 0, 0, 2,
        // 1 give 2 * 128 + 1 = 257, and with the 10-byte tag header the audio is expected at 267.
        size_t tag = size_t(d[6] & 0x7f) << 21 | size_t(d[7] & 0x7f) << 14 |
                     size_t(d[8] & 0x7f) << 7 | (d[9] & 0x7f);
        i = 10 + tag;
    }
    if (i + 4 > d.size()) return false;
    // Eleven set bits mark a frame start, the layer bits 01 mean layer III, and the bitrate index
    // 15 is not allowed.
    bool sync = d[i] == 0xFF && (d[i + 1] & 0xE0) == 0xE0;
    bool layer3 = ((d[i + 1] >> 1) & 3) == 1;
    bool bitrateOk = (d[i + 2] >> 4) != 0xF;
    return sync && layer3 && bitrateOk;
}

// The value node that follows <key>name</key> in a plist <dict>.
pugi::xml_node dictValue(pugi::xml_node dict, const char* name) {
    // A plist dict keeps keys and values as siblings, so the value is the node after its key. A
    // missing name gives a null node, on which pugixml calls return empty results; callers rely on
    // that to chain lookups.
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key"))
        if (std::string(key.text().get()) == name) return key.next_sibling();
    return {};
}

// Holds the state of one run. It keeps a reference to the stream, which must outlive it.
class Checker {
public:
    Checker(const fs::path& dir, std::ostream& out) : dir_(dir), out_(out) {}

    void check(const ManifestEntry& e) {
        fs::path file = dir_ / e.path;
        // With an error code the filesystem call doesn't throw; a path that can't be examined
        // returns false and is reported as missing.
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) {
            problem(e.path, "missing");
            return;
        }
        std::vector<uint8_t> data;
        if (!readFile(file, data)) {
            problem(e.path, "cannot be read");
            return;
        }
        switch (e.kind) {
            case ResourceKind::Picture:
                checkPicture(e, data);
                break;
            case ResourceKind::Sheet:
                checkDescription(e, data, true);
                break;
            case ResourceKind::Particle:
                checkDescription(e, data, false);
                break;
            case ResourceKind::Sound:
                checkSound(e, data);
                break;
        }
    }

    // Counts lines, not files: a sheet that lacks three frames adds three.
    void problem(const std::string& path, const std::string& what) {
        out_ << path << ": " << what << "\n";
        ++problems_;
    }

    int problems() const { return problems_; }

private:
    void checkPicture(const ManifestEntry& e, const std::vector<uint8_t>& data) {
        int w = 0, h = 0;
        bool png = hasEnding(e.path, ".png"),
             jpg = hasEnding(e.path, ".jpg") || hasEnding(e.path, ".jpeg");
        if (png && !pngSize(data, w, h)) {
            // The other format is tried only to give a more exact message; the entry has failed
            // either way.
            problem(e.path, jpegSize(data, w, h) ? "wrong kind: a JPEG named .png"
                                                 : "wrong kind: not a PNG picture");
            return;
        }
        if (jpg && !jpegSize(data, w, h)) {
            problem(e.path, pngSize(data, w, h) ? "wrong kind: a PNG named .jpg"
                                                : "wrong kind: not a JPEG picture");
            return;
        }
        if (!png && !jpg) {
            problem(e.path, "wrong kind: a picture must end in .png or .jpg");
            return;
        }
        // The tolerance follows the manifest's size, and the limit itself passes: for 100, a size
        // of 110 is accepted and 111 is not.
        auto off = [](int got, int want) { return std::abs(got - want) > want / 10.0; };
        if (off(w, e.width) || off(h, e.height))
            problem(e.path, "wrong size: " + std::to_string(w) + "x" + std::to_string(h) +
                                ", the manifest says " + std::to_string(e.width) + "x" +
                                std::to_string(e.height) + " (10 percent allowed)");
    }

    void checkDescription(const ManifestEntry& e, const std::vector<uint8_t>& data, bool sheet) {
        pugi::xml_document doc;
        pugi::xml_parse_result parsed = doc.load_buffer(data.data(), data.size());
        if (!parsed) {
            problem(e.path, std::string("does not parse: ") + parsed.description() + " at byte " +
                                std::to_string(parsed.offset));
            return;
        }
        pugi::xml_node root = doc.child("plist").child("dict");
        if (!root) {
            problem(e.path, "wrong kind: not a property list with a root dict");
            return;
        }
        // Key names tell the two kinds of plist apart, since both are valid XML with the same
        // root.
        bool looksSheet = dictValue(root, "frames") && dictValue(root, "metadata");
        bool looksParticle =
            dictValue(root, "textureFileName") || dictValue(root, "textureImageData");
        if (sheet && !looksSheet) {
            problem(e.path, "wrong kind: not a sprite-frame sheet (needs frames and metadata)");
            return;
        }
        // A file with the keys of both kinds is refused as a particle but accepted as a sheet.
        if (!sheet && (!looksParticle || looksSheet)) {
            problem(e.path,
                    "wrong kind: not a particle description (needs textureFileName or "
                    "textureImageData)");
            return;
        }
        if (sheet)
            checkSheetFrames(e, root);
        else
            checkParticleTexture(e, root);
    }

    void checkSheetFrames(const ManifestEntry& e, pugi::xml_node root) {
        pugi::xml_node frames = dictValue(root, "frames");
        for (const auto& f : e.frames)
            if (!dictValue(frames, f.name.c_str()))
                problem(e.path, "lacks the frame \"" + f.name + "\"");
        std::string texture =
            dictValue(dictValue(root, "metadata"), "textureFileName").text().get();
        // Without a name in the metadata, the texture is expected beside the sheet: "ui/a.plist"
        // needs "ui/a.png". A given name is taken relative to the sheet's folder.
        if (texture.empty())
            texture = e.path.substr(0, e.path.size() - 6) + ".png";
        else
            texture = folderOf(e.path) + texture;
        std::error_code ec;
        if (!fs::is_regular_file(dir_ / texture, ec))
            problem(e.path, "its texture " + texture + " is missing");
    }

    void checkParticleTexture(const ManifestEntry& e, pugi::xml_node root) {
        std::string data = dictValue(root, "textureImageData").text().get();
        if (!data.empty()) {
            // Tests the characters only and decodes nothing. White space is allowed because the
            // text may be wrapped over lines.
            bool base64 = std::all_of(data.begin(), data.end(), [](unsigned char c) {
                return std::isalnum(c) || c == '+' || c == '/' || c == '=' || std::isspace(c);
            });
            if (!base64) problem(e.path, "textureImageData is not base64 text");
            // Embedded image data takes precedence, so textureFileName is not looked at when there
            // is any.
            return;
        }
        std::string name = dictValue(root, "textureFileName").text().get();
        std::error_code ec;
        // The texture may lie beside the description or at the resource root. The empty name is
        // tested first, since it names no file.
        if (name.empty() || (!fs::is_regular_file(dir_ / (folderOf(e.path) + name), ec) &&
                             !fs::is_regular_file(dir_ / name, ec)))
            problem(e.path, "its texture '" + name + "' is missing");
    }

    void checkSound(const ManifestEntry& e, const std::vector<uint8_t>& data) {
        if (hasEnding(e.path, ".mp3")) {
            // Tested before isMp3 so that a renamed WAV gets its own message.
            if (isWav(data))
                problem(e.path, "wrong kind: a WAV file named .mp3");
            else if (!isMp3(data))
                problem(e.path, "wrong kind: not an MP3 file");
        } else if (hasEnding(e.path, ".wav")) {
            if (!isWav(data)) problem(e.path, "wrong kind: not a WAV file");
        } else {
            problem(e.path, "wrong kind: a sound must end in .mp3 or .wav");
        }
    }

    fs::path dir_;
    std::ostream& out_;
    int problems_ = 0;
};

}  // namespace

std::string sourceManifestPath() {
    return std::string(OVF_SOURCE_RESOURCES_DIR) + "/manifest";
}

int checkResources(const std::string& dir, std::ostream& out) {
    std::string error;
    auto manifest = ResourceManifest::load(sourceManifestPath(), &error);
    if (!manifest) {
        out << error << "\n";
        return 2;
    }
    return checkResources(dir, *manifest, out);
}

// A dir that is no folder returns 1 at once, without the summary line that ends every other run
// here.
int checkResources(const std::string& dir, const ResourceManifest& manifest, std::ostream& out) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        out << dir << ": not a folder\n";
        return 1;
    }
    Checker checker(dir, out);
    for (const auto& e : manifest.entries()) checker.check(e);
    out << manifest.entries().size() << " files checked, " << checker.problems() << " problems\n";
    return checker.problems() == 0 ? 0 : 1;
}

}  // namespace res
