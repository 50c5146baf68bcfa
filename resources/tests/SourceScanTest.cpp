// Every resource name written in the game's code is in the manifest. The scan
// reads the C++ sources of the game's folders for string literals that end like
// a resource file; a literal may be a whole path, a file name that the code
// joins to a folder, or a printf format ("car%d.png"), and frame names of the
// sheets count too.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "resources/checker/ResourceChecker.h"
#include "resources/checker/ResourceManifest.h"

namespace fs = std::filesystem;

namespace {

bool namesResource(const std::string& s) {
    static const std::regex ending(R"(\.(png|jpg|jpeg|plist|mp3|wav)$)", std::regex::icase);
    return std::regex_search(s, ending);
}

// String literals of a C++ source, comments skipped.
std::vector<std::string> stringLiterals(const std::string& src) {
    std::vector<std::string> out;
    for (size_t i = 0; i < src.size(); ++i) {
        if (src.compare(i, 2, "//") == 0) {
            i = src.find('\n', i);
            if (i == std::string::npos) break;
        } else if (src.compare(i, 2, "/*") == 0) {
            i = src.find("*/", i + 2);
            if (i == std::string::npos) break;
            ++i;
        } else if (src[i] == '\'') {
            // A character literal ('"' must not open a string).
            while (++i < src.size() && src[i] != '\'')
                if (src[i] == '\\') ++i;
        } else if (src[i] == '"') {
            std::string lit;
            while (++i < src.size() && src[i] != '"') {
                if (src[i] == '\\' && i + 1 < src.size())
                    lit += src[++i];
                else
                    lit += src[i];
            }
            out.push_back(lit);
        }
    }
    return out;
}

// A literal as a pattern: printf conversions stand for any number or text.
std::regex literalPattern(const std::string& literal) {
    std::string rx = "^(.*/)?";
    for (size_t i = 0; i < literal.size(); ++i) {
        char c = literal[i];
        if (c == '%' && i + 1 < literal.size()) {
            size_t j = i + 1;
            while (j < literal.size() && (std::isdigit(static_cast<unsigned char>(literal[j]))))
                ++j;
            if (j < literal.size() &&
                (literal[j] == 'd' || literal[j] == 'i' || literal[j] == 'u')) {
                rx += "[0-9]+";
                i = j;
                continue;
            }
            if (j < literal.size() && literal[j] == 's') {
                rx += ".+";
                i = j;
                continue;
            }
        }
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) rx += '\\';
        rx += c;
    }
    return std::regex(rx + "$");
}

TEST(SourceScan, LiteralsAreFoundAndMatchedAsTheGameWritesThem) {
    auto lits = stringLiterals(
        "// \"commented.png\"\nauto a = \"x/a.png\"; char q = '\"'; /* \"b.mp3\" */ "
        "f(\"sounds/c.mp3\", \"say \\\"hi\\\"\");");
    EXPECT_EQ(lits, (std::vector<std::string>{"x/a.png", "sounds/c.mp3", "say \"hi\""}));
    EXPECT_TRUE(std::regex_match("mainscene/car3.png", literalPattern("mainscene/car%d.png")));
    EXPECT_TRUE(std::regex_match("selection/character/a b.png", literalPattern("a b.png")));
    EXPECT_FALSE(std::regex_match("selection/character/xa b.png", literalPattern("a b.png")));
    EXPECT_FALSE(std::regex_match("mainscene/car.png", literalPattern("mainscene/car%d.png")));
}

TEST(SourceScan, EveryResourceNamedInTheGameCodeIsInTheManifest) {
    std::string error;
    auto manifest = res::ResourceManifest::load(res::sourceManifestPath(), &error);
    ASSERT_TRUE(manifest) << error;
    std::vector<std::string> known = manifest->frameNames();
    for (const auto& e : manifest->entries()) known.push_back(e.path);

    std::set<std::string> unknown;
    int literals = 0;
    for (const char* folder : {"app", "bridge", "pizza", "cake", "donut", "burger"}) {
        fs::path root = fs::path(OVF_PROJECT_SOURCE_DIR) / folder;
        if (!fs::exists(root)) continue;
        for (auto it = fs::recursive_directory_iterator(root);
             it != fs::recursive_directory_iterator(); ++it) {
            // Tests may name files that do not exist on purpose.
            if (it->is_directory() && it->path().filename() == "tests") {
                it.disable_recursion_pending();
                continue;
            }
            auto ext = it->path().extension();
            if (!it->is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(it->path());
            std::stringstream text;
            text << in.rdbuf();
            for (const auto& lit : stringLiterals(text.str())) {
                // Absolute paths are files the game writes (the gallery screenshot);
                // a bare ending (".png") is the tail of a name built in code.
                if (!namesResource(lit) || lit[0] == '/' || lit[0] == '.') continue;
                ++literals;
                std::regex pattern = literalPattern(lit);
                bool found = std::any_of(known.begin(), known.end(), [&](const std::string& k) {
                    return std::regex_match(k, pattern);
                });
                if (!found)
                    unknown.insert(fs::relative(it->path(), OVF_PROJECT_SOURCE_DIR).string() +
                                   ": \"" + lit + "\"");
            }
        }
    }
    std::string list;
    for (const auto& u : unknown) list += "  " + u + "\n";
    EXPECT_TRUE(unknown.empty()) << "resource names missing from resources/manifest:\n" << list;
    RecordProperty("resource_literals", literals);
}

}  // namespace
