#pragma once
// Where the game's pictures and sounds are, found when the program starts
// rather than compiled in, so the same program runs from its build tree, from
// an install to any prefix, and in the browser page.

#include <string>
#include <vector>

namespace runner {

struct ResourceRoots {
    // Searched in order: real art before the generated placeholders. Empty
    // when nothing was found; `error` then says where the program looked.
    std::vector<std::string> folders;
    std::string error;
    // The 2x set, for dense screens: for each of `folders`, the folder of its
    // pictures at twice the texels, "" where it has none (all "": the program
    // draws at 1x).
    std::vector<std::string> denseFolders;

    // `manifest` in the first folder that has one; empty when none has.
    std::string manifestPath() const;
};

// The browser page preloads its resources here, real art laid over the placeholders.
inline constexpr const char* kPageResourcesDir = "/resources";
// A 2x set sits beside its folder under this name's ending: the page's
// /resources-2x, an install's share/ovenfrolic/resources-2x.
inline constexpr const char* kDenseSuffix = "-2x";
// A line of resource-roots.txt naming a folder of the 2x set starts with this.
inline constexpr const char* kDenseLinePrefix = "2x ";
// The build tree's list of its resource folders, at its top.
inline constexpr const char* kBuildTreeRootsFile = "resource-roots.txt";

// What the lookup goes by; findResourceRoots() fills it from the running program.
struct ResourceLookup {
    std::string programDir;                   // folder of the running program; empty if unknown
    std::string overrideFolders;              // OVF_RESOURCES: folders separated by ':'
    std::string pageDir = kPageResourcesDir;  // where the page's resources would be
};

// The first of, in order:
// 1. the folders named by OVF_RESOURCES, every one of which must exist;
// 2. an installed tree: <program>/../share/ovenfrolic/resources (real art laid
//    over the placeholders by `cmake --install`);
// 3. a build tree: the folders listed in `resource-roots.txt` (one a line, '#'
//    comments, relative ones taken from the file's folder; missing ones are
//    skipped; a line "2x FOLDER" names the 2x set of the folder listed before
//    it) found in the program's folder or up to three folders above it;
// 4. the page's folder, /resources.
// The 2x set of an install and of the page is the folder beside theirs with
// the ending -2x, when it exists; OVF_RESOURCES has none.
ResourceRoots findResourceRoots(const ResourceLookup& lookup);
// The same for the running program (SDL's base path and the environment).
ResourceRoots findResourceRoots();

}  // namespace runner
