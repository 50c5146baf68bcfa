/*
 * Finds the folders the game loads its pictures and sounds from. The environment override, the
 * install, the build tree's list and the page's folder are tried in that order, and the first that
 * applies decides the result, even when that result is an error. Callers tell failure by an empty
 * `folders` and then read `error`.
 */
#include "ResourceRoots.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace runner {

namespace fs = std::filesystem;

namespace {

// The error-code overload makes an unreadable or missing path count as "no" instead of throwing.
bool isFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// Stripping '\r' lets a list with Windows line endings work. Text that is all blanks returns
// early, so the second search always finds a character.
std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// Empty parts are dropped: "a::b" gives a and b. For the last part `find` returns npos, which
// `min` turns into the list's length; `start` then passes the end and the loop stops.
std::vector<std::string> splitOnColons(const std::string& list) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t colon = std::min(list.find(':', start), list.size());
        const std::string part = trimmed(list.substr(start, colon - start));
        if (!part.empty()) parts.push_back(part);
        start = colon + 1;
    }
    return parts;
}

ResourceRoots fromOverride(const std::string& value) {
    ResourceRoots roots;
    for (const std::string& folder : splitOnColons(value)) {
        if (!isFolder(folder)) {
            // One bad folder discards those already accepted, since a partly filled list would
            // look like success to the caller.
            roots.error = "OVF_RESOURCES names '" + folder + "', which is not a folder";
            roots.folders.clear();
            return roots;
        }
        roots.folders.push_back(folder);
    }
    if (roots.folders.empty()) roots.error = "OVF_RESOURCES names no folder";
    return roots;
}

// The build tree's list, or nothing when `file` names none that exists.
ResourceRoots fromRootsFile(const fs::path& file) {
    ResourceRoots roots;
    std::ifstream in(file);
    std::string listed;
    for (std::string line; std::getline(in, line);) {
        line = trimmed(line);
        if (line.empty() || line[0] == '#') continue;
        fs::path folder(line);
        // Taken from the list's own folder, so the result doesn't depend on the working directory.
        if (folder.is_relative()) folder = file.parent_path() / folder;
        // Missing folders are recorded too, for the error message to name.
        listed += (listed.empty() ? "" : ", ") + folder.string();
        if (isFolder(folder)) roots.folders.push_back(folder.lexically_normal().string());
    }
    if (roots.folders.empty())
        roots.error = file.string() + " lists no folder that exists (" +
                      (listed.empty() ? std::string("it is empty") : listed) +
                      "); build the target game_resources";
    return roots;
}

}  // namespace

std::string ResourceRoots::manifestPath() const {
    for (const std::string& folder : folders) {
        const fs::path manifest = fs::path(folder) / "manifest";
        if (isFile(manifest)) return manifest.string();
    }
    return {};
}

ResourceRoots findResourceRoots(const ResourceLookup& lookup) {
    if (!lookup.overrideFolders.empty()) return fromOverride(lookup.overrideFolders);

    std::string looked;
    if (!lookup.programDir.empty()) {
        fs::path program = fs::path(lookup.programDir).lexically_normal();
        // "/opt/game/bin/" has an empty file name, and its parent is "/opt/game/bin". Without this
        // step the next line would look for share inside bin rather than beside it.
        if (!program.has_filename()) program = program.parent_path();  // a trailing '/'
        const fs::path installed = program.parent_path() / "share" / "ovenfrolic" / "resources";
        if (isFolder(installed)) return {{installed.string()}, {}};
        looked = installed.string();

        // Test programs sit a folder or two below the build tree's top.
        fs::path dir = program;
        // Four folders are tried: the program's own, then three above.
        for (int up = 0; up <= 3; ++up) {
            const fs::path file = dir / kBuildTreeRootsFile;
            // A list that is found ends the search, even if none of its folders exist; the page's
            // folder is then not tried.
            if (isFile(file)) return fromRootsFile(file);
            // The parent of "/" is "/" again, so climbing further would only repeat the same
            // check.
            if (!dir.has_relative_path()) break;
            dir = dir.parent_path();
        }
        looked += ", " + std::string(kBuildTreeRootsFile) + " in " + program.string() +
                  " or the three folders above it";
    }
    if (!lookup.pageDir.empty()) {
        if (isFolder(lookup.pageDir)) return {{lookup.pageDir}, {}};
        looked += (looked.empty() ? "" : ", ") + lookup.pageDir;
    }
    ResourceRoots none;
    none.error = "no resource folder found (looked for " + looked +
                 "); set OVF_RESOURCES to the folder of the game's pictures and sounds";
    return none;
}

ResourceRoots findResourceRoots() {
    ResourceLookup lookup;
    // SDL hands over ownership of this string, which must go back through `SDL_free`. It may be
    // null, leaving `programDir` empty and skipping the install and build tree lookups.
    const std::unique_ptr<char, decltype(&SDL_free)> base(SDL_GetBasePath(), &SDL_free);
    if (base) lookup.programDir = base.get();
    // Set but empty counts as unset, because the lookup tests only for an empty string.
    if (const char* value = std::getenv("OVF_RESOURCES")) lookup.overrideFolders = value;
    return findResourceRoots(lookup);
}

}  // namespace runner
