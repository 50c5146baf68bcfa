#pragma once
// The resource manifest (resources/manifest): one row per file the game loads,
// "path | kind | size | look | notes". Shared by the placeholder generator, the
// checker an art team runs on its delivery, and the tests.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace res {

enum class ResourceKind { Picture, Sheet, Particle, Sound };

const char* kindName(ResourceKind kind);

// One frame of a sprite-frame sheet: "frame NAME, WxH[, rotated]".
struct SheetFrame {
    std::string name;
    int width = 0;
    int height = 0;
    bool rotated = false;  // stored turned 90 degrees clockwise in the texture
};

struct ManifestEntry {
    std::string path;
    ResourceKind kind = ResourceKind::Picture;
    int width = 0;  // pictures and sheet textures; 0 otherwise
    int height = 0;
    // The look clauses in order: first word as key, the rest as value
    // ("fill #ffcf6e" -> {"fill", "#ffcf6e"}); "frame" clauses go to `frames`.
    std::vector<std::pair<std::string, std::string>> look;
    std::vector<SheetFrame> frames;
    std::string notes;
    int line = 0;  // in the manifest file, for messages

    // The value of a look clause, or `fallback` when absent.
    std::string lookValue(const std::string& key, const std::string& fallback = "") const;
    bool hasLook(const std::string& key) const;
};

class ResourceManifest {
public:
    // Parses manifest text; nullopt with `error` naming the line when a row is malformed.
    static std::optional<ResourceManifest> parse(const std::string& text, std::string* error);
    static std::optional<ResourceManifest> load(const std::string& file, std::string* error);

    const std::vector<ManifestEntry>& entries() const { return entries_; }
    // nullptr when the path is not listed.
    const ManifestEntry* find(const std::string& path) const;
    // Every frame name of every sheet.
    std::vector<std::string> frameNames() const;

private:
    std::vector<ManifestEntry> entries_;
};

// The folder part of a resource path ("a/b/c.png" -> "a/b/", "c.png" -> "").
std::string folderOf(const std::string& path);

}  // namespace res
